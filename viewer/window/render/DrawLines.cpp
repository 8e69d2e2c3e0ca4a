#include "viewer/window/render/DrawLines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <unordered_map>
#include <utility>

#include "platform/system/CodePage932.h"
#include "platform/system/Numbers.h"
#include "platform/ui/Canvas.h"
#include "viewer/document/Length.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/document/Orientation.h"
#include "viewer/window/model/LabelLayout.h"

namespace {

constexpr double kRadiansPerDegree = 0.01745329252;
// Label text is cut into pieces of at most this width (the column is 80 wide).
constexpr int kTextCutWidth = 77;
constexpr int kButtonOffset = 60;
// A link button that would cover its row's text stands this far right of the text instead.
constexpr int kButtonGap = 2;
// Label texts start this far into the label column; a paired width's value further in.
constexpr int kLabelIndent = 6;
constexpr int kPairedLabelIndent = 16;
// Projected positions are kept within this many pixels, so that the clipping products stay
// inside 64 bits.
constexpr double kCoordinateLimit = 1e9;

int TruncatePixels(double value)
{
    if (std::isnan(value))
        return static_cast<int>(-kCoordinateLimit);
    return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

// The row of a depth in a window from topDepth to bottomDepth (deepest at the top with reverse).
int DepthRow(double depth, double topDepth, double bottomDepth, double pixelsPerMetre, bool reverse)
{
    return TruncatePixels(reverse ? (bottomDepth - depth) * pixelsPerMetre : (depth - topDepth) * pixelsPerMetre);
}

// Integer truncation of an angle for the width label, saturated to the int range.
std::int64_t TruncateAngle(double angle)
{
    if (std::isnan(angle))
        return 0;
    return static_cast<std::int64_t>(std::clamp(angle, -2147483647.0, 2147483647.0));
}

double Signed180(double angle)
{
    return angle > 180 ? angle - 360 : angle;
}

// A new item's record, pen and link; the label is the caller's.
template <typename Record>
void SetRecord(TDrawItem& item, const Record& record, int link)
{
    item.PenStyle = record.PenStyle;
    item.PenWidth = record.PenWidth;
    item.PenColor = record.PenColor;
    item.Record = record;
    item.Link = link;
}

// Trace dash patterns by line style: 1 draws towards the point, 0 moves there.
constexpr std::array<std::uint8_t, 1> kSolidTrace{1};
constexpr std::array<std::uint8_t, 6> kDashTrace{1, 1, 1, 1, 0, 0};
constexpr std::array<std::uint8_t, 4> kDotTrace{1, 1, 0, 0};
constexpr std::array<std::uint8_t, 10> kDashDotTrace{1, 1, 1, 1, 0, 0, 1, 1, 0, 0};
constexpr std::array<std::uint8_t, 14> kDashDotDotTrace{1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0};

// Line styles whose pattern is known; others draw solid.
constexpr int kTraceStyles = 5;

int KnownTraceStyle(int style)
{
    return style >= 1 && style < kTraceStyles ? style : 0;
}

std::span<const std::uint8_t> TracePattern(int style)
{
    switch (style) {
    case 1: return kDashTrace;
    case 2: return kDotTrace;
    case 3: return kDashDotTrace;
    case 4: return kDashDotDotTrace;
    default: return kSolidTrace;  // unknown styles draw solid
    }
}

platform::PenStyle CanvasPenStyle(int style)
{
    return style >= 0 && style <= 4 ? static_cast<platform::PenStyle>(style) : platform::PenStyle::Solid;
}

platform::Color FromColorRef(int colorRef)
{
    const auto value = static_cast<std::uint32_t>(colorRef);
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
            static_cast<std::uint8_t>((value >> 16) & 0xFF)};
}

std::string_view CommentText(const tagImageComment& comment)
{
    return {comment.CommentText, ::strnlen(comment.CommentText, tagImageComment::kTextLength)};
}

// The row of a depth inside the window, for origin and scale as TraceRun holds them: every fast
// path of a trace works its rows out here, so that all give the same rows.
inline int WindowRow(double at, double origin, double scale)
{
    return static_cast<int>((at - origin) * scale);
}

// What a trace's columns are drawn from, in values that the drawing loop keeps in registers.
struct TraceRun {
    const int* xs = nullptr;
    const double* sines = nullptr;
    std::size_t columns = 0;
    const std::uint8_t* dashes = nullptr;
    const std::uint8_t* dashesEnd = nullptr;
    double depth = 0.0;
    double amplitude = 0.0;
    double topDepth = 0.0;
    double bottomDepth = 0.0;
    // The row of a depth inside the window is WindowRow of the depth, origin and scale.
    double origin = 0.0;
    double scale = 0.0;
    int topY = 0;
    int bottomY = 0;
    int left = 0;
    int top = 0;
    int height = 0;
    bool reverse = false;
    double pixelsPerMetre = 0.0;
    // Project's row of a depth.
    int projectY(double at) const { return DepthRow(at, topDepth, bottomDepth, pixelsPerMetre, reverse); }
};

// Where a trace's drawing stands: the next column, its dash, the last point of LineTo's
// clipping and the pen.
struct TraceState {
    std::size_t column = 0;
    const std::uint8_t* dash = nullptr;
    int lastX = 0;
    int lastY = 0;
    platform::Canvas::StepPen pen;
};

// Each column's row worked out and its step plotted at once, from state.column on, up to the
// end or to a line that LineTo has to clip (the column returned). Run and state come by value
// and nothing is called, so that everything stays in registers.
template <bool kBoxPlotted>
[[gnu::noinline]] TraceState FollowUnclipped(const TraceRun run, TraceState state)
{
    auto unclipped = [&](int y) { return y >= 0 && y <= run.height; };
    // Inside the depth window (and no NaN) the row needs no clamp to the projection's limit;
    // (bottom - at) * s equals (at - bottom) * -s.
    auto row = [&](double at) { return WindowRow(at, run.origin, run.scale); };
    bool lastUnclipped = unclipped(state.lastY);
    for (; state.column < run.columns; ++state.column) {
        const std::size_t i = state.column;
        const int x = run.xs[i];
        const double at = run.depth + run.amplitude * run.sines[i];
        const bool draws = *state.dash != 0;
        state.dash = state.dash + 1 == run.dashesEnd ? run.dashes : state.dash + 1;
        const bool inWindow = at >= run.topDepth && at <= run.bottomDepth;
        if (draws && inWindow) {
            const int y = row(at);
            // unclipped(y) in one comparison: no row is unclipped when the height is negative,
            // and then neither is the last point.
            if (!lastUnclipped || static_cast<unsigned>(y) > static_cast<unsigned>(run.height))
                return state;
            // LineTo's clipping has nothing to do: the line goes straight to the point.
            if constexpr (kBoxPlotted)
                state.pen.LineToInside(x + run.left, y + run.top);
            else
                state.pen.LineTo(x + run.left, y + run.top);
            continue;
        }
        // A move; the row of a depth outside the window (or NaN) as Project gives it.
        state.lastX = x;
        state.lastY = inWindow                 ? row(at)
                      : at < run.topDepth    ? run.topY
                      : at > run.bottomDepth ? run.bottomY
                                             : run.projectY(at);
        lastUnclipped = unclipped(state.lastY);
        state.pen.MoveTo(state.lastX + run.left, state.lastY + run.top);
    }
    return state;
}

// A trace whose every column lies in the depth window with its row in a box that the pen
// plots: each column is one step of the pen, drawn or moved by the dash pattern, and nothing is
// clipped. Run and pen come by value, so that everything stays in registers.
struct InsideRun {
    const int* xs = nullptr;
    const double* sines = nullptr;
    // 1 where the pattern draws towards the column's point, 0 where it moves there.
    const std::uint8_t* draws = nullptr;
    std::size_t columns = 0;
    double depth = 0.0;
    double amplitude = 0.0;
    double origin = 0.0;
    double scale = 0.0;
    int left = 0;
    int top = 0;
};

[[gnu::noinline]] platform::Canvas::StepPen FollowInside(const InsideRun run, platform::Canvas::StepPen pen)
{
    for (std::size_t i = 0; i < run.columns; ++i) {
        const double at = run.depth + run.amplitude * run.sines[i];
        const int y = WindowRow(at, run.origin, run.scale);
        if (run.draws[i] != 0)
            pen.LineToInside(run.xs[i] + run.left, y + run.top);
        else
            pen.MoveTo(run.xs[i] + run.left, y + run.top);
    }
    return pen;
}

// FollowInside for columns one pixel apart (x = first x + i * step): each pattern period is
// unrolled, so that draws and moves are known where they are written.
template <const auto& kPattern>
[[gnu::noinline]] platform::Canvas::StepPen FollowColumns(const InsideRun run, int step,
                                                          platform::Canvas::StepPen pen)
{
    constexpr std::size_t kPeriod = kPattern.size();
    // A view without columns (an image of a few pixels a line, zoomed out) has no first one.
    if (run.columns == 0)
        return pen;
    const int firstX = run.xs[0] + run.left;
    auto column = [&](std::size_t i, bool draws) {
        const double at = run.depth + run.amplitude * run.sines[i];
        const int y = WindowRow(at, run.origin, run.scale) + run.top;
        const int x = firstX + static_cast<int>(i) * step;
        if (draws)
            pen.LineToBeside(x, y);
        else
            pen.MoveTo(x, y);
    };
    // The first column is the pen's own or beside it, so it takes the general step.
    const double at = run.depth + run.amplitude * run.sines[0];
    const int y = WindowRow(at, run.origin, run.scale) + run.top;
    if (kPattern[0] != 0)
        pen.LineToInside(firstX, y);
    else
        pen.MoveTo(firstX, y);
    std::size_t i = 1;
    for (; i < kPeriod && i < run.columns; ++i)
        column(i, kPattern[i] != 0);
    for (; i + kPeriod <= run.columns; i += kPeriod)
        [&]<std::size_t... k>(std::index_sequence<k...>) {
            (column(i + k, kPattern[k] != 0), ...);
        }(std::make_index_sequence<kPeriod>{});
    for (; i < run.columns; ++i)
        column(i, kPattern[i % kPeriod] != 0);
    return pen;
}

platform::Canvas::StepPen FollowInsideColumns(const InsideRun& run, int style, int step,
                                              platform::Canvas::StepPen pen)
{
    switch (KnownTraceStyle(style)) {
    case 1: return FollowColumns<kDashTrace>(run, step, pen);
    case 2: return FollowColumns<kDotTrace>(run, step, pen);
    case 3: return FollowColumns<kDashDotTrace>(run, step, pen);
    case 4: return FollowColumns<kDashDotDotTrace>(run, step, pen);
    default: return FollowColumns<kSolidTrace>(run, step, pen);
    }
}

// The trace's columns when none needs clipping, with `last` the last point of the clipping;
// false, with nothing drawn, otherwise.
bool DrawTraceInside(const TraceRun& run, int style, const std::uint8_t* draws, int columnStep, bool finitePhase,
                     TDrawLines::Point& last, platform::Canvas::StepPen pen)
{
    // A sine lies within -1..1, so every column's depth lies within these two (rounding keeps
    // the order), and its row, a monotonic function of the depth, between theirs.
    const double low = run.depth - run.amplitude;
    const double high = run.depth + run.amplitude;
    if (!finitePhase || !(low >= run.topDepth && high <= run.bottomDepth))
        return false;
    auto row = [&](double at) { return WindowRow(at, run.origin, run.scale); };
    auto inBox = [&](int y) { return static_cast<unsigned>(y) <= static_cast<unsigned>(run.height); };
    if (!inBox(row(low)) || !inBox(row(high)) || !inBox(last.y))
        return false;
    InsideRun inside;
    inside.xs = run.xs;
    inside.sines = run.sines;
    inside.draws = draws;
    inside.columns = run.columns;
    inside.depth = run.depth;
    inside.amplitude = run.amplitude;
    inside.origin = run.origin;
    inside.scale = run.scale;
    inside.left = run.left;
    inside.top = run.top;
    if (columnStep != 0)
        FollowInsideColumns(inside, style, columnStep, pen).Finish();
    else
        FollowInside(inside, pen).Finish();
    // The last point of the clipping is the last move's end; the pattern repeats, so a move lies
    // within its last period or nowhere.
    const auto period = static_cast<std::size_t>(run.dashesEnd - run.dashes);
    for (std::size_t i = run.columns; i-- > 0 && i + period >= run.columns;) {
        if (draws[i] == 0) {
            last = {run.xs[i], row(run.depth + run.amplitude * run.sines[i])};
            break;
        }
    }
    return true;
}

// A trace that leaves the depth window: its columns outside the window move along the window's
// top or bottom edge, so that every point, moved to or drawn to, has its row in the view's box
// and nothing is clipped. Run and pen come by value, so that everything stays in registers.
struct ClampedRun {
    InsideRun inside;
    double topDepth = 0.0;
    double bottomDepth = 0.0;
    int topY = 0;
    int bottomY = 0;
};

struct ClampedEnd {
    platform::Canvas::StepPen pen;
    TDrawLines::Point last;  // the last move's end
};

[[gnu::noinline]] ClampedEnd FollowClamped(const ClampedRun run, platform::Canvas::StepPen pen,
                                           TDrawLines::Point last)
{
    const InsideRun& inside = run.inside;
    for (std::size_t i = 0; i < inside.columns; ++i) {
        const double at = inside.depth + inside.amplitude * inside.sines[i];
        const int x = inside.xs[i];
        if (at < run.topDepth || at > run.bottomDepth) {
            last = {x, at < run.topDepth ? run.topY : run.bottomY};
            pen.MoveTo(x + inside.left, last.y + inside.top);
            continue;
        }
        const int y = WindowRow(at, inside.origin, inside.scale);
        if (inside.draws[i] != 0) {
            pen.LineToInside(x + inside.left, y + inside.top);
        } else {
            last = {x, y};
            pen.MoveTo(x + inside.left, y + inside.top);
        }
    }
    return {pen, last};
}

// The trace's columns through FollowClamped, where every row lies in the view's box; false, with
// nothing drawn, otherwise.
bool DrawTraceClamped(const TraceRun& run, const std::uint8_t* draws, bool finitePhase, TDrawLines::Point& last,
                      platform::Canvas::StepPen pen)
{
    // Every column's depth is finite, and so is its row.
    if (!finitePhase || !std::isfinite(run.depth - run.amplitude) || !std::isfinite(run.depth + run.amplitude))
        return false;
    auto inBox = [&](int y) { return static_cast<unsigned>(y) <= static_cast<unsigned>(run.height); };
    auto row = [&](double at) { return WindowRow(at, run.origin, run.scale); };
    if (!inBox(run.topY) || !inBox(run.bottomY) || !inBox(row(run.topDepth)) || !inBox(row(run.bottomDepth)))
        return false;
    ClampedRun clamped;
    clamped.inside.xs = run.xs;
    clamped.inside.sines = run.sines;
    clamped.inside.draws = draws;
    clamped.inside.columns = run.columns;
    clamped.inside.depth = run.depth;
    clamped.inside.amplitude = run.amplitude;
    clamped.inside.origin = run.origin;
    clamped.inside.scale = run.scale;
    clamped.inside.left = run.left;
    clamped.inside.top = run.top;
    clamped.topDepth = run.topDepth;
    clamped.bottomDepth = run.bottomDepth;
    clamped.topY = run.topY;
    clamped.bottomY = run.bottomY;
    ClampedEnd end = FollowClamped(clamped, pen, last);
    end.pen.Finish();
    last = end.last;
    return true;
}

}  // namespace

