#include "viewer/imaging/CylinderView.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include "viewer/imaging/DIBitmap.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951;

// The midpoint ellipse walk over one quadrant, from (0, B) to (A, 0); emit(x, y) per point.
template <typename Emit>
void WalkEllipse(int axisA, int axisB, Emit emit)
{
    const std::int64_t a2 = std::int64_t{axisA} * axisA;
    const std::int64_t b2 = std::int64_t{axisB} * axisB;
    std::int64_t x = 0, y = axisB;
    std::int64_t p = b2 - a2 * axisB + a2 / 4;
    std::int64_t px = 0, py = 2 * a2 * axisB;
    while (px < py) {
        emit(static_cast<int>(x), static_cast<int>(y));
        if (p > 0) {
            --y;
            py -= 2 * a2;
            p -= py;
        }
        ++x;
        px += 2 * b2;
        p += b2 + px;
    }
    p += (3 * (a2 - b2) / 2 - (px + py)) / 2;
    while (y >= 0) {
        emit(static_cast<int>(x), static_cast<int>(y));
        if (p < 0) {
            ++x;
            px += 2 * b2;
            p += px;
        }
        --y;
        py -= 2 * a2;
        p += a2 - py;
    }
}

// One outline point's paint of its column: the target rows it covers from its first view row,
// narrowed to the rows that no later point of the same column overpaints.
struct ColumnPaint {
    int column;
    int point;
    int firstRow;
    int visibleBegin;
    int visibleEnd;
};

// Removes from [begin, end) the rows that a later paint of the same column covers. Every paint
// spans the same number of rows, so an overlap always cuts a prefix or a suffix.
void TrimByLaterPaint(ColumnPaint& earlier, const ColumnPaint& later, int viewHeight)
{
    const int laterBegin = later.firstRow, laterEnd = later.firstRow + viewHeight;
    if (laterEnd <= earlier.visibleBegin || laterBegin >= earlier.visibleEnd)
        return;
    if (laterBegin <= earlier.visibleBegin)
        earlier.visibleBegin = std::min(earlier.visibleEnd, laterEnd);
    else
        earlier.visibleEnd = laterBegin;
}

// Copies a run of adjacent target pixels into `Rows` target rows at once: pixel i of row j
// comes from `bits` + rowOffsets[j] + offset(i) and goes to targets[j] + i pixels. Three-byte
// pixels move as 4-byte words that start one byte early, in the source (a bitmap's rows follow
// its information header, so that byte always exists) and in the target; going from the run's
// end to its start, the stray first byte of each word lands on the pixel before, which is
// written next. The run's first pixel is written as its three bytes.
template <int PixelBytes, int Rows, typename Offset>
void CopyRun(const std::array<std::uint8_t*, Rows>& targets, const std::uint8_t* bits,
             const std::array<std::ptrdiff_t, Rows>& rowOffsets, int count, Offset offset)
{
    if constexpr (PixelBytes == 3) {
        const std::uint8_t* early = bits - 1;
        for (int i = count - 1; i >= 1; --i) {
            const std::ptrdiff_t from = offset(i);
            for (int j = 0; j < Rows; ++j)
                std::memcpy(targets[j] + (3 * i - 1), early + (rowOffsets[j] + from), 4);
        }
        for (int j = 0; j < Rows; ++j)
            std::memcpy(targets[j], bits + (rowOffsets[j] + offset(0)), 3);
    } else {
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < Rows; ++j)
                targets[j][i] = bits[rowOffsets[j] + offset(i)];
    }
}

