#include "tools/BoreholeDocument.h"

#include "platform/system/Numbers.h"
#include "tools/ClipSample.h"
#include "tools/DocumentSample.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace samplegen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Pen colours as the document stores them (0x00BBGGRR), bright on the brownish wall.
constexpr int kRed = 0x0000FF;
constexpr int kGreen = 0x00FF00;
constexpr int kYellow = 0x00FFFF;
constexpr int kCyan = 0xFFFF00;
constexpr int kMagenta = 0xFF00FF;
constexpr int kWhite = 0xFFFFFF;

// Image list entries as the links name them: 1 the image, 2 the picture, 3 the clip.
constexpr int kPictureEntry = 2;
constexpr int kClipEntry = 3;

enum class Link { None, Picture, Clip };

enum CommentType { kPoint = 0, kRange = 1, kLine = 2, kMarker = 3 };

struct Trace {
    double depth;
    double dipDirection;
    double dip;
    int style;
    int colour;
    int sort;                 // 1-based term of the "Sort" column
    double pairedWidth;       // millimetres of a width at the trace's depth, 0 none; it shares
                              // the trace's label, so it carries no comment of its own
    std::string note;         // text of a comment attached to the trace, empty none
    Link link;
};

struct Width {
    double depth;
    double angle;
    double value;      // millimetres
    std::string note;  // text of a comment attached to the width, empty none
    Link link;
};

struct Comment {
    CommentType type;
    double depth;
    double length;  // metres of a range
    double angle;   // where a point comment's label meets the wall
    int colour;
    std::string text;
    Link link;
};

std::string Line(const std::string& text)
{
    return text + "\r\n";
}

std::string Depth(double value)
{
    return platform::FormatC("%.4f", value);
}

double Signed180(double angle)
{
    const double turned = std::fmod(angle + 180.0, 360.0);
    return (turned < 0 ? turned + 360.0 : turned) - 180.0;
}

// Collects the annotation sections. Records are added shallowest first, so that file order is
// depth order and every index below is the record's position in its list once read.
class Interpretation {
public:
    explicit Interpretation(double wallRadius) : wallRadius_(wallRadius) {}

    void Add(const Trace& trace)
    {
        // The trace reaches its deepest point in the dip direction.
        const double phase = std::fmod(trace.dipDirection + 270.0, 360.0);
        const double amplitude = wallRadius_ * std::tan(trace.dip * kPi / 180.0);
        const int penWidth = trace.style == 0 ? 2 : 1;
        int width = 0;
        if (trace.pairedWidth > 0)
            width = AddWidthLine(trace.depth, Signed180(phase), trace.pairedWidth, 0, trace.colour);
        const int comment =
            trace.note.empty() ? 0 : AddCommentLine("LD", trace.depth, trace.depth, 0, trace.colour, trace.note);
        discontinuities_.push_back(platform::FormatC(
            "%zu, %s, %s, %.1f, %.1f, %.1f, %.5f, %d, %.2f, %d, %d, %d, %d, %d, %d, %d, 1, %d",
            discontinuities_.size() + 1, Depth(trace.depth).c_str(), Depth(trace.depth).c_str(), trace.dipDirection,
            trace.dip, phase, amplitude, 150 - 15 * (trace.style % 3), trace.pairedWidth, width, comment, trace.style,
            penWidth, trace.colour, trace.sort, 1 + trace.style % 2, trace.style % 2));
        AddLink("LD", static_cast<int>(discontinuities_.size()), trace.link);
    }

    void Add(const Width& width)
    {
        const int comment =
            width.note.empty() ? 0 : AddCommentLine("LW", width.depth, width.depth, 0, kWhite, width.note);
        const int index = AddWidthLine(width.depth, width.angle, width.value, comment, kWhite);
        AddLink("LW", index, width.link);
    }

    void Add(const Comment& comment)
    {
        static const char* const letters[] = {"P", "B", "H", "W"};
        const int index = AddCommentLine(letters[comment.type], comment.depth, comment.depth + comment.length,
                                         comment.angle, comment.colour, comment.text);
        AddLink("LC", index, comment.link);
    }