// A trace is drawn at every paint with the same columns and, while the view scrolls, the same
// phase: its sines are worked out once for each phase.
struct TDrawLines::TraceCache {
    struct Geometry {
        double leftAngle = 0.0;
        double rightAngle = 0.0;
        double pixelsPerDegree = 0.0;
        int imageWidth = -1;
        bool mirror = false;
        bool operator==(const Geometry&) const = default;
    };
    struct Sines {
        std::vector<double> values;
        unsigned lastDraw = 0;
    };
    Geometry geometry;
    std::vector<double> angles;
    // The sine and cosine of each column's angle: a trace's sines follow from them and its
    // phase's without a sine for every column.
    std::vector<double> angleSines;
    std::vector<double> angleCosines;
    std::vector<int> xs;
    // 1 or -1 when the columns' x lie one pixel apart, else 0.
    int columnStep = 0;
    // The range of xs (0, 0 when there are none).
    int minX = 0;
    int maxX = 0;
    std::unordered_map<std::uint64_t, Sines> sines;  // by the phase's bits
    // The dash pattern of each line style spread over the columns (1 draws, 0 moves).
    std::array<std::vector<std::uint8_t>, kTraceStyles> draws;
};


// A comment's rows are cut once and kept across paints for as long as its text, the cut's
// width and the canvas's font stay: a scrolling view paints the same comments again and again.
// Rows that a Draw did not use are dropped at its end.
struct TDrawLines::TextRowsCache {
    struct Font {
        std::string face;
        int height = 0;
        bool measured = false;  // cut on a canvas, not whole for want of one
        bool operator==(const Font&) const = default;
    };
    struct Rows {
        std::vector<std::size_t> ends;
        unsigned lastDraw = 0;
    };
    Font font;
    std::unordered_map<std::string, Rows> rows;  // by the comment's text
};

