/*
 * Applies the brightness steps and the monitor colour settings. Brightness moves by a fixed step
 * within a symmetric limit. Each setting from 1 to 7 maps to one row of per-channel ratios that is
 * handed to the colour correction. The two reread rules tell the window when a choice must reread
 * and redraw the strip.
 */
#include "viewer/window/model/MonitorSettings.h"

#include <algorithm>
#include <array>

#include "viewer/imaging/KnMonitorA.h"

namespace {

// Settings 1 to 7; setting 0 applies no correction.
const std::array<TMonitorRatios, kMonitorSettingCount - 1> kRatioTable{{
    {1.0, 1.0, 1.0},
    {1.04, 0.99, 0.89},
    {0.95, 0.98, 1.1},
    {0.96, 1.01, 1.13},
    {0.92, 0.99, 1.23},
    {1.09, 1.01, 0.81},
    {1.05, 1.02, 0.91},
}};

}  // namespace

const char* const kGammaAdviceMessage =
    "\x8e\x9f\x82\xc9\x95\x5c\x8e\xa6\x82\xb3\x82\xea\x82\xe9\x83\x5f\x83\x43\x83\x41\x83\x8d\x83\x4f"
    "\x82\xc5\x81\x41\x93\xe0\x91\xa4\x82\xc6\x8a\x4f\x91\xa4\x82\xaa\x82\xd9\x82\xda\x93\xaf\x82\xb6"
    "\x90\x46\x82\xc9\x8c\xa9\x82\xa6\x82\xe9\x82\xe6\x82\xa4\x92\xb2\x90\xae\x82\xb5\x82\xc4\x82\xad"
    "\x82\xbe\x82\xb3\x82\xa2";

int BrightenedBy(int brightness)
{
    // For example, 97 gives 99, not 102.
    return std::min(brightness + kBrightnessStep, kBrightnessLimit);
}

int DarkenedBy(int brightness)
{
    return std::max(brightness - kBrightnessStep, -kBrightnessLimit);
}

std::optional<TMonitorRatios> MonitorRatios(int monitorSet)
{
    // The range is checked before indexing, so 0 and unknown values give none and never read
    // outside the table.
    if (monitorSet < 1 || monitorSet >= kMonitorSettingCount)
        return std::nullopt;
    // Setting n is row n-1, because setting 0 has no row.
    return kRatioTable[static_cast<std::size_t>(monitorSet - 1)];
}

void LoadMonitorRatios(TKnMonitorA& monitor, int monitorSet)
{
    if (const auto ratios = MonitorRatios(monitorSet))
        monitor.SetRatio(ratios->Red, ratios->Green, ratios->Blue);
}

bool MonitorChoiceRereads(bool imageOpenedOnce)
{
    return imageOpenedOnce;
}

bool GammaChoiceRereads(bool imageOpenedOnce, int monitorSet)
{
    // With setting 0 no ratios are loaded, so a new gamma shows nothing yet.
    return imageOpenedOnce && monitorSet != 0;
}
