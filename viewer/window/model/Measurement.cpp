#include "viewer/window/model/Measurement.h"

#include "platform/system/File.h"
#include "platform/system/FileReplace.h"
#include "platform/system/Numbers.h"
#include "viewer/window/model/FloatPicture.h"

#include <cerrno>
#include <cmath>

namespace {

// The angle of the picture's left edge and the degrees its width spans, by projection mode.
struct ProjectionSpan {
    double leftAngle;
    double degrees;
};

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
    int angle = static_cast<int>(std::trunc(dx * span.degrees / imageWidth + span.leftAngle));
    if (angle < -180)
        angle += 360;
    else if (angle > 180)
        angle -= 360;
    return angle;
}

std::optional<TPointerReading> ReadPointer(const TPointerGeometry& geometry, int x, int y)
{
    if (geometry.ViewMode != 0 || geometry.ImageWidth <= 0 || !(geometry.PixelsPerStep > 0))
        return std::nullopt;
    if (x < geometry.ImageLeft || x > geometry.ImageLeft + geometry.ImageWidth || y < geometry.TopMargin ||
        y > geometry.TopMargin + geometry.ViewHeight)
        return std::nullopt;
    TPointerReading reading;
    reading.Depth = (y - geometry.TopMargin) * geometry.DepthStep / geometry.PixelsPerStep + geometry.CurrentDepth;
    reading.Angle = PointerAngle(geometry.ProjectionMode, x - geometry.ImageLeft, geometry.ImageWidth);
    reading.Text = PointerReadingText(reading.Depth, reading.Angle);
    return reading;
}

std::string PointerReadingText(double depth, int angle)
{
    return GeneralFloatText(depth) + "m   " + std::to_string(angle) + "(deg)";
}

std::string WidestReadingText(double bottomDepth)
{
    const double deepest = std::trunc(bottomDepth + 1.0);
    return PointerReadingText(deepest + (deepest < 0 ? -0.8888 : 0.8888), -180);
}

std::string GeneralFloatText(double value)
{
    std::string text = platform::FormatC("%.15G", value);
    // The class library writes exponents as "E-5", not "E-05".
    const std::size_t e = text.find('E');
    if (e == std::string::npos)
        return text;
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent.front() == '-';
    exponent.erase(0, exponent.find_first_not_of("+-0"));
    return text.substr(0, e + 1) + (negative ? "-" : "") + (exponent.empty() ? "0" : exponent);
}

platform::Message SaveFailureMessage(const std::string& shownPath, const std::string& reason)
{
    platform::Message message;
    message.screenText = shownPath;
    message.detail = reason;
    message.defaultCaption = true;
    message.icon = platform::MessageIcon::Error;
    return message;
}

std::string PointFileText(const std::vector<tagMeasurePair>& pairs)
{
    std::string text;
    for (const tagMeasurePair& pair : pairs) {
        text += FormatFloat("0.000", pair.Depth1) + ", " + FormatFloat("0.0", pair.Angle1) + ", " +
                FormatFloat("0.000", pair.Depth2) + ", " + FormatFloat("0.0", pair.Angle2) + "\n";
    }
    return text;
}

TSaveResult WritePointFile(const std::string& path, const std::vector<tagMeasurePair>& pairs)
{
    const std::string text = PointFileText(pairs);
    if (!platform::ReplaceFileContents(path, text.data(), text.size()))
        return {false, platform::WriteErrorText(errno)};
    return {true, {}};
}

void TMeasurement::PointerMoved(const TPointerReading& reading)
{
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

void TMeasurement::Click(bool imageOpen)
{
    if (!imageOpen)
        return;
    ++MeasureClicks;
    RetryButtonEnabled = true;
    if (MeasureClicks == 2)
        AddButtonEnabled = true;
    if (MeasureClicks >= 3)
        Retry();
}

void TMeasurement::Retry()
{
    Loc1.clear();
    Loc2.clear();
    MeasureClicks = 0;
    RetryButtonEnabled = false;
    AddButtonEnabled = false;
}

void TMeasurement::Add()
{
    PairList.push_back(MeasurePair);
    SaveXYEnabled = true;
    Retry();
}

TSaveResult TMeasurement::SavePairs(const std::string& path)
{
    TSaveResult result = WritePointFile(path, PairList);
    if (result.Saved)
        ClearPairs();
    return result;
}

void TMeasurement::ClearPairs()
{
    PairList.clear();
    SaveXYEnabled = false;
}