TDrawLines::TDrawLines(platform::Canvas* canvas, TLinkButtonHost* buttons)
    : canvas_(canvas), buttons_(buttons), traceCache_(std::make_unique<TraceCache>()),
      textRowsCache_(std::make_unique<TextRowsCache>())
{
    items_.reserve(kMaxItems);
    highestRecordIndex_.fill(std::numeric_limits<int>::min());
}

TDrawLines::~TDrawLines() = default;

void TDrawLines::SetGeometry(int imageLeft, int imageTop, double pixelsPerDegree, double pixelsPerMetre,
                             double topDepth, int gap, int labelWidth, int viewHeight, int imageWidth)
{
    imageLeft_ = imageLeft;
    imageTop_ = imageTop;
    pixelsPerDegree_ = pixelsPerDegree;
    pixelsPerMetre_ = pixelsPerMetre;
    gap_ = gap;
    labelWidth_ = labelWidth;
    viewHeight_ = viewHeight;
    imageWidth_ = imageWidth;
    leftAngle_ = -180.0;
    rightAngle_ = imageWidth / pixelsPerDegree - 180;
    SetTopDepth(topDepth);
    // A positive font height is a cell height; the row never collapses below one pixel.
    rowHeight_ = std::max(1, 2 - (canvas_ != nullptr ? canvas_->FontHeight() : -12));
    rows_ = LabelRowCount(viewHeight, rowHeight_);
}