// Paints a planned drawing band by band. With one strip row a view row, the rows of a band
// differ only by whole strip rows, so each run is copied into two rows at once.
template <int PixelBytes, typename Plan>
void PaintPlan(const Plan& plan, const RDIBitmap& strip, RDIBitmap& target)
{
    constexpr int kRowsAtOnce = 2;
    const std::uint8_t* bits = strip.Bits();
    const std::ptrdiff_t stride = strip.BytesPerLine();
    const std::ptrdiff_t lastStripRow = strip.Height() - 1;
    const std::int32_t* sources = plan.entrySource.data();
    const std::int32_t* firstRows = plan.entryFirstRow.data();
    const std::int32_t* rowStarts = plan.rowStarts.data();
    const auto paintRows = [&]<int Rows>(const auto& band, int row) {
        for (std::size_t r = band.firstRun; r < band.endRun; ++r) {
            const auto& run = plan.runs[r];
            const std::int32_t* from = sources + run.firstEntry;
            std::array<std::uint8_t*, Rows> targetRows;
            for (int j = 0; j < Rows; ++j)
                targetRows[j] = target.ScanLine(row + j) + PixelBytes * run.firstColumn;
            if (plan.oneToOne) {
                // Offsets count from the strip row that each target row's view row 0 would show.
                std::array<std::ptrdiff_t, Rows> stripRows;
                for (int j = 0; j < Rows; ++j)
                    stripRows[j] = (lastStripRow - row - j) * stride;
                CopyRun<PixelBytes, Rows>(targetRows, bits, stripRows, run.count,
                                          [&](int i) { return std::ptrdiff_t{from[i]}; });
            } else {
                const std::int32_t* runFirstRows = firstRows + run.firstEntry;
                CopyRun<PixelBytes, 1>({targetRows[0]}, bits, {0}, run.count, [&](int i) {
                    return std::ptrdiff_t{rowStarts[row - runFirstRows[i]]} + from[i];
                });
            }
        }
    };
    for (const auto& band : plan.bands) {
        int row = band.beginRow;
        if (plan.oneToOne)
            for (; row + kRowsAtOnce <= band.endRow; row += kRowsAtOnce)
                paintRows.template operator()<kRowsAtOnce>(band, row);
        for (; row < band.endRow; ++row)
            paintRows.template operator()<1>(band, row);
    }
}

using StretchedOutput = RCylinderView::StretchedOutput;

std::uint32_t* OutputRow(const StretchedOutput& output, std::size_t row)
{
    return reinterpret_cast<std::uint32_t*>(output.Bits + static_cast<std::ptrdiff_t>(row) * output.Stride);
}

void FillOutput(const StretchedOutput& output)
{
    for (std::size_t i = 0; i < output.TargetRows.size(); ++i)
        std::fill_n(OutputRow(output, i), output.TargetColumns.size(), output.Background);
}

// A 24-bit pixel as 0xffRRGGBB, read as the 4-byte word that ends with it (see CopyRun).
std::uint32_t PixelEndingAt(const std::uint8_t* word)
{
    static_assert(std::endian::native == std::endian::little);
    std::uint32_t value;
    std::memcpy(&value, word, 4);
    return 0xff000000u | (value >> 8);
}

// Each output pixel is looked up in the plan and read from the strip: the band of its target
// row, the run of its target column, the strip pixel of that run's entry. An output row that
// shows the same target row as the one before is copied.
template <typename Plan>
void PaintStretched(const Plan& plan, const RDIBitmap& strip, const StretchedOutput& output)
{
    const std::uint8_t* early = strip.Bits() - 1;
    const std::ptrdiff_t stride = strip.BytesPerLine();
    const std::ptrdiff_t lastStripRow = strip.Height() - 1;
    const std::int32_t* sources = plan.entrySource.data();
    const std::int32_t* firstRows = plan.entryFirstRow.data();
    const std::int32_t* rowStarts = plan.rowStarts.data();
    const std::span<const int> columns = output.TargetColumns;
    const std::size_t width = columns.size();
    // The first output column at or after each target column, so a run's output columns are
    // known without a comparison per pixel.
    const int targetWidth = plan.layout->targetWidth;
    std::vector<std::size_t> firstOutput(static_cast<std::size_t>(targetWidth) + 1);
    for (std::size_t column = 0, j = 0; column < firstOutput.size(); ++column) {
        while (j < width && columns[j] < static_cast<int>(column))
            ++j;
        firstOutput[column] = j;
    }
    const std::uint32_t background = output.Background;
    const std::uint32_t* previous = nullptr;
    int previousRow = 0;
    for (std::size_t i = 0; i < output.TargetRows.size(); ++i) {
        std::uint32_t* out = OutputRow(output, i);
        const int row = output.TargetRows[i];
        if (previous != nullptr && row == previousRow) {
            std::memcpy(out, previous, width * sizeof(std::uint32_t));
            continue;
        }
        std::size_t j = 0;
        const auto after = std::upper_bound(plan.bands.begin(), plan.bands.end(), row,
                                            [](int r, const auto& band) { return r < band.beginRow; });
        if (after != plan.bands.begin() && row < std::prev(after)->endRow) {
            const auto& band = *std::prev(after);
            // Offsets are summed before they touch the pointer (see PaintPlan).
            const std::ptrdiff_t oneToOneRow = (lastStripRow - row) * stride;
            for (std::size_t r = band.firstRun; r < band.endRun; ++r) {
                const auto& run = plan.runs[r];
                const std::size_t runFrom = firstOutput[static_cast<std::size_t>(run.firstColumn)];
                const std::size_t runTo = firstOutput[static_cast<std::size_t>(run.firstColumn + run.count)];
                for (; j < runFrom; ++j)
                    out[j] = background;
                // The entry of target column c is c + shift.
                const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(run.firstEntry) - run.firstColumn;
                if (plan.oneToOne) {
                    for (; j < runTo; ++j)
                        out[j] = PixelEndingAt(early + (oneToOneRow + sources[shift + columns[j]]));
                } else {
                    for (; j < runTo; ++j) {
                        const std::ptrdiff_t entry = shift + columns[j];
                        out[j] = PixelEndingAt(early + (std::ptrdiff_t{rowStarts[row - firstRows[entry]]} +
                                                        sources[entry]));
                    }
                }
            }
        }
        for (; j < width; ++j)
            out[j] = background;
        previous = out;
        previousRow = row;
    }
}

}  // namespace

