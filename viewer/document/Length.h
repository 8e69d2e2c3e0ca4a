#pragma once
// Units of length: one current unit for the whole program governs length texts and the steps
// of the depth scale.

#include <cstdint>
#include <string>

struct tagLengthUnit {
    double PerMetre;
    double MetresPerUnit;
    double PerMillimetre;
    double MillimetresPerUnit;
    double PerTenMicrometres;
    double TenMicrometresPerUnit;
    std::int32_t WidthUnit;  // row of the unit in which widths are shown
    char Name[10];           // code page 932, zero-padded
};

constexpr int kLengthUnitCount = 10;
constexpr int kUnitMetre = 1;
constexpr int kUnitFoot = 6;

// Row `code` of the unit table; codes outside 0..9 give row 0.
const tagLengthUnit& LengthUnitRow(int code);

// Makes codes 1..9 current; other codes leave the current one. Returns the current code.
int SetLengthUnit(int code);
int CurrentLengthUnit();

// The name of the unit in which widths are shown for the current unit.
std::string GetUnitName();

// A width in millimetres as text in the width unit of the current unit: "%4ld" of the integer
// part, then, for 1 to 5 decimals, a point and that many digits (truncated, with a carry when
// the rest is above 0.999), then the unit's name when asked for.
std::string FormatLength(double millimetres, int decimals, bool addUnit);

struct ScaleSteps {
    double StepLength = 0.0;     // in the current unit
    double PixelsPerStep = 0.0;
};

// The depth scale's tick step for a zoom factor (2, 1, 0.5, 0.2 ...) in the current unit.
ScaleSteps GetScaleSteps(double zoomFactor);