void TDrawLines::SetTopDepth(double depth)
{
    topDepth_ = depth;
    bottomDepth_ = depth + viewHeight_ / pixelsPerMetre_;
}

void TDrawLines::SetFlags(bool mirror, bool reverse)
{
    mirror_ = mirror;
    reverse_ = reverse;
}

void TDrawLines::SetWidthDecimals(int decimals)
{
    widthDecimals_ = decimals;
}

void TDrawLines::RenewLinkButtons()
{
    if (buttons_ != nullptr)
        buttons_->DeleteLinkButtons();
    makeButtons_ = true;
}

void TDrawLines::Clear()
{
    items_.clear();
    firstItems_.clear();
    highestRecordIndex_.fill(std::numeric_limits<int>::min());
    assignedRows_ = 0;
}

std::int64_t TDrawLines::RecordKey(int kind, int recordIndex)
{
    return static_cast<std::int64_t>(kind) << 32 | static_cast<std::uint32_t>(recordIndex);
}

// Made in place: an item is large and every paint adds them all again.
TDrawItem& TDrawLines::NewItem(int kind, int recordIndex)
{
    TDrawItem& item = items_.emplace_back();
    item.Kind = kind;
    item.RecordIndex = recordIndex;
    int& highest = highestRecordIndex_[static_cast<std::size_t>(kind)];
    highest = std::max(highest, recordIndex);
    firstItems_.emplace(RecordKey(kind, recordIndex), Count());
    return item;
}

void TDrawLines::ShiftRecordIndices(int kind, int recordIndex)
{
    // Records mostly come in ascending order, and then no held item has to move.
    int& highest = highestRecordIndex_[static_cast<std::size_t>(kind)];
    if (recordIndex > highest)
        return;
    ++highest;
    for (TDrawItem& item : items_)
        if (item.Kind == kind && item.RecordIndex >= recordIndex)
            ++item.RecordIndex;
    firstItems_.clear();
    for (int number = 1; number <= Count(); ++number)
        firstItems_.emplace(RecordKey(items_[number - 1].Kind, items_[number - 1].RecordIndex), number);
}

void TDrawLines::AssignRow(int number)
{
    if (assignedRows_ >= kLabelRowTableSize)
        return;
    items_[number - 1].LabelRow = assignedRows_++;
}

int TDrawLines::AddDiscontinuity(int recordIndex, const tagImageDiscontinuity& record, int link)
{
    if (Count() >= kMaxItems)
        return Count();
    ShiftRecordIndices(TDrawItem::kDiscontinuity, recordIndex);
    TDrawItem& item = NewItem(TDrawItem::kDiscontinuity, recordIndex);
    SetRecord(item, record, link);
    item.LabelAngle = record.LabelAngle;
    item.LabelDepth = record.RecDepth + record.Amplitude * std::sin((record.LabelAngle - record.Phase) * kRadiansPerDegree);
    item.LineCount = 1;
    const int number = Count();
    AssignRow(number);
    return number;
}

bool TDrawLines::TakesWidth(const tagImageWidth& record)
{
    return !(record.Angle1 > 360 || record.Angle2 > 360);
}

int TDrawLines::LabelTextEnd(int textWidth, bool underDiscontinuity)
{
    return (underDiscontinuity ? kPairedLabelIndent : kLabelIndent) + textWidth;
}

int TDrawLines::LinkButtonOffset(int rowTextEnd)
{
    // The layout's place assumes narrower Latin letters than this font's; the text stays whole.
    return std::max(kButtonOffset, rowTextEnd + kButtonGap);
}

std::string TDrawLines::DiscontinuityLabel(const tagImageDiscontinuity& record, int notation)
{
    const OrientationPair pair{record.DipDir, record.Dip};
    if (MxrqManager != nullptr)
        return MxrqManager->FormatOrientation(notation, pair, REC_DIR_DIP, true);
    return OrientationToText(notation, pair, REC_DIR_DIP, true, false);
}

std::string TDrawLines::WidthLabel(const tagImageWidth& record, int decimals)
{
    return FormatLength(record.WidthValue, std::clamp(decimals, 0, 5), true);
}

