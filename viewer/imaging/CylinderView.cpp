#include "viewer/imaging/CylinderView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// One outline point ready to paint: where its column lies in both bitmaps, the target row of
// its first view row, and the target rows that no later point of the same column overpaints.
struct ColumnPaint {
    int targetByte;
    int stripByte;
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

// The pixels of one target row taken from strip rows: pixel i comes from the strip byte
// `stripBytes[i]` of the strip row that starts `rowStarts[-firstRows[i]]` bytes after `bits`.
// When each view row is one strip row, that is `rowOffset + keys[i]` bytes after `bits`.
struct RowGather {
    const std::uint8_t* bits;
    const std::int32_t* rowStarts;
    const std::int32_t* firstRows;
    const std::int32_t* stripBytes;
    const std::int64_t* keys;  // null unless one view row is one strip row
    std::int64_t rowOffset;
};

// A run of adjacent target pixels, 4 bytes a pixel where the next pixel is painted after it.
template <int PixelBytes>
void GatherRun(const RowGather& from, std::uint8_t* to, int count, bool runsOn)
{
    const std::size_t bytes = runsOn ? 4 : PixelBytes;
    if (from.keys != nullptr) {
        for (int i = 0; i < count; ++i)
            std::memcpy(to + PixelBytes * i, from.bits + (from.rowOffset + from.keys[i]), bytes);
        return;
    }
    for (int i = 0; i < count; ++i)
        std::memcpy(to + PixelBytes * i, from.bits + from.rowStarts[-from.firstRows[i]] + from.stripBytes[i], bytes);
}

// Paints row by row. After trimming, each target pixel belongs to at most one paint; the rows
// split into bands in which every column keeps the same paint (or none). Within a band the
// painted columns form runs of adjacent columns, gathered along lists made once for the band.
template <int PixelBytes>
void PaintBands(const std::vector<ColumnPaint>& paints, const RDIBitmap& strip, std::int64_t step, int viewHeight,
                RDIBitmap& target)
{
    // Where each view row's strip row starts, from the strip's first byte.
    const std::int64_t stride = strip.BytesPerLine();
    const int lastStripRow = strip.Height() - 1;
    std::vector<std::int32_t> rowStarts(static_cast<std::size_t>(viewHeight));
    for (int v = 0; v < viewHeight; ++v) {
        const std::int64_t stripRow = std::min<std::int64_t>((v * step) >> 10, lastStripRow);
        rowStarts[static_cast<std::size_t>(v)] = static_cast<std::int32_t>((lastStripRow - stripRow) * stride);
    }
    const int width = target.Width(), height = target.Height();
    std::vector<int> boundaries = {0, height};
    for (const ColumnPaint& paint : paints) {
        boundaries.push_back(paint.visibleBegin);
        boundaries.push_back(paint.visibleEnd);
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());

    // Paints in the order they start and in the order they end, for a sweep down the rows.
    std::vector<const ColumnPaint*> byBegin, byEnd;
    for (const ColumnPaint& paint : paints)
        byBegin.push_back(&paint);
    byEnd = byBegin;
    std::sort(byBegin.begin(), byBegin.end(), [](auto a, auto b) { return a->visibleBegin < b->visibleBegin; });
    std::sort(byEnd.begin(), byEnd.end(), [](auto a, auto b) { return a->visibleEnd < b->visibleEnd; });
    auto nextBegin = byBegin.begin(), nextEnd = byEnd.begin();

    struct Run {
        int firstColumn, count;
        std::size_t firstEntry;
    };
    std::vector<const ColumnPaint*> owner(static_cast<std::size_t>(width));
    std::vector<std::int32_t> firstRows, stripBytes;
    std::vector<std::int64_t> keys;
    const bool oneToOne = step == 1024;
    std::vector<Run> runs;
    const int lastStripByte = (strip.Width() - 1) * PixelBytes;
    for (std::size_t band = 0; band + 1 < boundaries.size(); ++band) {
        const int begin = boundaries[band], end = boundaries[band + 1];
        for (; nextEnd != byEnd.end() && (*nextEnd)->visibleEnd <= begin; ++nextEnd)
            if (auto& slot = owner[static_cast<std::size_t>((*nextEnd)->targetByte / PixelBytes)]; slot == *nextEnd)
                slot = nullptr;
        for (; nextBegin != byBegin.end() && (*nextBegin)->visibleBegin <= begin; ++nextBegin)
            owner[static_cast<std::size_t>((*nextBegin)->targetByte / PixelBytes)] = *nextBegin;

        // Runs of adjacent painted columns; a run's last pixel, and a pixel from the strip's
        // last column (a 4-byte read would leave the strip), start a run of their own.
        firstRows.clear();
        stripBytes.clear();
        keys.clear();
        runs.clear();
        for (int column = 0; column < width; ++column) {
            const ColumnPaint* paint = owner[static_cast<std::size_t>(column)];
            if (paint == nullptr)
                continue;
            const bool joins = !runs.empty() && runs.back().firstColumn + runs.back().count == column &&
                               stripBytes.back() != lastStripByte;
            if (!joins)
                runs.push_back({column, 0, firstRows.size()});
            ++runs.back().count;
            firstRows.push_back(paint->firstRow);
            stripBytes.push_back(paint->stripByte);
            if (oneToOne)
                keys.push_back(paint->stripByte + paint->firstRow * stride);
        }
        for (int row = begin; row < end; ++row) {
            std::uint8_t* targetRow = target.ScanLine(row);
            const std::int32_t* starts = rowStarts.data() + row;
            const std::int64_t rowOffset = (std::int64_t{lastStripRow} - row) * stride;
            const auto gatherFrom = [&](std::size_t entry) {
                return RowGather{strip.Bits(), starts, firstRows.data() + entry, stripBytes.data() + entry,
                                 oneToOne ? keys.data() + entry : nullptr, rowOffset};
            };
            // Each run but its last pixel first, 4 bytes a pixel; then the last pixels whole.
            for (const Run& run : runs) {
                GatherRun<PixelBytes>(gatherFrom(run.firstEntry), targetRow + PixelBytes * run.firstColumn,
                                      run.count - 1, PixelBytes == 3);
            }
            for (const Run& run : runs) {
                const std::size_t last = run.firstEntry + static_cast<std::size_t>(run.count - 1);
                GatherRun<PixelBytes>(gatherFrom(last), targetRow + PixelBytes * (run.firstColumn + run.count - 1), 1,
                                      false);
            }
        }
    }
}

}  // namespace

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