// What Draw keeps between paints. The layout says which target pixels each band of rows paints
// and from which outline point; the sources say where in the strip each of those pixels lies.
struct RCylinderView::DrawPlan {
    struct LayoutKey {
        bool inside;
        int targetWidth, targetHeight;
        bool operator==(const LayoutKey&) const = default;
    };
    struct SourceKey {
        int rotation, pixelLine, expandMode, pixelBytes, stripWidth, stripHeight, stripStride;
        bool operator==(const SourceKey&) const = default;
    };
    // Adjacent target pixels of a band's rows, painted from entries firstEntry on.
    struct Run {
        int firstColumn, count;
        std::size_t firstEntry;
    };
    // Rows in which every column keeps the same paint (or none), with their runs.
    struct Band {
        int beginRow, endRow;
        std::size_t firstRun, endRun;
    };

    std::optional<LayoutKey> layout;
    std::vector<ColumnPaint> paints;
    std::vector<Band> bands;
    std::vector<Run> runs;
    std::vector<std::int32_t> entryPaint;     // the paint of each entry
    std::vector<std::int32_t> entryFirstRow;  // the target row of that paint's first view row

    std::optional<SourceKey> sources;
    // With one strip row a view row, an entry's pixel in target row r lies at
    // (last strip row - r) x stride + entrySource from the strip's bits; otherwise at
    // rowStarts[r - first row] + entrySource, entrySource being the strip column's byte.
    bool oneToOne = false;
    std::vector<std::int32_t> rowStarts;
    std::vector<std::int32_t> entrySource;
};

RCylinderView::RCylinderView() = default;
RCylinderView::~RCylinderView() = default;
RCylinderView::RCylinderView(RCylinderView&&) noexcept = default;
RCylinderView& RCylinderView::operator=(RCylinderView&&) noexcept = default;

void RCylinderView::GetEllipseAxes(int size, int& axisA, int& axisB)
{
    const int s = size > 0 ? static_cast<int>(size * 0.33611111111111114) : 0;
    axisA = s / 2;
    axisB = axisA * 26 / 60;
}

int RCylinderView::CountEllipsePoints(int axisA, int axisB)
{
    int count = 0;
    WalkEllipse(axisA, axisB, [&count](int, int) { ++count; });
    return count;
}

void RCylinderView::GetExtent(int viewWidth, int viewHeight, bool flat, int& width, int& height)
{
    int axisA, axisB;
    GetEllipseAxes(viewWidth, axisA, axisB);
    width = 2 * axisA + 1;
    height = flat ? viewHeight : viewHeight + axisB;
}

void RCylinderView::SetSize(int viewWidth, int viewHeight)
{
    ViewWidth_ = viewWidth;
    ViewHeight_ = viewHeight;
    GetEllipseAxes(viewWidth, AxisA_, AxisB_);
    PointCount_ = CountEllipsePoints(AxisA_, AxisB_);
    MakeEllipse();
    Plan.reset();
}

void RCylinderView::Reset()
{
    *this = RCylinderView();
}

void RCylinderView::MakeEllipse()
{
    const int k = PointCount_;
    const std::size_t entries = static_cast<std::size_t>(4 * k + 1);
    PointsX.assign(entries, 0);
    PointsY.assign(entries, 0);
    const auto put = [this](int index, int x, int y) {
        PointsX[static_cast<std::size_t>(index)] = x;
        PointsY[static_cast<std::size_t>(index)] = y;
    };
    int n = 0;
    WalkEllipse(AxisA_, AxisB_, [&](int x, int y) {
        put(k - n, x, -y);
        put(k + n, -x, -y);
        put(3 * k - n, -x, y);
        put(3 * k + n, x, y);
        ++n;
    });
    put(0, AxisA_, 0);
    put(k, 0, -AxisB_);
    put(2 * k, -AxisA_, 0);
    put(3 * k, 0, AxisB_);
    put(4 * k, AxisA_, 0);
}

