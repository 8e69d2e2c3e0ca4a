/*
 * Produces the sample generator's text documents and BMP pictures as byte strings and writes them
 * to files. Each text line passes through Line, which appends CR LF. Row depths come from
 * SpreadDepth, and the other row values cycle through remainders of the row index, so neighbouring
 * rows differ. MakeDocumentSample joins DataRegionStart's header, the data sections and
 * SampleTemplateText in the order templateFirst picks. MakePictureBmp writes the headers, any
 * masks and the padded rows. The Write functions store the results through WriteSampleFile and
 * stop at the first failure.
 */
#include "tools/DocumentSample.h"

#include "platform/system/File.h"
#include "platform/system/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace samplegen {
namespace {

constexpr const char* crlf = "\r\n";

std::string Line(const std::string& text)
{
    return text + crlf;
}

std::string Depth(double value)
{
    // Three decimals, so 10.0 becomes "10.000". Row formats below use four.
    return platform::FormatC("%.3f", value);
}

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    // Lowest byte first. A size of 2 drops the upper half of the value.
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Depths spread evenly over the range, away from its ends.
double SpreadDepth(double start, double end, int index, int count)
{
    // The range is split into count + 1 equal steps, and rows sit on the inner points. For 10 to
    // 30 with count 4, index 0 gives 14 and index 3 gives 26, never 10 or 30.
    return start + (end - start) * (index + 1) / (count + 1);
}

// A pixel of the ramp in the picture's own format: blue, green, red bytes, or 16 bits.
void PutRampPixel(std::string& bytes, BmpPixels pixels, int blue, int green, int red)
{
    switch (pixels) {
    case BmpPixels::Rgb24:
        bytes += static_cast<char>(blue);
        bytes += static_cast<char>(green);
        bytes += static_cast<char>(red);
        break;
    case BmpPixels::Rgb555:
        // 5-5-5 keeps the top five bits of each channel: red 140 becomes 17 in bits 10 to 14.
        PutLittleEndian(bytes, static_cast<std::uint32_t>((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3), 2);
        break;
    case BmpPixels::BitFields565:
        // 5-6-5 keeps six bits of green, matching the masks MakePictureBmp writes for this format.
        PutLittleEndian(bytes, static_cast<std::uint32_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3), 2);
        break;
    case BmpPixels::AlphaBitFields4444:
    case BmpPixels::AlphaBitFields4444In56:
        // The top nibble 0xC fills the 0xF000 alpha mask, and each colour keeps four bits.
        PutLittleEndian(bytes, static_cast<std::uint32_t>(0xC000 | (red >> 4) << 8 | (green >> 4) << 4 | blue >> 4), 2);
        break;
    }
}

}  // namespace

std::string SampleTemplateText()
{
    std::string text;
    text += Line("@BEGIN_TEMPLATE@");
    text += Line("[HEADER]");
    text += Line("Title, Sample Template");
    text += Line("Version, 402");
    text += Line("Column, 8");
    text += Line("End");
    // Each column's type number and item lines go into the template unchanged. The item strings
    // carry their own CR LF, and columns with no items add nothing between Type and End.
    const struct {
        const char* name;
        const char* tag;
        int type;
        const char* items;
    } columns[] = {
        {"Rec. Depth", "REC_DEPTH", 1, ""},
        {"Adj. Depth", "ADJ_DEPTH", 1, ""},
        {"Strike/Dip", "REC_STR_DIP", 5, ""},
        {"Sort", "ATR_SORT", 3,
         "Item, Primary structure, Prim-str, 0, 0, 1, 0\r\nItem, Crack, Crack, 1, 2, 1, 2\r\n"
         "Item, Hair crack, Hair-crk, 2, 3, 1, 4\r\n"},
        {"Width", "REC_WIDTH", 2, ""},
        {"Form", "ATR_FORM", 4, "Item, Plain, Plain, 0, 0, 1, 0\r\nItem, Irregular, Irreg, 0, 0, 1, 0\r\n"},
        {"Condition", "ATR_CONDITION", 4, "Item, Fresh, Fresh, 0, 0, 1, 0\r\n"},
        {"Remark", "ATR_REMARK", 4, "Item, Bedding, Bedding, 0, 0, 1, 0\r\n"},
    };
    for (const auto& column : columns) {
        text += Line("[COLUMN]");
        text += Line(std::string("Name, ") + column.name);
        text += Line(std::string("Tag, ") + column.tag);
        text += Line(platform::FormatC("Type, %d", column.type));
        text += column.items;
        text += Line("End");
    }
    text += Line("@END_TEMPLATE@");
    return text;
}

