/*
 * Converts plane orientations between three notations: strike and dip (REC_STR_DIP), dip direction
 * and dip (REC_DIR_DIP), and right strike (REC_STR_RIGHT). It also formats them as text and works
 * out the sinusoid a plane traces around a hole. ConvertOrientation picks one of six pairwise
 * conversions by source notation and returns the pair unchanged for the same or an unknown source.
 * OrientationToText converts first and then formats strike and dip through StrikeDipText and the
 * other two notations through DipDirText's numeric form.
 */
#include "viewer/document/Orientation.h"

#include <cmath>
#include <cstdint>

#include "platform/system/Numbers.h"

namespace {

constexpr double kRadiansPerDegree = 0.01745329252;
constexpr double kDegreesPerRadian = 57.29577951;

// A double truncated to a 32-bit integer as the processor does it: out of range and NaN give
// 0x80000000.
std::int32_t TruncateToInt32(double value)
{
    // The negated test also catches NaN. Anything that truncates into range, such as
    // -2147483648.5, is cast normally.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// "%u" of a 32-bit integer, negative values printed as their unsigned 32-bit value.
std::uint32_t AsUnsigned(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Applied to whole degrees only when StrikeDipText is asked to snap: ±1 goes to 0 and ±89 to ±90.
std::int32_t Snap(std::int32_t value)
{
    if (value == -1 || value == 1)
        return 0;
    if (value == -89)
        return -90;
    if (value == 89)
        return 90;
    return value;
}

bool IsNotation(int code) { return code == REC_STR_DIP || code == REC_DIR_DIP || code == REC_STR_RIGHT; }

std::string TextOf(int notation, OrientationPair pair, bool separator, bool snap)
{
    switch (notation) {
    case REC_STR_DIP: return StrikeDipText(pair, separator, snap);
    case REC_DIR_DIP:
    case REC_STR_RIGHT: return DipDirText(pair, separator);
    default: return {};
    }
}

}  // namespace

OrientationPair StrikeDipToDipDir(OrientationPair source)
{
    const double s = source.First;
    const double d = source.Second;
    // A non-negative or vertical dip adds 90 to the strike, otherwise 270. So (30, 40) gives (120,
    // 40), (30, -40) gives (300, 40), (-30, 40) gives (60, 40), and (90, -40) reaches 360, which
    // is written as 0.
    const bool eastern = d >= 0 || std::fabs(d) == 90;
    double direction;
    if (s >= 0) {
        direction = std::fabs(s) + (eastern ? 90 : 270);
        if (direction == 360)
            direction = 0;
    } else {
        direction = (eastern ? 90 : 270) - std::fabs(s);
    }
    return {direction, std::fabs(d)};
}

OrientationPair StrikeDipToRightStrike(OrientationPair source)
{
    const double s = source.First;
    const double d = source.Second;
    double strike;
    // With a positive dip, a strike from -90 to just below 0 wraps, so (-30, 40) gives 330. A zero
    // dip gives strike 0. With a negative dip, (-30, -40) gives 150, (30, -40) gives 210, and a
    // strike of 0 gives 180.
    if (d > 0)
        strike = (s >= -90 && s < 0) ? 360 - std::fabs(s) : s;
    else if (d == 0)
        strike = 0;
    else if (s >= -90 && s < 0)
        strike = 180 - std::fabs(s);
    else if (s > 0 && s <= 90)
        strike = std::fabs(s) + 180;
    else
        strike = 180;
    return {strike, std::fabs(d)};
}

OrientationPair DipDirToStrikeDip(OrientationPair source)
{
    const double direction = source.First;
    const double dip = std::fabs(source.Second);
    // Up to 180 the dip stays positive, and above 180 it turns negative. Direction 120 gives
    // strike 30, 60 gives -30, 300 gives 30 with a negative dip, and 200 gives -70.
    if (direction <= 180)
        return {direction < 90 ? -(90 - direction) : direction - 90, dip};
    return {direction < 270 ? -(270 - direction) : direction - 270, -dip};
}

OrientationPair DipDirToRightStrike(OrientationPair source)
{
    double strike = source.First - 90;
    if (strike < 0)
        strike += 360;
    return {strike, source.Second};
}

OrientationPair RightStrikeToDipDir(OrientationPair source)
{
    double direction = source.First + 90;
    if (direction >= 360)
        direction -= 360;
    return {direction, source.Second};
}

OrientationPair RightStrikeToStrikeDip(OrientationPair source)
{
    const double r = source.First;
    const double d = source.Second;
    // The four axis cases test only the whole degrees, so 180.5 also gives (0, -d). Between the
    // axes, 30 stays 30, 150 gives -30 with a negative dip, and 300 gives -60.
    const double whole = std::trunc(r);
    if (whole == 0)
        return {0, d};
    if (whole == 90)
        return {90, d};
    if (whole == 180)
        return {0, -d};
    if (whole == 270)
        return {-90, d};
    if (r > 0 && r < 90)
        return {r, d};
    if ((r > 90 && r < 180) || (r > 180 && r < 270))
        return {r - 180, -d};
    return {r - 360, d};
}

OrientationPair ConvertOrientation(int targetNotation, OrientationPair source, int sourceNotation)
{
    if (targetNotation == sourceNotation)
        return source;
    switch (sourceNotation) {
    case REC_STR_DIP:
        return targetNotation == REC_STR_RIGHT ? StrikeDipToRightStrike(source)
                                               : StrikeDipToDipDir(source);
    case REC_DIR_DIP:
        return targetNotation == REC_STR_RIGHT ? DipDirToRightStrike(source)
                                               : DipDirToStrikeDip(source);
    case REC_STR_RIGHT:
        return targetNotation == REC_STR_DIP ? RightStrikeToStrikeDip(source)
                                             : RightStrikeToDipDir(source);
    default:
        return source;
    }
}

std::string OrientationToText(int targetNotation, OrientationPair source, int sourceNotation,
                              bool separator, bool snap)
{
    // Conversion happens only when both codes are known and differ. Otherwise the source is
    // formatted as it stands, and an unknown source yields empty text.
    if (targetNotation != sourceNotation && IsNotation(targetNotation) && IsNotation(sourceNotation))
        return TextOf(targetNotation, ConvertOrientation(targetNotation, source, sourceNotation),
                      separator, snap);
    return TextOf(sourceNotation, source, separator, snap);
}

std::string DipDirText(OrientationPair dipDir, bool separator)
{
    return platform::FormatC(separator ? "%03u/%02u" : "%03u %02u",
                             AsUnsigned(TruncateToInt32(dipDir.First)),
                             AsUnsigned(TruncateToInt32(dipDir.Second)));
}

std::string StrikeDipText(OrientationPair strikeDip, bool separator, bool snap)
{
    std::int32_t b = TruncateToInt32(strikeDip.First);
    std::int32_t c = TruncateToInt32(strikeDip.Second);
    if (snap) {
        b = Snap(b);
        c = Snap(c);
    }
    // The values are widened to 64 bits so that the absolute value of INT32_MIN does not overflow.
    const std::int64_t strike = std::llabs(std::int64_t(b));
    const std::int64_t dip = std::llabs(std::int64_t(c));
    if (dip == 0)
        return "LEVEL";
    std::string text;
    if (b == 0)
        text = "NS";
    else if (strike == 90)
        text = "EW";
    else if (b < 0)
        text = platform::FormatC("N%uW", AsUnsigned(static_cast<std::int32_t>(-std::int64_t(b))));
    else
        text = platform::FormatC("N%uE", AsUnsigned(b));
    if (separator)
        text += ' ';
    if (dip == 90)
        return text + "V";
    text += platform::FormatC("%u", static_cast<std::uint32_t>(dip));
    // The suffix depends on the strike band and on whether strike and dip share a sign. With a
    // separator, (45, 30) gives "N45E 30SE", (-45, 30) gives "N45W 30NE", (70, -20) gives "N70E
    // 20N" and (10, -50) gives "N10E 50W".
    const bool sameSign = std::int64_t(b) * c > 0;
    if (strike < 30)
        text += c > 0 ? "E" : "W";
    else if (strike < 60)
        text += std::string(sameSign ? "S" : "N") + (c > 0 ? "E" : "W");
    else
        text += sameSign ? "S" : "N";
    return text;
}

Sinusoid SinusoidFromPlane(double diameter, double azimuth, double inclination,
                           double dipDirection, double dip)
{
    // An inclination of exactly 90 is worked out as -90 with azimuth 0, and its phase is turned by
    // 180 at the end.
    const bool upward = inclination == 90;
    if (upward) {
        inclination = -90;
        azimuth = 0;
    }
    const double d = dip * kRadiansPerDegree;
    const double inc = inclination * kRadiansPerDegree;
    const double turn = (dipDirection - azimuth) * kRadiansPerDegree;
    const double p = std::sin(d) * std::sin(turn);
    const double q = std::cos(d) * std::cos(inc) - std::sin(d) * std::sin(inc) * std::cos(turn);
    const double r = -std::sin(d) * std::cos(inc) * std::cos(turn) - std::cos(d) * std::sin(inc);
    double angle;
    // When q is near zero, the angle is 90 or 270 by the sign of p instead of dividing. Adding 180
    // for a negative q covers the full circle.
    if (std::fabs(q) > 1e-9) {
        angle = std::atan(p / q) * kDegreesPerRadian;
        if (q < 0)
            angle += 180;
    } else {
        angle = p >= 0 ? 90 : 270;
    }
    Sinusoid result;
    // An r near zero has no finite amplitude and is marked -1. For diameter 200, inclination -90,
    // dip 45 and a dip direction equal to the azimuth, p is 0 and q and r are about 0.707, so the
    // amplitude is 100 and the phase of -90 wraps to 270.
    if (std::fabs(r) > 1e-9) {
        const double t = std::sqrt(p * p + q * q) * (diameter * 0.5) / r;
        result.Amplitude = t >= 0 ? t : -t;
        result.Phase = t >= 0 ? angle - 90 : angle + 90;
    } else {
        result.Amplitude = -1.0;
        result.Phase = angle - 90;
    }
    if (result.Phase < 0)
        result.Phase += 360;
    else if (result.Phase > 360)
        result.Phase -= 360;
    if (upward)
        result.Phase += result.Phase > 180 ? -180 : 180;
    return result;
}