    std::string Sections() const
    {
        std::string text;
        text += Section("[Discontinuity]",
                        "Num, RecDepth, AdjDepth, DipDir, Dip, Phase, Amplitude, LabelAngle, Width, WidthNo, "
                        "CommentNo, PenStyle, PenWidth, PenColor, Sort, Form, Condition, Remark",
                        discontinuities_);
        text += Section("[Width]",
                        "Num, RecDepth1, AdjDepth1, RecDepth2, AdjDepth2, Angle1, Angle2, Width, CommentNo, "
                        "PenStyle, PenWidth, PenColor",
                        widths_);
        text += Section("[Comment]",
                        "Num, Type, RecDepth1, AdjDepth1, RecDepth2, AdjDepth2, Angle1, Angle2, PenStyle, "
                        "PenWidth, PenColor, Text",
                        comments_);
        text += Section("[ImageLink]", "Num, Target, TargetNo, LinkType, EntryNo", links_);
        return text;
    }

private:
    static std::string Section(const char* head, const char* columns, const std::vector<std::string>& records)
    {
        std::string text = Line(head) + Line(columns);
        for (const std::string& record : records)
            text += Line(record);
        return text + Line("End");
    }

    // A width drawn from the crack's upper wall to its lower wall, as far apart as it is wide.
    int AddWidthLine(double depth, double angle, double millimetres, int comment, int colour)
    {
        const double lower = depth + millimetres / 1000.0;
        widths_.push_back(platform::FormatC("%zu, %s, %s, %s, %s, %.1f, %.1f, %.2f, %d, 0, 1, %d", widths_.size() + 1,
                                            Depth(depth).c_str(), Depth(depth).c_str(), Depth(lower).c_str(),
                                            Depth(lower).c_str(), angle, angle, millimetres, comment, colour));
        return static_cast<int>(widths_.size());
    }

    int AddCommentLine(const char* type, double depth1, double depth2, double angle, int colour,
                       const std::string& text)
    {
        comments_.push_back(platform::FormatC("%zu, %s, %s, %s, %s, %s, %.1f, %.1f, 0, 1, %d, %s", comments_.size() + 1,
                                              type, Depth(depth1).c_str(), Depth(depth1).c_str(), Depth(depth2).c_str(),
                                              Depth(depth2).c_str(), angle, angle, colour, text.c_str()));
        return static_cast<int>(comments_.size());
    }

    void AddLink(const char* target, int index, Link link)
    {
        if (link == Link::None)
            return;
        const bool picture = link == Link::Picture;
        links_.push_back(platform::FormatC("%zu, %s, %d, %d, %d", links_.size() + 1, target, index, picture ? 2 : 4,
                                           picture ? kPictureEntry : kClipEntry));
    }

    double wallRadius_;
    std::vector<std::string> discontinuities_;
    std::vector<std::string> widths_;
    std::vector<std::string> comments_;
    std::vector<std::string> links_;
};

// The image spreads the wall's circumference over a line at the pitch of its lines; traces drawn
// with this radius have the shape a plane's cut has on the image.
double WallRadius(const tagMoxImageHeader& image)
{
    const double pitch = image.TagStep > 0 ? image.TagStep / 100000.0 : image.Span * image.EncPrec / 1000.0;
    if (image.PixelLine > 0 && pitch > 0)
        return image.PixelLine * pitch / (2 * kPi);
    return image.Diameter > 0 ? image.Diameter / 2000.0 : 0.05;
}

struct DepthRange {
    double top;
    double bottom;
};