double RCylinderView::PointAngle(int x, int y, int rotation, int expandMode) const
{
    const double ratio = AxisA_ > 0 ? std::min(1.0, std::abs(x) / static_cast<double>(AxisA_)) : 1.0;
    double c = std::acos(ratio) * kDegreesPerRadian;
    if (x < 0 && y < 0)
        c = 180 - c;
    else if (x < 0)
        c = 180 + c;
    else if (y > 0)
        c = 360 - c;
    if (expandMode != 0)
        return c >= 180 ? c - 180 : 180 - c;
    double e = c + 270;
    if (e > 360)
        e -= 360;
    e -= rotation;
    if (e < 0)
        e += 360;
    return e;
}

bool RCylinderView::PreparePlan(const RDIBitmap& strip, int targetBitsPerPixel, int targetWidth, int targetHeight,
                                bool inside, int rotation, int pixelLine, int expandMode)
{
    if (rotation < 0 || rotation > 360 || strip.BitsPerPixel() != targetBitsPerPixel || !strip.HasPixels() ||
        ViewHeight_ <= 0 || AxisA_ <= 0 || PointCount_ == 0)
        return false;
    RowsPerViewRow_ = static_cast<double>(strip.Height()) / ViewHeight_;
    if (!Plan)
        Plan = std::make_unique<DrawPlan>();
    const DrawPlan::LayoutKey layout{inside, targetWidth, targetHeight};
    if (Plan->layout != layout)
        PlanLayout(inside, targetWidth, targetHeight);
    const int pixelBytes = strip.BitsPerPixel() / 8;
    const DrawPlan::SourceKey sources{rotation,     pixelLine,      expandMode,           pixelBytes,
                                      strip.Width(), strip.Height(), strip.BytesPerLine()};
    if (Plan->sources != sources) {
        PlanSources(strip, rotation, pixelLine, expandMode);
        Plan->sources = sources;
    }
    return true;
}

void RCylinderView::Draw(const RDIBitmap& strip, RDIBitmap& target, bool inside, int rotation, int pixelLine,
                         int expandMode)
{
    if (!PreparePlan(strip, target.BitsPerPixel(), target.Width(), target.Height(), inside, rotation, pixelLine,
                     expandMode))
        return;
    if (strip.BitsPerPixel() == 24)
        PaintPlan<3>(*Plan, strip, target);
    else
        PaintPlan<1>(*Plan, strip, target);
}

bool RCylinderView::DrawStretched(const RDIBitmap& strip, int targetWidth, int targetHeight, bool inside,
                                  int rotation, int pixelLine, int expandMode, const StretchedOutput& output)
{
    if (strip.BitsPerPixel() != 24)
        return false;
    if (PreparePlan(strip, 24, targetWidth, targetHeight, inside, rotation, pixelLine, expandMode))
        PaintStretched(*Plan, strip, output);
    else
        FillOutput(output);
    return true;
}