std::string DataRegionStart(const std::string& fileName, const std::string& date, const std::string& time)
{
    std::string data;
    data += Line("@BEGIN_MOXS_DATA@");
    data += Line("[Header]");
    data += Line("Filename, " + fileName);
    data += Line("Version, 402");
    data += Line("Date, " + date);
    data += Line("Time, " + time);
    data += Line("Code, SAMPLE");
    data += Line("WidthDecimals, 2");
    data += Line("WidthStep, 50");
    data += Line("CalcMethodOfWidth, 1");
    data += Line("EnableAzimuth, 1");
    data += Line("End");
    return data;
}

std::string MakeDocumentSample(const DocumentSampleOptions& o)
{
    // The header names the document HOLE1.MXE whatever the image is called.
    std::string data = DataRegionStart("HOLE1.MXE", "2003/04/15", "13:05:09");
    data += Line("[ImageList]");
    data += Line(";;entries of the borehole");
    // The image entry carries the scan's depth range. The picture is named by the "Img" entry, by
    // the optional "Mxw" entry and by the geometry's Loc_img.
    data += Line("Mox, %MXEDIR%\\" + o.imageFileName + ", xV5.00, 0, MOX, " + Depth(o.startDepth) + ", " +
                 Depth(o.endDepth));
    data += Line("Img, %MXEDIR%\\" + o.pictureFileName);
    if (o.mxwEntry)
        data += Line("Mxw, %MXEDIR%\\" + o.pictureFileName + ", 0, " + Depth(o.startDepth + 1.0) + ", 3, 4");
    data += Line("End");
    data += Line("[Boring]");
    data += Line("Title, Sample borehole");
    data += Line("Boring, BH-01");
    data += Line("Operator, Sample");
    data += Line("Diameter, 66");
    data += Line("St_inc, -90");
    data += Line("End");
    data += Line("[Geometry]");
    data += Line("Locality, SITE-A");
    data += Line("Latitude, ?N35 41 20");
    data += Line("Longitude, ?E139 46 10");
    data += Line("Height, 100.5");
    data += Line("Loc_img, %MXEDIR%\\" + o.pictureFileName);
    data += Line("End");
    data += Line("[MoxAnalysis]");
    data += Line("Moxsman, Sample");
    data += Line("Record, " + Depth(o.startDepth) + ", " + Depth(o.endDepth));
    data += Line("End");
    data += Line("[DepthAdjust]");
    data += Line("Interpolation, 0");
    data += Line("Measurement, 1");
    data += Line("Start, " + Depth(o.startDepth) + ", " + Depth(o.startDepth));
    data += Line("End, " + Depth(o.endDepth) + ", " + Depth(o.endDepth));
    // Start and end map to themselves, and the middle gains 0.25: for 10 to 30 the data pair is
    // "20.000, 20.250". The second direction row reuses this pair.
    const double middle = (o.startDepth + o.endDepth) / 2;
    data += Line("Data, " + Depth(middle) + ", " + Depth(middle + 0.25));
    data += Line("End");
    data += Line("[DirAdjust]");
    data += Line("Num, RecDepth, AdjDepth, Direction, Inclination, Mark");
    data += Line(Depth(o.startDepth) + ", " + Depth(o.startDepth) + ", 0, -90, 0");
    data += Line(Depth(middle) + ", " + Depth(middle + 0.25) + ", 45, -80, 0");
    data += Line("End");

    data += Line("[Discontinuity]");
    data += Line("Num, RecDepth, AdjDepth, DipDir, Dip, Phase, Amplitude, LabelAngle, Width, WidthNo, CommentNo, "
                 "PenStyle, PenWidth, PenColor, Sort, Form, Condition, Remark");
    // Row i = 2 gives dip direction 74, dip 46, phase 106, label angle 58, sort 3 and form 1. The
    // dip stays within 20 to 89, and sort and form cycle 1 to 3 and 1 to 2.
    for (int i = 0; i < o.discontinuities; ++i) {
        const double depth = SpreadDepth(o.startDepth, o.endDepth, i, o.discontinuities);
        // This cycles 0 through widths, and width rows are numbered from 1, so no row names a
        // width beyond the list. With no widths, every row gets 0.
        const int widthIndex = o.widths > 0 ? i % (o.widths + 1) : 0;
        data += Line(platform::FormatC("%d, %.4f, %.4f, %d, %d, %d, 0.03, %d, 1.5, %d, 0, 0, 1, 255, %d, %d, 1, 1",
                                       i + 1, depth, depth, (i * 37) % 360, 20 + (i * 13) % 70, (i * 53) % 360,
                                       (i * 29) % 360, widthIndex, 1 + i % 3, 1 + i % 2));
    }
    data += Line("End");
    data += Line("[Width]");
    data += Line("Num, RecDepth1, AdjDepth1, RecDepth2, AdjDepth2, Angle1, Angle2, Width, CommentNo, PenStyle, "
                 "PenWidth, PenColor");
    for (int i = 0; i < o.widths; ++i) {
        // Widths are spread over their own count, not placed at discontinuity depths: for 10 to 30
        // with two widths they sit at 16.667 and 23.333. Each spans 0.01 m, and its value is 1.25,
        // 2.25 and so on.
        const double depth = SpreadDepth(o.startDepth, o.endDepth, i, o.widths);
        data += Line(platform::FormatC("%d, %.4f, %.4f, %.4f, %.4f, 30, 60, %.2f, 0, 0, 1, 65280", i + 1, depth,
                                       depth, depth + 0.01, depth + 0.01, 1.25 + i));
    }
    data += Line("End");
    data += Line("[Comment]");
    data += Line("Num, Type, RecDepth1, AdjDepth1, RecDepth2, AdjDepth2, Angle1, Angle2, PenStyle, PenWidth, "
                 "PenColor, Text");
    // Comments cycle through the six type codes, so a seventh comment repeats the first type. Each
    // spans 0.2 m from its depth.
    static const char* const types[] = {"P", "B", "H", "W", "LW", "LD"};
    for (int i = 0; i < o.comments; ++i) {
        const double depth = SpreadDepth(o.startDepth, o.endDepth, i, o.comments);
        data += Line(platform::FormatC("%d, %s, %.4f, %.4f, %.4f, %.4f, -90, 90, 0, 1, 16711680, Comment %d", i + 1,
                                       types[i % 6], depth, depth, depth + 0.2, depth + 0.2, i + 1));
    }
    data += Line("End");
    data += Line("[ImageLink]");
    data += Line("Num, Target, TargetNo, LinkType, EntryNo");
    // Links never outnumber the comments. Row i targets comment i + 1, so links 2 with comments 3
    // writes two rows.
    for (int i = 0; i < o.links && i < o.comments; ++i)
        data += Line(platform::FormatC("%d, LC, %d, 2, 2", i + 1, i + 1));
    data += Line("End");
    data += Line("@END_MOXS_DATA@");
    // Both orders yield the same two regions; only their sequence differs.
    return o.templateFirst ? SampleTemplateText() + data : data + SampleTemplateText();
}

