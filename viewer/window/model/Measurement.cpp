/*
 * Turns pointer positions in the flat view into depth and azimuth readings, finds the widest
 * reading text, and keeps the click state of a two-point measurement with the pairs collected for
 * saving. ReadPointer builds on PointerAngle and PointerReadingText, and WidestPointerReading
 * scans rows and then azimuths through ReadPointer. TMeasurement fills point 1 until the first
 * click and point 2 until the second; a third click or Retry clears both. Add fills the pair list,
 * and SavePairs empties it after a complete save.
 */
#include "viewer/window/model/Measurement.h"

#include "platform/system/File.h"
#include "platform/system/FileReplace.h"
#include "platform/system/Numbers.h"
#include "viewer/window/model/FloatPicture.h"
#include "viewer/window/model/ViewNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The angle of the picture's left edge and the degrees its width spans, by projection mode.
struct ProjectionSpan {
    double leftAngle;
    double degrees;
};

// Modes 1 to 4 span half the circle; any other value, 0 included, spans the full -180..180.
ProjectionSpan SpanOf(int projectionMode)
{
    switch (projectionMode) {
    case 1: return {-90, 180};   // centred on north
    case 2: return {0, 180};     // centred on east
    case 3: return {90, 180};    // centred on south
    case 4: return {-180, 180};  // centred on west
    default: return {-180, 360};
    }
}

}  // namespace

int PointerAngle(int projectionMode, int dx, int imageWidth)
{
    const ProjectionSpan span = SpanOf(projectionMode);
    // With mode 0 and width 720, dx 540 gives 540*360/720-180 = 90. Truncation goes toward zero,
    // so -0.5 degrees reads 0.
    int angle = static_cast<int>(std::trunc(dx * span.degrees / imageWidth + span.leftAngle));
    // Mode 3 spans 90..270, so its right part wraps: three quarters across gives 225, shown as
    // -135.
    if (angle < -180)
        angle += 360;
    else if (angle > 180)
        angle -= 360;
    return angle;
}

std::optional<TPointerReading> ReadPointer(const TPointerGeometry& geometry, int x, int y)
{
    // The negated test also turns away a NaN scale.
    if (geometry.ViewMode != 0 || geometry.ImageWidth <= 0 || !(geometry.PixelsPerStep > 0))
        return std::nullopt;
    // In 64 bits: a saturated layout's picture ends past the int range.
    if (x < geometry.ImageLeft || x > static_cast<std::int64_t>(geometry.ImageLeft) + geometry.ImageWidth ||
        y < geometry.TopMargin || y > static_cast<std::int64_t>(geometry.TopMargin) + geometry.ViewHeight)
        return std::nullopt;
    TPointerReading reading;
    // Depth grows linearly down the view: pixels below the top margin, converted to metres, plus
    // the depth at the view's top.
    reading.Depth = (y - geometry.TopMargin) * geometry.DepthStep / geometry.PixelsPerStep + geometry.CurrentDepth;
    reading.Angle = PointerAngle(geometry.ProjectionMode, x - geometry.ImageLeft, geometry.ImageWidth);
    reading.Text = PointerReadingText(reading.Depth, reading.Angle);
    return reading;
}

std::string PointerReadingText(double depth, int angle)
{
    return GeneralFloatText(depth) + "m   " + std::to_string(angle) + "(deg)";
}

namespace {

// The widest of the readings `readAt` gives for positions first..last in steps of `step`.
template <typename ReadAt>
std::optional<TPointerReading> WidestOf(int first, int last, int step, const ReadAt& readAt,
                                        const std::function<int(const std::string&)>& textWidth)
{
    std::optional<TPointerReading> widest;
    int widestWidth = -1;
    // The counter is 64-bit, so stepping past a last value near the int maximum ends the loop
    // instead of overflowing.
    for (std::int64_t at = first; at <= last; at += step) {
        const auto reading = readAt(static_cast<int>(at));
        if (!reading)
            continue;
        const int width = textWidth(reading->Text);
        // The first reading of the greatest width is kept; a later reading of equal width does not
        // replace it.
        if (width > widestWidth) {
            widestWidth = width;
            widest = reading;
        }
    }
    return widest;
}

}  // namespace

std::string WidestPointerReading(const TPointerGeometry& geometry, const std::vector<double>& viewTops,
                                 const std::function<int(const std::string&)>& textWidth)
{
    const int topRow = geometry.TopMargin;
    // Saturated, so a view that ends past the int range still has a last row to read.
    const int bottomRow = SaturatedInt(static_cast<std::int64_t>(topRow) + geometry.ViewHeight);
    std::optional<TPointerReading> widestRow;
    int widestWidth = -1;
    for (const double top : viewTops) {
        TPointerGeometry view = geometry;
        view.CurrentDepth = top;
        // Each view is read down the picture's left edge; depth depends only on y, so this covers
        // every depth the view shows.
        const auto widest = WidestOf(
            topRow, bottomRow, 1, [&](int y) { return ReadPointer(view, geometry.ImageLeft, y); }, textWidth);
        const int width = widest ? textWidth(widest->Text) : -1;
        if (width > widestWidth) {
            widestWidth = width;
            widestRow = widest;
        }
    }
    if (!widestRow)
        return {};
    // A view starting at that depth reads it on its top row, at every azimuth; a wide picture is
    // read every half degree, which meets every whole angle.
    TPointerGeometry row = geometry;
    row.CurrentDepth = widestRow->Depth;
    const int left = geometry.ImageLeft;
    const int right = SaturatedInt(static_cast<std::int64_t>(left) + geometry.ImageWidth);
    // At least one pixel. A picture 1440 pixels wide in the full-circle mode is read every 2
    // pixels, which is every half degree.
    const int step = std::max(1, geometry.ImageWidth / 720);
    const auto widest = WidestOf(left, right, step, [&](int x) { return ReadPointer(row, x, topRow); }, textWidth);
    return widest ? widest->Text : widestRow->Text;
}