// Every kind once within the first three metres (closer together in a shorter image), each
// offset scaled by `scale`.
void AddFirstScreens(Interpretation& overlays, double top, double scale)
{
    auto at = [&](double offset) { return top + offset * scale; };
    overlays.Add(Comment{kPoint, at(0.15), 0, -120, kMagenta, "Top of run 1", Link::None});
    overlays.Add(Trace{at(0.30), 120, 40, 0, kRed, 2, 3.5, "Open joint with iron staining", Link::Picture});
    overlays.Add(Comment{kRange, at(0.50), 0.28 * scale, 0, kYellow, "Weathered zone", Link::None});
    overlays.Add(Trace{at(0.72), 250, 55, 1, kCyan, 3, 0, "", Link::None});
    overlays.Add(Comment{kLine, at(0.90), 0, 0, kGreen, "Calcite vein", Link::None});
    overlays.Add(Trace{at(1.05), 30, 25, 2, kYellow, 1, 1.25, "", Link::None});
    overlays.Add(Comment{kMarker, at(1.25), 0, 0, kRed, "Casing shoe", Link::None});
    overlays.Add(Trace{at(1.45), 300, 70, 3, kMagenta, 2, 0, "Slickensided surface", Link::None});
    overlays.Add(Width{at(1.70), 45, 6.0, "Gap opened by drilling", Link::Clip});
    overlays.Add(Trace{at(1.90), 180, 48, 4, kGreen, 3, 2.25, "", Link::None});
    overlays.Add(Comment{kPoint, at(2.20), 0, 100, kCyan, "Camera run filmed here", Link::Clip});
    overlays.Add(Trace{at(2.45), 75, 35, 0, kYellow, 2, 0,
                       "Broken zone with clay filling and slickensides along both joint walls", Link::None});
}

// A trace every 2.5 m further down, cycling through the styles, with every other one paired with
// a width, every third with a comment, and a comment of each type in turn between them.
void AddFurtherDown(Interpretation& overlays, const DepthRange& range)
{
    static const double dips[] = {30, 50, 65, 20, 45};
    static const int colours[] = {kRed, kCyan, kYellow, kMagenta, kGreen};
    static const char* const notes[] = {"Core loss", "Fault zone", "Bedding contact", "Sample taken"};
    for (int i = 0;; ++i) {
        const double depth = range.top + 4.0 + 2.5 * i;
        if (depth + 1.5 > range.bottom)
            break;
        const int style = i % 5;
        const double width = i % 2 == 0 ? 1.0 + 0.75 * (i % 4) : 0.0;
        const std::string note = i % 3 == 0 ? platform::FormatC("Joint set %d", 1 + i / 3) : std::string();
        const double dipDirection = (i * 67 + 40) % 360;
        overlays.Add(
            Trace{depth, dipDirection, dips[style], style, colours[style], 1 + i % 3, width, note, Link::None});
        const auto type = static_cast<CommentType>(i % 4);
        overlays.Add(Comment{type, depth + 0.8, type == kRange ? 0.4 : 0.0, -60, kWhite, notes[type], Link::None});
    }
}

DepthRange ImageRange(const tagMoxImageHeader& image)
{
    return {std::min(image.RecStart, image.RecEnd), std::max(image.RecStart, image.RecEnd)};
}

// `count` traces spread evenly over the range, each paired with a width of its own; every other
// one carries a comment, and a free comment of each type in turn lies beside the others, so that
// every list holds `count` records. Every 40th trace links the picture.
void AddDense(Interpretation& overlays, const DepthRange& range, int count)
{
    static const double dips[] = {30, 50, 65, 20, 45};
    static const int colours[] = {kRed, kCyan, kYellow, kMagenta, kGreen};
    // Code page 932: "割れ目 粘土 充填" (joint, clay, filling).
    static const char* const notes[] = {"Open joint", "Broken zone with clay filling along both walls",
                                        "\x8a\x84\x82\xea\x96\xda \x94\x53\x93\x79 \x8f\x5b\x93\x55",
                                        "Calcite vein, 2 mm"};
    const double pitch = (range.bottom - range.top) / (count + 1);
    for (int i = 0; i < count; ++i) {
        const double depth = range.top + pitch * (i + 1);
        const int style = i % 5;
        const std::string note = platform::FormatC("%s %d", notes[i % 4], i + 1);
        const Link link = i % 40 == 0 ? Link::Picture : Link::None;
        const double dipDirection = (i * 67 + 40) % 360;
        overlays.Add(Trace{depth, dipDirection, dips[style], style, colours[style], 1 + i % 3, 0.5 + 0.25 * (i % 8),
                           i % 2 == 0 ? note : std::string(), link});
        if (i % 2 == 1) {
            const auto type = static_cast<CommentType>((i / 2) % 4);
            overlays.Add(Comment{type, depth + pitch / 2, type == kRange ? 4 * pitch : 0.0, -60, kWhite, note,
                                 Link::None});
        }
    }
}