std::string MakeMxkSample(const MxkSampleOptions& o)
{
    std::string text;
    text += Line("MOXS Ver3.1 DATA FILE");
    text += Line("SITE-A");
    text += Line("BH-01");
    text += Line("2003/04/15");
    text += Line("13:05");
    text += Line("@DEPTH@");
    text += Line("S," + Depth(o.startDepth));
    text += Line("E," + Depth(o.endDepth));
    text += Line("A," + Depth((o.startDepth + o.endDepth) / 2) + "," + Depth((o.startDepth + o.endDepth) / 2 + 0.2));
    text += Line("@DEND@");
    text += Line("@DIA@");
    text += Line("66.0");
    if (o.directions) {
        text += Line("@DIR@");
        text += Line(Depth(o.startDepth) + ",0,-90");
        text += Line("@DIREND@");
    }
    text += Line("@DATA@");
    // For each row, the "A" line uses the same depth, strike and dip as the "D" line written
    // later. The strike alternates 30 and -45, the dip runs 20 to 60 in steps of 10, and the width
    // is 1 + i.
    for (int i = 0; i < o.attributes; ++i) {
        const double depth = SpreadDepth(o.startDepth, o.endDepth, i, o.attributes);
        const int strike = (i % 2 == 0 ? 30 : -45);
        const int dip = 20 + 10 * (i % 5);
        const double width = 1.0 + i;
        // When enabled, a "W" line precedes each even row, spanning 0.01 m with angles 90 and 270
        // and carrying that row's width.
        if (o.widths && i % 2 == 0)
            text += Line(platform::FormatC("W,%.3f,%d,%.3f,%d,%.2f", depth, 90, depth + 0.01, 270, width));
        // With maxCode 3, codes run 0, 1, 2, 3, 0; a maxCode of 0 or less gives 0 throughout.
        const int code = o.maxCode > 0 ? i % (o.maxCode + 1) : 0;
        text += Line(platform::FormatC("A,%.3f,%d,%d,%d,%.2f,%d,%d,%d", depth, strike, dip, code, width, code, 0, 0));
    }
    for (int i = 0; i < o.attributes; ++i) {
        const double depth = SpreadDepth(o.startDepth, o.endDepth, i, o.attributes);
        const int strike = (i % 2 == 0 ? 30 : -45);
        const int dip = 20 + 10 * (i % 5);
        const std::string strikeText = strike < 0 ? platform::FormatC("N%dW", -strike) : platform::FormatC("N%dE", strike);
        // "S" dips east for a strike east of north, "N" for one west of north.
        const char* side = strike < 0 ? "N" : "S";
        // Row i = 1 of four between 10 and 30 writes "D,18.000,20,N45W 30N".
        text += Line(platform::FormatC("D,%.3f,%d,%s %d%s", depth, 10 * (i + 1), strikeText.c_str(), dip, side));
    }
    text += Line(std::string(40, ';'));
    return text;
}