std::string GeneralFloatText(double value)
{
    // %G switches to exponent form for very large or small magnitudes and drops trailing zeros.
    std::string text = platform::FormatC("%.15G", value);
    // The class library writes exponents as "E-5", not "E-05".
    const std::size_t e = text.find('E');
    if (e == std::string::npos)
        return text;
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent.front() == '-';
    // Drops the sign and leading zeros of the exponent, so "1E-05" becomes "1E-5" and "1E+20"
    // becomes "1E20". An exponent of only zeros becomes "0".
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    return text.substr(0, e + 1) + (negative ? "-" : "") + (exponent.empty() ? "0" : exponent);
}

platform::Message SaveFailureMessage(const std::string& path, const std::string& reason)
{
    platform::Message message;
    // The path is converted by its own rule, and the reason is added as UTF-8 on the next line.
    message.text = platform::ScreenText::FromPath(path) + platform::ScreenText::FromUtf8("\n" + reason);
    message.defaultCaption = true;
    message.icon = platform::MessageIcon::Error;
    return message;
}

std::string PointFileText(const std::vector<tagMeasurePair>& pairs)
{
    std::string text;
    for (const tagMeasurePair& pair : pairs) {
        // Fields are written in the order depth1, angle1, depth2, angle2, which is not the order
        // the struct declares them.
        text += FormatFloat("0.000", pair.Depth1) + ", " + FormatFloat("0.0", pair.Angle1) + ", " +
                FormatFloat("0.000", pair.Depth2) + ", " + FormatFloat("0.0", pair.Angle2) + "\n";
    }
    return text;
}

TPointFileResult WritePointFile(const std::string& path, const std::vector<tagMeasurePair>& pairs)
{
    const std::string text = PointFileText(pairs);
    // On failure the reason comes from the status's error. On success the reason is empty.
    if (const platform::ReplaceStatus saved = platform::ReplaceFileContents(path, text.data(), text.size()); !saved)
        return {false, platform::WriteErrorText(saved.Error)};
    return {true, {}};
}

void TMeasurement::PointerMoved(const TPointerReading& reading)
{
    // Point 1 follows the pointer until the first click and point 2 until the second; after that,
    // moves change nothing.
    if (MeasureClicks == 0) {
        Loc1 = reading.Text;
        MeasurePair.Depth1 = reading.Depth;
        MeasurePair.Angle1 = reading.Angle;
    } else if (MeasureClicks == 1) {
        Loc2 = reading.Text;
        MeasurePair.Depth2 = reading.Depth;
        MeasurePair.Angle2 = reading.Angle;
    }
}

void TMeasurement::Click(bool imageOpen, const std::optional<TPointerReading>& pointAtClick)
{
    if (!imageOpen || !pointAtClick)
        return;
    // The point is the one under the click, whatever the last move read.
    PointerMoved(*pointAtClick);
    // The count rises after the point is read, so the first click fixes point 1 and the second
    // fixes point 2.
    ++MeasureClicks;
    RetryButtonEnabled = true;
    if (MeasureClicks == 2)
        AddButtonEnabled = true;
    // The third click resets the count to zero and clears both texts and both buttons.
    if (MeasureClicks >= 3)
        Retry();
}

void TMeasurement::Retry()
{
    // MeasurePair keeps its values; the cleared texts and the zero count are what mark the points
    // as unset, and the next moves overwrite the pair.
    Loc1.clear();
    Loc2.clear();
    MeasureClicks = 0;
    RetryButtonEnabled = false;
    AddButtonEnabled = false;
}

void TMeasurement::Add()
{
    // Copies the pair as it stands, then clears the points so the next measurement starts again at
    // point 1.
    PairList.push_back(MeasurePair);
    SaveXYEnabled = true;
    Retry();
}

TPointFileResult TMeasurement::SavePairs(const std::string& path)
{
    TPointFileResult result = WritePointFile(path, PairList);
    // On failure the pairs stay, so the save can be tried again with another path.
    if (result.Saved)
        ClearPairs();
    return result;
}

void TMeasurement::ClearPairs()
{
    PairList.clear();
    SaveXYEnabled = false;
}

void TMeasurement::ImageOpened()
{
    // The two resets touch separate state, so their order does not matter.
    ClearPairs();
    Retry();
}