std::string TDrawLines::MarkerLabel(const tagImageComment& record)
{
    return platform::FormatC("%5.3fm", record.RecDepth1);
}

int TDrawLines::FirstTextRowWidth(const platform::Canvas& canvas, std::string_view text)
{
    const platform::Canvas::TextHead head = canvas.FittingHead(text, kTextCutWidth);
    // A character wider than the row takes the row.
    if (head.bytes == 0 && !text.empty())
        return canvas.TextWidth(text.substr(0, platform::Cp932CharLength(text, 0)));
    return head.width;
}

int TDrawLines::AddWidth(int recordIndex, const tagImageWidth& record, int link)
{
    if (Count() >= kMaxItems)
        return Count();
    if (!TakesWidth(record))
        return 0;
    ShiftRecordIndices(TDrawItem::kWidth, recordIndex);
    TDrawItem& item = NewItem(TDrawItem::kWidth, recordIndex);
    SetRecord(item, record, link);
    const std::int64_t sum = TruncateAngle(Signed180(record.Angle1)) + TruncateAngle(Signed180(record.Angle2));
    item.LabelAngle = static_cast<double>(sum / 2);
    item.LabelDepth = (record.RecDepth1 + record.RecDepth2) * 0.5;
    item.LineCount = 1;
    const int number = Count();
    AssignRow(number);
    return number;
}

int TDrawLines::AddComment(int recordIndex, const tagImageComment& record, int link)
{
    if (Count() >= kMaxItems)
        return Count();
    ShiftRecordIndices(TDrawItem::kComment, recordIndex);
    TDrawItem& item = NewItem(TDrawItem::kComment, recordIndex);
    SetRecord(item, record, link);
    item.TextRowEnds = KeptTextRows(CommentText(record));
    item.LineCount = static_cast<int>(item.TextRowEnds.size());
    bool placed = true;
    switch (record.CommentType) {
    case 0:
        item.LabelDepth = record.RecDepth1;
        item.LabelAngle = record.Angle1;
        break;
    case 1:
        item.LabelDepth = (record.RecDepth1 + record.RecDepth2) * 0.5;
        item.LabelAngle = 180 - gap_ / 2;
        break;
    case 2:
        item.LabelDepth = record.RecDepth1;
        item.LabelAngle = 175.0;
        break;
    case 3:
        item.LabelDepth = record.RecDepth1;
        item.LabelAngle = 175.0;
        // The marker's depth takes the first row, its text the rows below.
        ++item.LineCount;
        break;
    default: placed = false; break;
    }
    const int number = Count();
    if (placed)
        AssignRow(number);
    return number;
}

int TDrawLines::AddLinkedComment(int owner, int commentIndex, const tagImageComment& comment)
{
    if (Count() >= kMaxItems || owner < 1 || owner > Count())
        return Count();
    TDrawItem& item = NewItem(TDrawItem::kComment, commentIndex);
    SetRecord(item, comment, -1);
    item.TextRowEnds = KeptTextRows(CommentText(comment));
    item.LineCount = static_cast<int>(item.TextRowEnds.size());
    item.Partner = -owner;
    const int lines = item.LineCount;
    const int number = Count();
    TDrawItem& host = items_[owner - 1];
    host.LinkedComment = number;
    host.LineCount = lines + (host.Partner != 0 ? 2 : 1);
    std::visit(
        [&](auto& record) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(record)>, tagImageComment>)
                record.CommentIndex = commentIndex;
        },
        host.Record);
    return number;
}

int TDrawLines::PairWidth(int discontinuityIndex, int widthIndex)
{
    auto find = [&](int kind, int recordIndex) {
        const auto found = firstItems_.find(RecordKey(kind, recordIndex));
        return found == firstItems_.end() ? 0 : found->second;
    };
    const int discontinuity = find(TDrawItem::kDiscontinuity, discontinuityIndex);
    const int width = find(TDrawItem::kWidth, widthIndex);
    if (discontinuity == 0 || width == 0)
        return -1;
    TDrawItem& item = items_[discontinuity - 1];
    const int previous = item.Partner;
    if (previous > 0) {
        items_[previous - 1].Partner = 0;
        --item.LineCount;
    }
    item.Partner = width;
    items_[width - 1].Partner = -discontinuity;
    ++item.LineCount;
    return previous;
}

std::vector<std::size_t> TDrawLines::CutTextLines(std::string_view text) const
{
    if (canvas_ == nullptr)
        return text.empty() ? std::vector<std::size_t>{} : std::vector<std::size_t>{text.size()};
    return canvas_->TextRows(text, kTextCutWidth);
}

const std::vector<std::size_t>& TDrawLines::KeptTextRows(std::string_view text)
{
    TextRowsCache& cache = *textRowsCache_;
    const TextRowsCache::Font font{canvas_ != nullptr ? canvas_->FontFace() : std::string(),
                                   canvas_ != nullptr ? canvas_->FontHeight() : 0, canvas_ != nullptr};
    if (!(font == cache.font)) {
        cache.rows.clear();
        cache.font = font;
    }
    auto [entry, made] = cache.rows.try_emplace(std::string(text));
    if (made)
        entry->second.ends = CutTextLines(text);
    // Added for the next Draw.
    entry->second.lastDraw = drawCount_ + 1;
    return entry->second.ends;
}

std::vector<std::string_view> TDrawLines::TextRows(const TDrawItem& item) const
{
    std::vector<std::string_view> rows;
    const auto* comment = std::get_if<tagImageComment>(&item.Record);
    if (comment == nullptr)
        return rows;
    const std::string_view text = CommentText(*comment);
    std::size_t start = 0;
    for (const std::size_t end : item.TextRowEnds) {
        rows.push_back(text.substr(start, end - start));
        start = end;
    }
    return rows;
}

