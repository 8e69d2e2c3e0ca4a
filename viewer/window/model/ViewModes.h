#pragma once
// The rules behind the zoom, view-mode and scale/pixel commands: when pixel mode starts, what a
// large image forbids in it, the document's "PIXEL_PIXEL" option, the zoom steps, which view
// commands are enabled and the window title. Plain decisions; the window applies them.

#include <optional>
#include <string>
#include <string_view>

#include "headerlib/MoxImageHeader.h"
#include "platform/system/ScreenText.h"

// The pixel mode after opening an image: a line step of 2.5 mm or more (line step / 50 > 4)
// switches scale mode to pixel mode; pixel mode never switches back here.
int CheckPixelMode(int pixelMode, const tagMoxImageHeader& header);

struct TPixelLimitsInput {
    bool ImageOpen = false;
    int PixelMode = 0;
    int ZoomStep = 1;
    int ViewMode = 0;
    int PixelOptionLock = 0;
    int PixelsPerTurn = 0;  // the header's pixels per line
};

struct TPixelLimits {
    bool Changed = false;  // the zoom step or the view mode was changed
    int ZoomStep = 1;      // N111 checked and mvZoom's Tag 1 when forced from 0
    int ViewMode = 0;
    bool Zoom21Enabled = true;      // also the enabling of N211
    bool ProjectionEnabled = true;  // then UpdateViewMenus
    bool ZoomUpEnabled = false;
    bool ScaleTypeChecked = true;   // moScaleType; moPixelType is the other
};

// The limits of pixel mode (more than 1440 pixels: no 2/1; 1440 or more: flat view only);
// nothing when no image is open.
std::optional<TPixelLimits> CheckPixelLimits(const TPixelLimitsInput& input);

struct TPixelOption {
    bool PixelMode = false;           // the code starts with "PIXEL_PIXEL" (any case)
    int PixelOptionLock = 0;          // 1, 2 or 5 when the zoom is fixed, else 0
    std::optional<int> ZoomStep;      // the zoom item the digit selects (N111, N121, N151)
};

// The document's option code read as the pixel option: "PIXEL_PIXEL" and one digit.
TPixelOption ParsePixelOption(std::string_view optionCode);

// The zoom step (mvZoom's Tag) after ZoomUp; 1 goes to 0 only while 2/1 is allowed.
int ZoomUpStep(int tag, bool zoom21Enabled);
// The zoom step after ZoomDown; 1/5 stays.
int ZoomDownStep(int tag);

struct TZoomButtons {
    bool ZoomUpEnabled = false;
    bool ZoomDownEnabled = false;
};

// What ZoomClick does for `step`: nothing (empty) when it is the current step or 2/1 is not
// allowed; else the new enabling of the two zoom buttons.
std::optional<TZoomButtons> ZoomClickButtons(int step, int currentStep, bool zoom21Enabled);

struct TViewMenuStates {
    bool Rotation = false;      // mvRotation, mvAutoRotation, RotLeftButton, RotRightButton
    bool AutoScroll = false;    // mvAutoScroll
    bool CylinderViews = false; // mvOuterMode, mvInnerMode, ImageOuterButton, ImageInnerButton
};

// UpdateViewMenus: nothing when no image is open.
std::optional<TViewMenuStates> UpdateViewMenus(bool imageOpen, bool projectionEnabled,
                                               int viewMode);

struct TViewModeMenus {
    bool Rotation = false;              // mvRotation, mvAutoRotation, the rotation buttons
    std::optional<bool> AutoScroll;     // empty: mvAutoScroll left as it is
};

// The enabling that SetViewMode sets for a new mode.
TViewModeMenus ViewModeMenus(int viewMode, bool imageOpen);

// The main window's caption: "[pixel] - " or "[scale] - " and the image's path, or the bracket
// alone.
platform::ScreenText WindowTitle(int pixelMode, bool imageOpen, std::string_view imagePath);
