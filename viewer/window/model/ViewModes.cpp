/*
 * These are pure functions that decide modes, zoom steps and command enabling from plain inputs,
 * and none of them keeps state. CheckPixelMode and CheckPixelLimits correct the state after an
 * image opens, and CheckPixelLimits reports whether 2/1 and the 3D views are allowed. The zoom and
 * menu functions take those two answers as their zoom21Enabled and projectionEnabled inputs.
 */
#include "viewer/window/model/ViewModes.h"

#include "platform/system/AsciiCase.h"

int CheckPixelMode(int pixelMode, const tagMoxImageHeader& header)
{
    // Integer division: a TagStep of 250 gives 5 and switches, while 249 gives 4 and stays.
    if (pixelMode == 0 && header.TagStep / 50 > 4)
        return 1;
    return pixelMode;
}

std::optional<TPixelLimits> CheckPixelLimits(const TPixelLimitsInput& input)
{
    if (!input.ImageOpen)
        return std::nullopt;
    TPixelLimits limits;
    limits.ZoomStep = input.ZoomStep;
    limits.ViewMode = input.ViewMode;
    const bool pixelMode = input.PixelMode == 1;

    // The limits differ at exactly 1440 pixels, which still allows 2/1 but already forbids the 3D
    // views.
    limits.Zoom21Enabled = !(pixelMode && input.PixelsPerTurn > 1440);
    if (!limits.Zoom21Enabled && limits.ZoomStep == 0) {
        limits.ZoomStep = 1;
        limits.Changed = true;
    }
    // This is judged after the correction, so a step forced from 0 to 1 enables ZoomUp unless a
    // lock holds.
    limits.ZoomUpEnabled = limits.ZoomStep >= 1 && input.PixelOptionLock == 0;

    limits.ProjectionEnabled = !(pixelMode && input.PixelsPerTurn >= 1440);
    if (!limits.ProjectionEnabled && limits.ViewMode != 0) {
        limits.ViewMode = 0;
        limits.Changed = true;
    }
    limits.ScaleTypeChecked = input.PixelMode == 0;
    return limits;
}

TPixelOption ParsePixelOption(std::string_view optionCode)
{
    constexpr std::string_view kPrefix = "PIXEL_PIXEL";
    TPixelOption option;
    // The prefix is compared ignoring ASCII case; substr clamps, so a shorter code fails the
    // comparison.
    if (!platform::EqualIgnoringAsciiCase(optionCode.substr(0, kPrefix.size()), kPrefix))
        return option;
    option.PixelMode = true;
    // A missing or unknown digit still turns pixel mode on but sets no lock or zoom:
    // "pixel_pixel5" gives step 3 with lock 5, while "PIXEL_PIXEL" alone gives neither.
    const char digit = optionCode.size() > kPrefix.size() ? optionCode[kPrefix.size()] : '\0';
    switch (digit) {
    case '1': option.ZoomStep = 1; break;
    case '2': option.ZoomStep = 2; break;
    case '5': option.ZoomStep = 3; break;
    default: return option;
    }
    option.PixelOptionLock = digit - '0';
    return option;
}

int ZoomUpStep(int tag, bool zoom21Enabled)
{
    switch (tag) {
    // Steps 0 and unknown tags stay as they are.
    case 1: return zoom21Enabled ? 0 : 1;
    case 2: return 1;
    case 3: return 2;
    default: return tag;
    }
}

int ZoomDownStep(int tag)
{
    switch (tag) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return tag;
    }
}

std::optional<TZoomButtons> ZoomClickButtons(int step, int currentStep, bool zoom21Enabled)
{
    if (step == currentStep || (step == 0 && !zoom21Enabled))
        return std::nullopt;
    TZoomButtons buttons;
    buttons.ZoomDownEnabled = step != 3;
    // Without 2/1, ZoomUp stays enabled only at 1/2 and 1/5, since from 1/1 nothing above is
    // reachable.
    buttons.ZoomUpEnabled = zoom21Enabled ? step != 0 : (step == 2 || step == 3);
    return buttons;
}

std::optional<TViewMenuStates> UpdateViewMenus(bool imageOpen, bool projectionEnabled,
                                               int viewMode)
{
    if (!imageOpen)
        return std::nullopt;
    TViewMenuStates states;
    // When the 3D views are forbidden, all three states stay false.
    if (!projectionEnabled)
        return states;
    const bool cylinder = viewMode == 1 || viewMode == 2;
    states.Rotation = cylinder;
    states.AutoScroll = !cylinder;
    states.CylinderViews = true;
    return states;
}

TViewModeMenus ViewModeMenus(int viewMode, bool imageOpen)
{
    TViewModeMenus menus;
    // A flat view with no image open returns an empty AutoScroll, which leaves the command as it
    // is.
    if (viewMode == 1 || viewMode == 2) {
        menus.Rotation = true;
        menus.AutoScroll = false;
    } else if (imageOpen) {
        menus.AutoScroll = true;
    }
    return menus;
}

platform::ScreenText WindowTitle(int pixelMode, bool imageOpen, std::string_view imagePath)
{
    const platform::ScreenText mode = platform::ScreenText::FromCp932(pixelMode == 1 ? "[pixel]" : "[scale]");
    return imageOpen ? mode + platform::ScreenText::FromCp932(" - ") + platform::ScreenText::FromPath(imagePath) : mode;
}
