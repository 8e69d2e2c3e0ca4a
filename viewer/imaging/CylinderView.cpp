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

// Paints row by row. After trimming, each target pixel belongs to at most one paint; the rows
// split into bands in which every column keeps the same paint (or none), and within a band a
// row is a gather along a list made once for the band, in column order.
template <int PixelBytes>
void PaintBands(const std::vector<ColumnPaint>& paints, const std::vector<const std::uint8_t*>& stripRows,
                int stripWidth, RDIBitmap& target)
{
    struct Entry {
        int targetByte;
        int stripByte;
        int firstRow;
    };
    const int width = target.Width(), height = target.Height();
    std::vector<int> boundaries = {0, height};
    for (const ColumnPaint& paint : paints) {
        boundaries.push_back(paint.visibleBegin);
        boundaries.push_back(paint.visibleEnd);
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());

    std::vector<const ColumnPaint*> owner(static_cast<std::size_t>(width));
    // Pixels copied with 4 bytes (run into the next painted pixel) go first, in column order;
    // the others after them, so that each of them ends up whole.
    std::vector<Entry> wide, narrow;
    const int lastStripByte = (stripWidth - 1) * PixelBytes;
    for (std::size_t band = 0; band + 1 < boundaries.size(); ++band) {
        const int begin = boundaries[band], end = boundaries[band + 1];
        std::fill(owner.begin(), owner.end(), nullptr);
        for (const ColumnPaint& paint : paints)
            if (paint.visibleBegin <= begin && paint.visibleEnd >= end)
                owner[static_cast<std::size_t>(paint.targetByte / PixelBytes)] = &paint;
        wide.clear();
        narrow.clear();
        for (int column = 0; column < width; ++column) {
            const ColumnPaint* paint = owner[static_cast<std::size_t>(column)];
            if (paint == nullptr)
                continue;
            const bool nextPainted = column + 1 < width && owner[static_cast<std::size_t>(column + 1)] != nullptr;
            const bool runsOn = PixelBytes == 3 && nextPainted && paint->stripByte != lastStripByte;
            (runsOn ? wide : narrow).push_back({paint->targetByte, paint->stripByte, paint->firstRow});
        }
        for (int row = begin; row < end; ++row) {
            std::uint8_t* targetRow = target.ScanLine(row);
            const std::uint8_t* const* rows = stripRows.data() + row;
            for (const Entry& entry : wide)
                std::memcpy(targetRow + entry.targetByte, rows[-entry.firstRow] + entry.stripByte, 4);
            for (const Entry& entry : narrow)
                std::memcpy(targetRow + entry.targetByte, rows[-entry.firstRow] + entry.stripByte, PixelBytes);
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
    std::vector<const std::uint8_t*> stripRows(static_cast<std::size_t>(ViewHeight_));
    for (int v = 0; v < ViewHeight_; ++v)
        stripRows[static_cast<std::size_t>(v)] =
            strip.ScanLine(static_cast<int>(std::min<std::int64_t>((v * step) >> 10, stripHeight - 1)));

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
        PaintBands<3>(paints, stripRows, strip.Width(), target);
    else
        PaintBands<1>(paints, stripRows, strip.Width(), target);
}