int TDrawLines::CountTextLines(std::string_view text) const
{
    return static_cast<int>(CutTextLines(text).size());
}

void TDrawLines::LayoutLabels()
{
    std::vector<TLabelRequest> requests;
    std::vector<int> numbers;
    for (int number = 1; number <= Count(); ++number) {
        const TDrawItem& item = items_[number - 1];
        if (item.Partner >= 0) {
            requests.push_back({item.LabelDepth, item.LineCount});
            numbers.push_back(number);
        }
    }
    const TLabelGeometry geometry{topDepth_, bottomDepth_, pixelsPerMetre_, rowHeight_, rows_, reverse_};
    for (const TLabelPlace& place : ::LayoutLabels(requests, geometry)) {
        TDrawItem& item = items_[numbers[place.Request] - 1];
        item.LabelRow = place.FirstRow;
        // A paired width's value goes in the row under its discontinuity's label.
        if (item.Kind == TDrawItem::kDiscontinuity && item.Partner > 0 && item.Partner <= Count())
            items_[item.Partner - 1].LabelRow = place.FirstRow + 1;
    }
}

TDrawLines::Point TDrawLines::Project(double depth, double angle) const
{
    return {ProjectX(angle), ProjectY(depth)};
}

int TDrawLines::ProjectX(double angle) const
{
    const double a = Signed180(angle);
    return TruncatePixels(mirror_ ? (rightAngle_ - a) * pixelsPerDegree_ : (a - leftAngle_) * pixelsPerDegree_);
}

inline int TDrawLines::ProjectY(double depth) const
{
    return DepthRow(depth, topDepth_, bottomDepth_, pixelsPerMetre_, reverse_);
}

void TDrawLines::MoveTo(int x, int y)
{
    last_ = {x, y};
    if (canvas_ != nullptr)
        canvas_->MoveTo(x + imageLeft_, y + imageTop_);
}

void TDrawLines::LineTo(int x, int y)
{
    const std::int64_t height = viewHeight_;
    const std::int64_t toX = x;
    const std::int64_t toY = y;
    auto crossTop = [&](std::int64_t x0, std::int64_t y0) { return (x0 * toY - toX * y0) / (toY - y0); };
    auto crossBottom = [&](std::int64_t x0, std::int64_t y0) {
        return ((toY - height) * x0 + (height - y0) * toX) / (toY - y0);
    };
    if (last_.y < 0) {
        if (toY < 0) {
            MoveTo(x, y);
            return;
        }
        MoveTo(static_cast<int>(crossTop(last_.x, last_.y)), 0);
    } else if (last_.y > height) {
        if (toY > height) {
            MoveTo(x, y);
            return;
        }
        MoveTo(static_cast<int>(crossBottom(last_.x, last_.y)), static_cast<int>(height));
    }
    std::int64_t endX = toX;
    std::int64_t endY = toY;
    if (toY < 0) {
        endX = crossTop(last_.x, last_.y);
        endY = 0;
    } else if (toY > height) {
        endX = crossBottom(last_.x, last_.y);
        endY = height;
    }
    if (canvas_ != nullptr)
        canvas_->LineTo(static_cast<int>(endX) + imageLeft_, static_cast<int>(endY) + imageTop_);
}

void TDrawLines::DrawSegment(int x1, int y1, int x2, int y2)
{
    if (x1 < 0 && x2 < 0) {
        MoveTo(x2, y2);
        return;
    }
    auto edgeY = [&] {
        const std::int64_t ax = x1, ay = y1, bx = x2, by = y2;
        return static_cast<int>((bx * ay - ax * by) / (bx - ax));
    };
    if (x1 < 0)
        MoveTo(0, edgeY());
    else
        MoveTo(x1, y1);
    if (x2 < 0)
        LineTo(0, edgeY());
    else
        LineTo(x2, y2);
}

void TDrawLines::MoveToPoint(double depth, double angle)
{
    const Point point = Project(depth, angle);
    MoveTo(point.x, point.y);
}

void TDrawLines::LineToPoint(double depth, double angle)
{
    const Point point = Project(depth, angle);
    LineTo(point.x, point.y);
}

void TDrawLines::DrawSegmentAt(double depth1, double angle1, double depth2, double angle2)
{
    const Point from = Project(depth1, angle1);
    const Point to = Project(depth2, angle2);
    DrawSegment(from.x, from.y, to.x, to.y);
}

const TDrawLines::TraceCache& TDrawLines::TraceColumns()
{
    TraceCache& cache = *traceCache_;
    const TraceCache::Geometry geometry{leftAngle_, rightAngle_, pixelsPerDegree_, imageWidth_, mirror_};
    if (cache.geometry == geometry)
        return cache;
    cache.geometry = geometry;
    cache.sines.clear();
    const int width = std::max(imageWidth_, 0);
    cache.angles.resize(static_cast<std::size_t>(width));
    cache.angleSines.resize(static_cast<std::size_t>(width));
    cache.angleCosines.resize(static_cast<std::size_t>(width));
    cache.xs.resize(static_cast<std::size_t>(width));
    const double step = (rightAngle_ - leftAngle_) / imageWidth_;
    for (int i = 0; i < width; ++i) {
        const double angle = i * step + leftAngle_;
        const auto column = static_cast<std::size_t>(i);
        cache.angles[column] = angle;
        cache.angleSines[column] = std::sin(angle * kRadiansPerDegree);
        cache.angleCosines[column] = std::cos(angle * kRadiansPerDegree);
        cache.xs[column] = ProjectX(angle);
    }
    for (int style = 0; style < static_cast<int>(cache.draws.size()); ++style) {
        const std::span<const std::uint8_t> pattern = TracePattern(style);
        std::vector<std::uint8_t>& draws = cache.draws[static_cast<std::size_t>(style)];
        draws.resize(static_cast<std::size_t>(width));
        for (std::size_t i = 0; i < draws.size(); ++i)
            draws[i] = pattern[i % pattern.size()];
    }
    cache.columnStep = cache.xs.size() < 2 ? 1 : cache.xs[1] - cache.xs[0];
    if (cache.columnStep != 1 && cache.columnStep != -1)
        cache.columnStep = 0;
    for (std::size_t i = 1; i < cache.xs.size() && cache.columnStep != 0; ++i)
        if (cache.xs[i] - cache.xs[i - 1] != cache.columnStep)
            cache.columnStep = 0;
    const auto [minX, maxX] = std::minmax_element(cache.xs.begin(), cache.xs.end());
    cache.minX = minX != cache.xs.end() ? *minX : 0;
    cache.maxX = maxX != cache.xs.end() ? *maxX : 0;
    return cache;
}

