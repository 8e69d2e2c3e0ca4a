#pragma once
// Plane orientations in the three notations shared with the template's column tags, their
// conversions and texts, and the trace a plane leaves on the borehole wall.

#include <string>

// Notation codes.
constexpr int REC_STR_DIP = 5;    // strike -90..90, dip -90..90 (sign: dipping east or west)
constexpr int REC_DIR_DIP = 6;    // dip direction 0..360, dip 0..90
constexpr int REC_STR_RIGHT = 7;  // right-hand strike 0..360, dip 0..90

// A plane orientation; the meaning of the two values depends on the notation.
struct OrientationPair {
    double First = 0.0;
    double Second = 0.0;
};

OrientationPair StrikeDipToDipDir(OrientationPair source);
OrientationPair StrikeDipToRightStrike(OrientationPair source);
OrientationPair DipDirToStrikeDip(OrientationPair source);
OrientationPair DipDirToRightStrike(OrientationPair source);
OrientationPair RightStrikeToStrikeDip(OrientationPair source);
OrientationPair RightStrikeToDipDir(OrientationPair source);

// Unknown notations copy the pair.
OrientationPair ConvertOrientation(int targetNotation, OrientationPair source, int sourceNotation);

// The text of the orientation in the target notation (the source notation when the target is
// unknown); empty for an unknown source notation. The separator flag puts a blank (strike/dip)
// or a slash (dip direction/dip) between the values; the snap flag rounds strike/dip values of
// +-1 to 0 and +-89 to +-90.
std::string OrientationToText(int targetNotation, OrientationPair source, int sourceNotation,
                              bool separator, bool snap);
std::string StrikeDipText(OrientationPair strikeDip, bool separator, bool snap);
std::string DipDirText(OrientationPair dipDir, bool separator);

struct Sinusoid {
    double Amplitude = 0.0;  // -1.0 when the plane runs along the hole
    double Phase = 0.0;      // degrees, 0..360
};

// The sinusoid a plane (dip direction, dip) cuts on the wall of a hole of the given diameter,
// azimuth and inclination (degrees; -90 drilled straight down, 90 straight up).
Sinusoid SinusoidFromPlane(double diameter, double azimuth, double inclination,
                           double dipDirection, double dip);