// `mxwEntry`: the picture also stands in the image list as an "Mxw" entry, which adds a comment.
std::string DataRegion(const std::string& imageFileName, const tagMoxImageHeader& image,
                       const Interpretation& overlays, bool mxwEntry)
{
    const DepthRange range = ImageRange(image);
    const double scale = std::clamp((range.bottom - range.top) / 3.0, 0.0, 1.0);
    const std::string start = Depth(image.RecStart);
    const std::string end = Depth(image.RecEnd);

    std::string data = DataRegionStart(kBoreholeDocumentName, "2024/05/17", "16:20:00");
    // The picture is entry 2 (its "Mxw" entry a point comment linked to it), the clip entry 3.
    data += Line("[ImageList]");
    data += Line("Mox, %MXEDIR%\\" + imageFileName + platform::FormatC(", xV%.2f, 0, MOX, ", image.Version) + start +
                 ", " + end);
    if (mxwEntry)
        data += Line(std::string("Mxw, %MXEDIR%\\") + kBoreholePictureName + ", 0, " +
                     Depth(range.top + 0.62 * scale) + ", 0, 0");
    else
        data += Line(std::string("Img, %MXEDIR%\\") + kBoreholePictureName);
    data += Line(std::string("Mov, %MXEDIR%\\") + kBoreholeClipName);
    data += Line("End");
    data += Line("[Boring]");
    data += Line("Title, Sample borehole");
    data += Line("Boring, HOLE1");
    data += Line("Operator, Survey");
    data += Line(platform::FormatC("Diameter, %.1f", image.Diameter));
    data += Line(platform::FormatC("St_inc, %d", image.ProbeInc));
    data += Line("End");
    data += Line("[Geometry]");
    data += Line("Locality, Sample quarry");
    data += Line("Latitude, ?N35 41 20");
    data += Line("Longitude, ?E139 46 10");
    data += Line("Height, 100.5");
    data += Line(std::string("Loc_img, %MXEDIR%\\") + kBoreholePictureName);
    data += Line("End");
    data += Line("[MoxAnalysis]");
    data += Line("Moxsman, Sample");
    data += Line("Record, " + start + ", " + end);
    data += Line("End");
    data += Line("[DepthAdjust]");
    data += Line("Interpolation, 0");
    data += Line("Measurement, 1");
    data += Line("Start, " + start + ", " + start);
    data += Line("End, " + end + ", " + end);
    data += Line("End");
    data += Line("[DirAdjust]");
    data += Line("Num, RecDepth, AdjDepth, Direction, Inclination, Mark");
    data += Line(start + ", " + start + ", 0, -90, 0");
    data += Line("End");
    data += overlays.Sections();
    data += Line("@END_MOXS_DATA@");
    return data;
}

std::string InFolder(const std::string& directory, const char* name)
{
    return directory.empty() || directory.back() == '/' ? directory + name : directory + "/" + name;
}

}  // namespace

std::string MakeBoreholeDocument(const std::string& imageFileName, const tagMoxImageHeader& image)
{
    const DepthRange range = ImageRange(image);
    Interpretation overlays(WallRadius(image));
    AddFirstScreens(overlays, range.top, std::clamp((range.bottom - range.top) / 3.0, 0.0, 1.0));
    AddFurtherDown(overlays, range);
    return DataRegion(imageFileName, image, overlays, true) + SampleTemplateText();
}

std::string MakeDenseBoreholeDocument(const std::string& imageFileName, const tagMoxImageHeader& image, int count)
{
    Interpretation overlays(WallRadius(image));
    AddDense(overlays, ImageRange(image), count);
    return DataRegion(imageFileName, image, overlays, false) + SampleTemplateText();
}

bool WriteBoreholeDocumentFiles(const std::string& directory, const std::string& imageFileName,
                                const tagMoxImageHeader& image)
{
    return WriteBytes(InFolder(directory, kBoreholePictureName), MakePictureJpeg(640, 480)) &&
           WriteBytes(InFolder(directory, kBoreholeClipName), MakeMjpegAvi()) &&
           WriteSampleFile(InFolder(directory, kBoreholeDocumentName), MakeBoreholeDocument(imageFileName, image));
}

}  // namespace samplegen
