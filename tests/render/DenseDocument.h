#pragma once
// Documents as users write them, made by the tests themselves: discontinuities evenly spread over
// a depth span, each paired with a width of its own, every other one carrying a comment and a
// free comment of each type in turn beside the others, so that each list holds as many records;
// comments short and ASCII, or 128 bytes of code page 932 (some written with 129, which the
// reader cuts short of a split character); with or without a link on every record, as far as
// the link list holds.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "headerlib/MoxImageHeader.h"
#include "platform/system/Numbers.h"
#include "tools/DocumentSample.h"

namespace densedoc {

// Every record list holds at most this many records, the link list too.
inline constexpr int kListLimit = 32000;

enum class CommentText { ShortAscii, LongCp932 };

struct DenseDocumentOptions {
    std::string imageFileName = "HOLE1.MOX";
    double top = 0.0;     // the records lie between top and bottom, metres
    double bottom = 1.0;
    int records = 100;    // discontinuities, widths and comments each
    bool links = false;   // a picture link on every discontinuity, then width, then free comment
    CommentText comments = CommentText::ShortAscii;
};

// A comment's text: "Joint 12" and the like, or 64 double-byte characters (with 0x5C as the
// second byte of some) that every fifth comment starts with a digit, making 129 bytes.
inline std::string CommentTextFor(CommentText kind, int number)
{
    static const char* const shortNotes[] = {"Open joint", "Clay", "Calcite vein", "Core loss"};
    if (kind == CommentText::ShortAscii)
        return platform::FormatC("%s %d", shortNotes[number % 4], number);
    // 割れ目 粘土 充填 表ソ 方解石脈 (joint, clay, filling, surface, calcite vein).
    static const char* const characters[] = {"\x8a\x84", "\x82\xea", "\x96\xda", "\x94\x53", "\x93\x79",
                                             "\x8f\x5b", "\x93\x55", "\x95\x5c", "\x83\x5c", "\x95\xfb",
                                             "\x89\xf0", "\x90\xce", "\x96\xac", "\x81\x40"};
    constexpr std::size_t kCount = std::size(characters);
    std::string text = number % 5 == 0 ? std::to_string(number % 10) : std::string();
    for (std::size_t i = 0; i < 64; ++i)
        text += characters[(i + static_cast<std::size_t>(number)) % kCount];
    return text;
}

inline std::string DocumentLine(const std::string& text)
{
    return text + "\r\n";
}

// The document text for the image `image` (its header) named `options.imageFileName`.
inline std::string MakeDenseDocument(const tagMoxImageHeader& image, const DenseDocumentOptions& options)
{
    constexpr double kPi = 3.14159265358979323846;
    static const double dips[] = {30, 50, 65, 20, 45};
    static const char* const commentTypes[] = {"P", "B", "H", "W"};
    const double pitch = image.TagStep > 0 ? image.TagStep / 100000.0 : image.Span * image.EncPrec / 1000.0;
    const double wallRadius = image.PixelLine > 0 && pitch > 0 ? image.PixelLine * pitch / (2 * kPi) : 0.05;
    const int count = std::clamp(options.records, 0, kListLimit);
    const double spacing = (options.bottom - options.top) / (count + 1);
    auto depth = [](double value) { return platform::FormatC("%.5f", value); };

    std::string discontinuities, widths, comments, links;
    int commentCount = 0, linkCount = 0;
    auto addComment = [&](const char* type, double at, double to, const std::string& text) {
        comments += DocumentLine(platform::FormatC("%d, %s, %s, %s, %s, %s, -60.0, -60.0, 0, 1, 16777215, %s",
                                                   ++commentCount, type, depth(at).c_str(), depth(at).c_str(),
                                                   depth(to).c_str(), depth(to).c_str(), text.c_str()));
        return commentCount;
    };
    std::vector<int> freeComments;
    for (int i = 0; i < count; ++i) {
        const double at = options.top + spacing * (i + 1);
        const int style = i % 5;
        const double dipDirection = (i * 67 + 40) % 360;
        const double phase = std::fmod(dipDirection + 270.0, 360.0);
        const double amplitude = wallRadius * std::tan(dips[style] * kPi / 180.0);
        const double millimetres = 0.5 + 0.25 * (i % 8);
        const double signedPhase = phase > 180 ? phase - 360 : phase;
        widths += DocumentLine(platform::FormatC("%d, %s, %s, %s, %s, %.1f, %.1f, %.2f, 0, 0, 1, 16777215", i + 1,
                                                 depth(at).c_str(), depth(at).c_str(),
                                                 depth(at + millimetres / 1000).c_str(),
                                                 depth(at + millimetres / 1000).c_str(), signedPhase, signedPhase,
                                                 millimetres));
        const std::string text = CommentTextFor(options.comments, i + 1);
        const int attached = i % 2 == 0 ? addComment("LD", at, at, text) : 0;
        discontinuities += DocumentLine(platform::FormatC(
            "%d, %s, %s, %.1f, %.1f, %.1f, %.5f, %d, %.2f, %d, %d, %d, %d, %d, %d, %d, 1, %d", i + 1,
            depth(at).c_str(), depth(at).c_str(), dipDirection, dips[style], phase, amplitude, 150 - 15 * (style % 3),
            millimetres, i + 1, attached, style, style == 0 ? 2 : 1, 0x0000FF << (8 * (i % 3)), 1 + i % 3,
            1 + style % 2, style % 2));
        if (i % 2 == 1)
            freeComments.push_back(addComment(commentTypes[(i / 2) % 4], at + spacing / 2,
                                              at + spacing / 2 + ((i / 2) % 4 == 1 ? 4 * spacing : 0.0), text));
    }
    auto addLink = [&](const char* target, int index) {
        if (linkCount < kListLimit)
            links += DocumentLine(platform::FormatC("%d, %s, %d, 2, 2", ++linkCount, target, index));
    };
    if (options.links) {
        for (int i = 1; i <= count; ++i)
            addLink("LD", i);
        for (int i = 1; i <= count; ++i)
            addLink("LW", i);
        for (const int index : freeComments)
            addLink("LC", index);
    }

    auto section = [](const char* head, const char* columns, const std::string& records) {
        return DocumentLine(head) + DocumentLine(columns) + records + DocumentLine("End");
    };
    std::string data = samplegen::DataRegionStart("HOLE1.MXE", "2024/05/17", "16:20:00");
    data += DocumentLine("[ImageList]");
    data += DocumentLine("Mox, %MXEDIR%\\" + options.imageFileName + platform::FormatC(", xV%.2f, 0, MOX, ", image.Version) +
                         depth(image.RecStart) + ", " + depth(image.RecEnd));
    data += DocumentLine("Img, %MXEDIR%\\SITE.JPG");
    data += DocumentLine("End");
    data += section("[Boring]", "Title, Dense borehole", DocumentLine("Boring, HOLE1"));
    data += section("[Geometry]", "Locality, Sample quarry", "");
    data += section("[MoxAnalysis]", "Moxsman, Sample",
                    DocumentLine("Record, " + depth(image.RecStart) + ", " + depth(image.RecEnd)));
    data += section("[DepthAdjust]", "Interpolation, 0",
                    DocumentLine("Measurement, 1") +
                        DocumentLine("Start, " + depth(image.RecStart) + ", " + depth(image.RecStart)) +
                        DocumentLine("End, " + depth(image.RecEnd) + ", " + depth(image.RecEnd)));
    data += section("[DirAdjust]", "Num, RecDepth, AdjDepth, Direction, Inclination, Mark",
                    DocumentLine(depth(image.RecStart) + ", " + depth(image.RecStart) + ", 0, -90, 0"));
    data += section("[Discontinuity]",
                    "Num, RecDepth, AdjDepth, DipDir, Dip, Phase, Amplitude, LabelAngle, Width, WidthNo, CommentNo, "
                    "PenStyle, PenWidth, PenColor, Sort, Form, Condition, Remark",
                    discontinuities);
    data += section("[Width]",
                    "Num, RecDepth1, AdjDepth1, RecDepth2, AdjDepth2, Angle1, Angle2, Width, CommentNo, PenStyle, "
                    "PenWidth, PenColor",
                    widths);
    data += section("[Comment]",
                    "Num, Type, RecDepth1, AdjDepth1, RecDepth2, AdjDepth2, Angle1, Angle2, PenStyle, PenWidth, "
                    "PenColor, Text",
                    comments);
    data += section("[ImageLink]", "Num, Target, TargetNo, LinkType, EntryNo", links);
    data += DocumentLine("@END_MOXS_DATA@");
    return data + samplegen::SampleTemplateText();
}

}  // namespace densedoc
