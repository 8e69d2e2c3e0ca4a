#pragma once
// The rules of the monitor gamma test: a track bar picks the gamma in tenths, and a grey patch
// shows the level that looks as bright as 50 % black and white stripes on a monitor of that
// gamma.

inline constexpr int kGammaBarMin = 10;
inline constexpr int kGammaBarMax = 28;
inline constexpr int kGammaBarDefault = 22;

// Position x 0.1: 1.0 to 2.8.
double GammaOfBarPosition(int position);
// trunc(gamma x 10) kept within the bar's range; a gamma saved as 2.3 gives 23, not 22.
int BarPositionOfGamma(double gamma);
// trunc(0.5 ^ (1 / gamma) x 256): 128 at gamma 1.0, 186 at 2.2, 199 at 2.8. Gamma above 0.
int GreyLevelOfGamma(double gamma);