std::string MakePictureBmp(int width, int height, BmpPixels pixels)
{
    // Only Rgb24 stores 24 bits a pixel; every other format packs a pixel into 16 bits.
    const int bits = pixels == BmpPixels::Rgb24 ? 24 : 16;
    const bool alpha = pixels == BmpPixels::AlphaBitFields4444 || pixels == BmpPixels::AlphaBitFields4444In56;
    const std::uint32_t infoSize = pixels == BmpPixels::AlphaBitFields4444In56 ? 56 : 40;
    std::vector<std::uint32_t> masks;
    if (pixels == BmpPixels::BitFields565)
        masks = {0xF800, 0x07E0, 0x001F};
    else if (alpha)
        masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
    // Masks follow a 40-byte info header and fill the rest of a longer one.
    const std::uint32_t headers = 14 + std::max<std::uint32_t>(infoSize, 40 + 4 * static_cast<std::uint32_t>(masks.size()));
    // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, padded to
    // 16.
    const int rowBytes = (width * bits / 8 + 3) & ~3;
    const auto pixelBytes = static_cast<std::uint32_t>(rowBytes * height);
    std::string bytes = "BM";
    PutLittleEndian(bytes, headers + pixelBytes, 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, headers, 4);
    PutLittleEndian(bytes, infoSize, 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(width), 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(height), 4);
    PutLittleEndian(bytes, 1, 2);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(bits), 2);
    // 6 for the alpha formats, 3 when 5-6-5 masks follow, and 0 for 24 bits and 5-5-5.
    PutLittleEndian(bytes, alpha ? 6 : masks.empty() ? 0 : 3, 4);
    PutLittleEndian(bytes, pixelBytes, 4);
    PutLittleEndian(bytes, 2835, 4);
    PutLittleEndian(bytes, 2835, 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, 0, 4);
    for (const std::uint32_t mask : masks)
        PutLittleEndian(bytes, mask, 4);
    // With a positive height, BMP reads the first row written as the bottom row, so green grows
    // toward the top.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            PutRampPixel(bytes, pixels, 60 + 120 * x / std::max(1, width), 90 + 100 * y / std::max(1, height), 140);
        // The padding is the difference between the rounded and the packed row size, written as
        // zero bytes.
        bytes.append(static_cast<std::size_t>(rowBytes - width * bits / 8), '\0');
    }
    return bytes;
}

bool WriteSampleFile(const std::string& path, const std::string& bytes)
{
    platform::File file(path, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
    return file.IsOpen() && file.Write(bytes.data(), bytes.size());
}

bool WriteBoreholeDocument(const std::string& directory, double startDepth, double endDepth)
{
    DocumentSampleOptions options;
    options.startDepth = startDepth;
    options.endDepth = endDepth;
    // Twelve discontinuities give three full cycles of width indices 0 to 4 over the four widths.
    // With the default links and Mxw entry, the first two of the five comments link the picture.
    options.discontinuities = 12;
    options.widths = 4;
    options.comments = 5;
    // The picture is written first; if that fails, no document is written.
    return WriteSampleFile(directory + "/" + options.pictureFileName, MakePictureBmp(160, 120)) &&
           WriteSampleFile(directory + "/HOLE1.MXE", MakeDocumentSample(options));
}

bool WriteDocumentSeeds(const std::string& directory)
{
    // The first two seeds differ only in region order. The older data file and the template use
    // their default contents.
    DocumentSampleOptions small;
    small.discontinuities = 2;
    small.widths = 1;
    small.comments = 2;
    DocumentSampleOptions reversed = small;
    reversed.templateFirst = true;
    MxkSampleOptions mxk;
    return WriteSampleFile(directory + "/doc-small.MXE", MakeDocumentSample(small)) &&
           WriteSampleFile(directory + "/doc-template-first.MXE", MakeDocumentSample(reversed)) &&
           WriteSampleFile(directory + "/older.MXK", MakeMxkSample(mxk)) &&
           WriteSampleFile(directory + "/template.TPL", SampleTemplateText());
}

}  // namespace samplegen