void RCylinderView::Draw(const RDIBitmap& strip, RDIBitmap& target, bool inside, int rotation, int pixelLine,
                         int expandMode)
{
    if (rotation < 0 || rotation > 360 || strip.BitsPerPixel() != target.BitsPerPixel() || !strip.HasPixels() ||
        ViewHeight_ <= 0 || AxisA_ <= 0 || PointCount_ == 0)
        return;
    const int k = PointCount_;
    const int stripHeight = strip.Height(), stripWidth = strip.Width();
    const int targetHeight = target.Height(), targetWidth = target.Width();
    const int pixelBytes = strip.BitsPerPixel() / 8;

    RowsPerViewRow_ = static_cast<double>(stripHeight) / ViewHeight_;
    const double pixelsPerDegree = pixelLine / 360.0 * (expandMode != 0 ? 2 : 1);
    const std::int64_t step = static_cast<std::int64_t>(RowsPerViewRow_ * 1024);
    const int startRow = inside ? AxisB_ : 0;
    const int firstPoint = inside ? 2 * k : 0;
    std::vector<ColumnPaint> paints;
    std::vector<std::vector<std::size_t>> paintsOfColumn(static_cast<std::size_t>(targetWidth));
    for (int i = firstPoint; i < firstPoint + 2 * k; ++i) {
        const int column = targetWidth / 2 + PointX(i);
        if (column < 0 || column >= targetWidth)
            continue;
        const double angleColumn = PointAngle(PointX(i), PointY(i), rotation, expandMode) * pixelsPerDegree;
        const int stripColumn = angleColumn >= 0 ? static_cast<int>(std::min<double>(angleColumn, stripWidth - 1)) : 0;
        const int firstRow = startRow - PointY(i);
        paints.push_back({column * pixelBytes, stripColumn * pixelBytes, firstRow, std::max(firstRow, 0),
                          std::min(firstRow + ViewHeight_, targetHeight)});
        paintsOfColumn[static_cast<std::size_t>(column)].push_back(paints.size() - 1);
    }
    for (const auto& column : paintsOfColumn)
        for (std::size_t a = 0; a < column.size(); ++a)
            for (std::size_t b = a + 1; b < column.size(); ++b)
                TrimByLaterPaint(paints[column[a]], paints[column[b]], ViewHeight_);
    std::erase_if(paints, [](const ColumnPaint& paint) { return paint.visibleBegin >= paint.visibleEnd; });
    if (pixelBytes == 3)
        PaintBands<3>(paints, strip, step, ViewHeight_, target);
    else
        PaintBands<1>(paints, strip, step, ViewHeight_, target);
}