const std::vector<double>& TDrawLines::TraceSines(double phase)
{
    const TraceCache& cache = TraceColumns();
    TraceCache::Sines& sines = traceCache_->sines[std::bit_cast<std::uint64_t>(phase)];
    sines.lastDraw = drawCount_;
    if (sines.values.size() != cache.angles.size()) {
        // sin(a - p) = sin a cos p - cos a sin p: two products a column instead of a sine, equal
        // to the sine of the difference but for the last bits, and kept within -1..1, which the
        // drawing relies on.
        const double phaseSine = std::sin(phase * kRadiansPerDegree);
        const double phaseCosine = std::cos(phase * kRadiansPerDegree);
        sines.values.resize(cache.angles.size());
        for (std::size_t i = 0; i < cache.angles.size(); ++i)
            sines.values[i] =
                std::clamp(cache.angleSines[i] * phaseCosine - cache.angleCosines[i] * phaseSine, -1.0, 1.0);
    }
    return sines.values;
}

void TDrawLines::DrawTrace(int style, double amplitude, double phase, double depth)
{
    if (amplitude < 0) {
        // A vertical plane: two lines half a turn apart across the whole view.
        DrawSegmentAt(topDepth_, phase, bottomDepth_, phase);
        const double opposite = phase < 180 ? phase + 180 : phase - 180;
        DrawSegmentAt(topDepth_, opposite, bottomDepth_, opposite);
        return;
    }
    const std::span<const std::uint8_t> pattern = TracePattern(style);
    if (canvas_ == nullptr) {
        MoveToPoint(depth + amplitude * std::sin((leftAngle_ - phase) * kRadiansPerDegree), leftAngle_);
        return;
    }
    TraceRun run;
    run.sines = TraceSines(phase).data();
    const TraceCache& cache = *traceCache_;
    // The first column's angle is the left angle: its sine is the start's.
    const bool startKept = !cache.angles.empty() && cache.angles.front() == leftAngle_;
    const double startSine = startKept ? run.sines[0] : std::sin((leftAngle_ - phase) * kRadiansPerDegree);
    MoveToPoint(depth + amplitude * startSine, leftAngle_);
    run.xs = cache.xs.data();
    run.columns = cache.xs.size();
    run.dashes = pattern.data();
    run.dashesEnd = run.dashes + pattern.size();
    run.depth = depth;
    run.amplitude = amplitude;
    run.topDepth = topDepth_;
    run.bottomDepth = bottomDepth_;
    run.origin = reverse_ ? bottomDepth_ : topDepth_;
    run.scale = reverse_ ? -pixelsPerMetre_ : pixelsPerMetre_;
    run.topY = ProjectY(topDepth_);
    run.bottomY = ProjectY(bottomDepth_);
    run.left = imageLeft_;
    run.top = imageTop_;
    run.height = viewHeight_;
    run.reverse = reverse_;
    run.pixelsPerMetre = pixelsPerMetre_;
    const platform::Canvas::StepPen pen(*canvas_);
    const bool boxPlotted =
        pen.Plots(cache.minX + imageLeft_, imageTop_, cache.maxX + imageLeft_, imageTop_ + viewHeight_);
    const std::uint8_t* draws = cache.draws[static_cast<std::size_t>(KnownTraceStyle(style))].data();
    if (boxPlotted && (DrawTraceInside(run, style, draws, cache.columnStep, std::isfinite(phase), last_, pen) ||
                       DrawTraceClamped(run, draws, std::isfinite(phase), last_, pen)))
        return;
    // Unclipped steps start and end in the view's box: when the surface holds the box, they are
    // plotted without looking.
    auto follow = [&]<bool kBoxPlotted>() {
        TraceState state{0, run.dashes, last_.x, last_.y, pen};
        while (true) {
            state = FollowUnclipped<kBoxPlotted>(run, state);
            if (state.column == run.columns)
                break;
            // The column's line, drawn as LineTo clips it (its dash was taken).
            const std::size_t i = state.column++;
            state.pen.Finish();
            last_ = {state.lastX, state.lastY};
            LineTo(run.xs[i], ProjectY(run.depth + run.amplitude * run.sines[i]));
            state.lastX = last_.x;
            state.lastY = last_.y;
            state.pen.Reload();
        }
        state.pen.Finish();
        last_ = {state.lastX, state.lastY};
    };
    if (boxPlotted)
        follow.template operator()<true>();
    else
        follow.template operator()<false>();
}



void TDrawLines::TextAt(int x, int y, std::string_view text)
{
    if (canvas_ == nullptr || text.empty())
        return;
    // Labels of rows far below the view (those beyond the laid-out rows) cannot reach the
    // surface; shaping their text would cost more than all the visible ones.
    if (y + imageTop_ - 2 * rowHeight_ >= canvas_->Extent().height)
        return;
    canvas_->TextOut(x + imageLeft_, y + imageTop_, text);
}

