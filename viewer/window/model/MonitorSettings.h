#pragma once
// The brightness steps (View > Brightness) and the monitor settings (Option > Monitor setting):
// the rules behind the menus, apart from the menus themselves.

#include <optional>

class TKnMonitorA;

inline constexpr int kBrightnessStep = 5;
inline constexpr int kBrightnessLimit = 99;

int BrightenedBy(int brightness);   // + 5, at most 99
int DarkenedBy(int brightness);     // - 5, at least -99

inline constexpr int kMonitorSettingCount = 8;  // 0 none, 1 gamma only, 2 to 7 the adjustments

struct TMonitorRatios {
    double Red = 1.0;
    double Green = 1.0;
    double Blue = 1.0;
};

// Ratios of a setting from 1 to 7; none for 0 (no correction) and unknown settings.
std::optional<TMonitorRatios> MonitorRatios(int monitorSet);
// Sets the setting's ratios into the correction (which rebuilds its tables with its gamma);
// nothing for a setting without ratios.
void LoadMonitorRatios(TKnMonitorA& monitor, int monitorSet);

// Whether choosing a monitor setting rereads the strip and repaints.
bool MonitorChoiceRereads(bool imageOpenedOnce);
// Whether an accepted gamma rereads the strip and repaints; with setting 0 the gamma waits in
// the correction until a setting is chosen.
bool GammaChoiceRereads(bool imageOpenedOnce, int monitorSet);

// Shown before the gamma dialog, in both languages (code page 932).
extern const char* const kGammaAdviceMessage;
