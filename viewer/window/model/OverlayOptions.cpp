/*
 * Holds the rules behind overlay painting and the Option menu: the two depth-window tests, the
 * flat-view gate, the four switches' toggles, and the notation and colour choices. Toggling Show
 * data rebuilds each detail field from its check mark, so the detail toggles must keep field and
 * mark equal for that to restore the user's choice.
 */
#include "viewer/window/model/OverlayOptions.h"

#include <cmath>

bool InDepthWindow(double top, double bottom, double depth1, double depth2)
{
    // The window is half-open: with top 10 and bottom 20, a record at depths 20 and 25 is left out
    // and one at 5 and 10 is kept. Depths 5 and 25 are also left out, since neither end lies
    // inside.
    return (top <= depth1 && depth1 < bottom) || (top <= depth2 && depth2 < bottom);
}

bool TraceInDepthWindow(double top, double bottom, double centre, double amplitude)
{
    const double reach = std::fabs(amplitude);
    // Closed at the top, open at the bottom: centre 8 with amplitude -3 reaches 5..11, so it shows
    // for top 11 but not for bottom 5.
    return centre + reach >= top && centre - reach < bottom;
}

bool OverlaysShown(int viewMode, bool showData, bool documentLoaded)
{
    return viewMode == 0 && showData && documentLoaded;
}

void TOverlaySwitches::ToggleShowData()
{
    showData_ = !showData_;
    // When Show data turns on, each detail field is restored from its check mark; when it turns
    // off, each goes false. The marks themselves stay untouched.
    showWidth_ = showData_ && widthChecked_;
    showCuttingLine_ = showData_ && cuttingLineChecked_;
    showComment_ = showData_ && commentChecked_;
}

void TOverlaySwitches::ToggleShowWidth()
{
    showWidth_ = !showWidth_;
    // Keeping the mark equal to the field is what lets ToggleShowData bring this choice back
    // later.
    widthChecked_ = showWidth_;
}

void TOverlaySwitches::ToggleShowCuttingLine()
{
    showCuttingLine_ = !showCuttingLine_;
    cuttingLineChecked_ = showCuttingLine_;
}

void TOverlaySwitches::ToggleShowComment()
{
    showComment_ = !showComment_;
    commentChecked_ = showComment_;
}

int NotationForChoice(int choice)
{
    switch (choice) {
    case 1: return 6;
    case 2: return 7;
    default: return 5;
    }
}

TBackgroundColours BackgroundForChoice(int choice)
{
    using namespace platform::colors;
    switch (choice) {
    case 1: return {White, White, Black};
    case 2: return {Black, Black, White};
    default: return {Silver, Silver, Black};
    }
}