void TDrawLines::DrawTextLines(int number, int firstRow)
{
    if (number < 1 || number > Count())
        return;
    int row = firstRow;
    for (std::string_view piece : TextRows(items_[number - 1]))
        TextAt(imageWidth_ + gap_, row++ * rowHeight_, piece);
}

void TDrawLines::AddLinkButton(int x, int y, int link, int textEnd)
{
    if (buttons_ == nullptr)
        return;
    const std::string name = "NoDE" + std::to_string(y) + "x" + std::to_string(link);
    buttons_->CreateLinkButton(x + imageLeft_ + LinkButtonOffset(textEnd), y + imageTop_, name, link);
}

int TDrawLines::RowTextEnd(const TDrawItem& item, std::string_view text) const
{
    int end = text.empty() ? 0 : LabelTextEnd(canvas_->TextWidth(text), item.Partner < 0);
    const auto* comment = std::get_if<tagImageComment>(&item.Record);
    // Comments of these types start their own text in the label's row.
    if (comment != nullptr && comment->CommentType >= 0 && comment->CommentType <= 2) {
        const std::vector<std::string_view> pieces = TextRows(item);
        if (!pieces.empty())
            end = std::max(end, canvas_->TextWidth(pieces.front()));
    }
    return end;
}

void TDrawLines::ApplyPen(const TDrawItem& item)
{
    canvas_->SetPenColor(FromColorRef(item.PenColor));
    canvas_->SetPenWidth(item.PenWidth);
    canvas_->SetPenStyle(CanvasPenStyle(item.PenStyle));
}

void TDrawLines::Draw()
{
    if (canvas_ == nullptr)
        return;
    ++drawCount_;
    LayoutLabels();
    canvas_->SetTextColor(textColor_);
    canvas_->SetBrushColor(platform::colors::Silver);
    canvas_->SetBrushStyle(platform::BrushStyle::Clear);
    canvas_->SetTextAlign({platform::HorizontalAlign::Left, platform::VerticalAlign::Top});
    for (int number = 1; number <= Count(); ++number)
        DrawItem(number);
    makeButtons_ = false;
    std::erase_if(traceCache_->sines, [&](const auto& entry) { return entry.second.lastDraw != drawCount_; });
    std::erase_if(textRowsCache_->rows, [&](const auto& entry) { return entry.second.lastDraw != drawCount_; });
    canvas_->SetPenColor(platform::colors::Black);
    canvas_->SetPenWidth(1);
    canvas_->SetPenStyle(platform::PenStyle::Solid);
}

void TDrawLines::DrawItem(int number)
{
    const TDrawItem& item = items_[number - 1];
    // An attached comment is drawn through its owner, under the owner's label.
    if (item.Kind == TDrawItem::kComment && item.Partner < 0)
        return;
    ApplyPen(item);
    const int labelX = imageWidth_ + gap_;
    const int y = RowBottom(item);
    if (item.Partner >= 0) {
        const Point anchor = Project(item.LabelDepth, item.LabelAngle);
        DrawSegment(anchor.x, anchor.y, labelX, y - 2);
        if (item.Kind != TDrawItem::kComment) {
            // The line under the label starts where the leader ends, also when the leader was
            // clipped.
            canvas_->SetPenStyle(platform::PenStyle::Solid);
            MoveTo(labelX, y - 2);
            LineTo(imageWidth_ + labelWidth_, y - 2);
        }
    }
    std::string text;
    if (const auto* record = std::get_if<tagImageDiscontinuity>(&item.Record)) {
        text = DiscontinuityLabel(*record, notation_);
        if (showTraces_)
            DrawTrace(item.PenStyle, record->Amplitude, record->Phase, record->RecDepth);
    } else if (const auto* width = std::get_if<tagImageWidth>(&item.Record)) {
        if (showTraces_)
            DrawSegmentAt(width->RecDepth1, width->Angle1, width->RecDepth2, width->Angle2);
        text = WidthLabel(*width, widthDecimals_);
    } else {
        DrawCommentMark(item, number, text);
    }
    if (makeButtons_ && item.Link >= 0)
        AddLinkButton(labelX, y - rowHeight_, item.Link, RowTextEnd(item, text));
    if (item.Partner >= 0) {
        TextAt(labelX + kLabelIndent, y - rowHeight_, text);
        if (item.LinkedComment != 0)
            DrawTextLines(item.LinkedComment, item.LabelRow + (item.Partner > 0 ? 2 : 1));
    } else {
        TextAt(labelX + kPairedLabelIndent, y - rowHeight_ - 1, text);
    }
}

void TDrawLines::DrawCommentMark(const TDrawItem& item, int number, std::string& text)
{
    const auto& comment = std::get<tagImageComment>(item.Record);
    const int y1 = Project(comment.RecDepth1, 0).y;
    const int w = imageWidth_;
    switch (comment.CommentType) {
    case 0: DrawTextLines(number, item.LabelRow); break;
    case 1:
        DrawTextLines(number, item.LabelRow);
        if (showTraces_) {
            const int x = w - gap_ / 2;
            MoveTo(x, y1);
            LineTo(x, Project(comment.RecDepth2, 0).y);
        }
        break;
    case 2:
        DrawTextLines(number, item.LabelRow);
        if (showTraces_)
            DrawSegment(0, y1, w + gap_, y1);
        break;
    case 3:
        DrawTextLines(number, item.LabelRow + 1);
        if (showTraces_)
            DrawSegment(0, y1, w + gap_, y1);
        DrawSegment(w - 2, y1 - 5, w - 12, y1 - 5);
        LineTo(w - 7, y1);
        LineTo(w - 2, y1 - 5);
        MoveTo(w - 2, y1 + 2);
        LineTo(w - 12, y1 + 2);
        MoveTo(w - 4, y1 + 4);
        LineTo(w - 10, y1 + 4);
        text = MarkerLabel(comment);
        break;
    default: break;
    }
}