void RCylinderView::PlanLayout(bool inside, int targetWidth, int targetHeight)
{
    DrawPlan& plan = *Plan;
    plan = DrawPlan();
    const int k = PointCount_;
    const int startRow = inside ? AxisB_ : 0;
    const int firstPoint = inside ? 2 * k : 0;
    std::vector<ColumnPaint>& paints = plan.paints;
    std::vector<std::vector<std::size_t>> paintsOfColumn(static_cast<std::size_t>(targetWidth));
    for (int i = firstPoint; i < firstPoint + 2 * k; ++i) {
        const int column = targetWidth / 2 + PointX(i);
        if (column < 0 || column >= targetWidth)
            continue;
        const int firstRow = startRow - PointY(i);
        paints.push_back({column, i, firstRow, std::max(firstRow, 0), std::min(firstRow + ViewHeight_, targetHeight)});
        paintsOfColumn[static_cast<std::size_t>(column)].push_back(paints.size() - 1);
    }
    for (const auto& column : paintsOfColumn)
        for (std::size_t a = 0; a < column.size(); ++a)
            for (std::size_t b = a + 1; b < column.size(); ++b)
                TrimByLaterPaint(paints[column[a]], paints[column[b]], ViewHeight_);
    std::erase_if(paints, [](const ColumnPaint& paint) { return paint.visibleBegin >= paint.visibleEnd; });

    // After trimming each target pixel belongs to at most one paint. A sweep down the rows
    // splits them into bands at every paint's first and last visible row.
    std::vector<int> boundaries = {0, targetHeight};
    std::vector<std::int32_t> byBegin, byEnd;
    for (std::size_t p = 0; p < paints.size(); ++p) {
        boundaries.push_back(paints[p].visibleBegin);
        boundaries.push_back(paints[p].visibleEnd);
        byBegin.push_back(static_cast<std::int32_t>(p));
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
    byEnd = byBegin;
    std::sort(byBegin.begin(), byBegin.end(),
              [&](std::int32_t a, std::int32_t b) { return paints[a].visibleBegin < paints[b].visibleBegin; });
    std::sort(byEnd.begin(), byEnd.end(),
              [&](std::int32_t a, std::int32_t b) { return paints[a].visibleEnd < paints[b].visibleEnd; });
    auto nextBegin = byBegin.begin(), nextEnd = byEnd.begin();

    std::vector<std::int32_t> owner(static_cast<std::size_t>(targetWidth), -1);
    for (std::size_t b = 0; b + 1 < boundaries.size(); ++b) {
        const int begin = boundaries[b], end = boundaries[b + 1];
        for (; nextEnd != byEnd.end() && paints[*nextEnd].visibleEnd <= begin; ++nextEnd)
            if (auto& slot = owner[static_cast<std::size_t>(paints[*nextEnd].column)]; slot == *nextEnd)
                slot = -1;
        for (; nextBegin != byBegin.end() && paints[*nextBegin].visibleBegin <= begin; ++nextBegin)
            owner[static_cast<std::size_t>(paints[*nextBegin].column)] = *nextBegin;

        const std::size_t firstRun = plan.runs.size();
        for (int column = 0; column < targetWidth; ++column) {
            const std::int32_t paint = owner[static_cast<std::size_t>(column)];
            if (paint < 0)
                continue;
            if (plan.runs.size() == firstRun ||
                plan.runs.back().firstColumn + plan.runs.back().count != column)
                plan.runs.push_back({column, 0, plan.entryPaint.size()});
            ++plan.runs.back().count;
            plan.entryPaint.push_back(paint);
            plan.entryFirstRow.push_back(paints[static_cast<std::size_t>(paint)].firstRow);
        }
        if (plan.runs.size() > firstRun)
            plan.bands.push_back({begin, end, firstRun, plan.runs.size()});
    }
    plan.layout = DrawPlan::LayoutKey{inside, targetWidth, targetHeight};
}

void RCylinderView::PlanSources(const RDIBitmap& strip, int rotation, int pixelLine, int expandMode)
{
    DrawPlan& plan = *Plan;
    const int pixelBytes = strip.BitsPerPixel() / 8;
    const int stripWidth = strip.Width();
    const std::int64_t stride = strip.BytesPerLine();
    const int lastStripRow = strip.Height() - 1;

    // View row v shows strip row (v x step) >> 10, a 10-bit fixed-point stretch.
    const std::int64_t step = static_cast<std::int64_t>(RowsPerViewRow_ * 1024);
    // One-to-one offsets reach past the strip's first row by the outline's depth; they must
    // still fit 32 bits.
    plan.oneToOne = step == 1024 && (std::int64_t{AxisB_} + 1) * stride <= INT32_MAX;
    plan.rowStarts.resize(static_cast<std::size_t>(ViewHeight_));
    for (int v = 0; v < ViewHeight_; ++v) {
        const std::int64_t stripRow = std::min<std::int64_t>((v * step) >> 10, lastStripRow);
        plan.rowStarts[static_cast<std::size_t>(v)] = static_cast<std::int32_t>((lastStripRow - stripRow) * stride);
    }

    const double pixelsPerDegree = pixelLine / 360.0 * (expandMode != 0 ? 2 : 1);
    std::vector<std::int64_t> columnByte(plan.paints.size());
    for (std::size_t p = 0; p < plan.paints.size(); ++p) {
        const int point = plan.paints[p].point;
        const double angleColumn = PointAngle(PointX(point), PointY(point), rotation, expandMode) * pixelsPerDegree;
        const int stripColumn = angleColumn >= 0 ? static_cast<int>(std::min<double>(angleColumn, stripWidth - 1)) : 0;
        columnByte[p] = std::int64_t{stripColumn} * pixelBytes;
    }
    plan.entrySource.resize(plan.entryPaint.size());
    for (std::size_t e = 0; e < plan.entryPaint.size(); ++e) {
        const std::int64_t column = columnByte[static_cast<std::size_t>(plan.entryPaint[e])];
        plan.entrySource[e] = static_cast<std::int32_t>(plan.oneToOne ? plan.entryFirstRow[e] * stride + column : column);
    }
}
