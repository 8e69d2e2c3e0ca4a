#pragma once
// The main window's own state, grouped by concern. Plain values without Qt, so that the models
// that grow out of them stay testable without a display.

#include <cstdint>
#include <string>
#include <vector>

#include "headerlib/MoxImageHeader.h"
#include "viewer/imaging/KnMonitorA.h"
#include "viewer/imaging/MoxImageFile.h"
#include "viewer/window/model/ImageStrips.h"
#include "viewer/window/model/OverlayOptions.h"
#include "viewer/window/model/ViewLayout.h"

// The header of the file picked in the browser, and the image open in the view with the depth
// it shows.
struct TImageFiles {
    tagMoxImageHeader ListHeader = DefaultMoxImageHeader();
    std::string ImagePath;
    tagMoxImageHeader ImageHeader = DefaultMoxImageHeader();
    double CurrentDepth = 0;
    bool ImageOpen = false;        // never false again once an image was opened
    bool ImageOpenedOnce = false;
    // Set while OpenImage runs: the repaints its steps ask for wait for its own at the end.
    bool Opening = false;
};

// The colour correction of the monitor-setting menu and the palette of low-colour displays.
struct TDisplaySetup {
    int MonitorSet = 0;  // Tag of the checked monitor-setting item
    TKnMonitorA Monitor;
    int Brightness = 0;  // -99 to 99, for this run only
    // The 3-3-2 palette; stays empty on the displays of today.
    std::vector<std::uint32_t> PaletteData;
};

// The language of the captions and the unit of length, from the user or the command line.
struct TFormLanguage {
    int LanguageId = 9;
    int LengthUnit = 0;
};

// The user's view choices, what the open image allows of them, and the geometry they give.
struct TViewSetup {
    TViewChoices Choices;
    // Neither 2/1 nor the 3D views before an image: the limits of the first one opened set them.
    bool Zoom21Enabled = false;
    bool ProjectionEnabled = false;
    int DepthViewMode = 0;  // 0 record, 1 record and adjusted, 2 adjusted, 3 record and elevation
    TViewLayout Layout;
};

// The depth grid of the scroll bar: position p shows ScrollOrigin + p x the layout's DepthStep.
struct TDepthScrolling {
    double ScrollOrigin = 0;
    // Held while the thumb is dragged and while the window itself sets the range.
    bool ScrollChangeLocked = false;
};

// The open image's reader and the bitmaps the view is painted from.
struct TOpenImage {
    RMoxImageFile File;
    TImageStrips Strips;
};

// The Option menu's overlay choices, and what makes the link buttons stale.
struct TOverlaySetup {
    TOverlaySwitches Switches;
    int Notation = 5;           // 5 strike/dip, 6 dip direction/dip, 7 right-hand strike
    int BackgroundChoice = 0;   // 0 grey, 1 white, 2 black
    int WidthDecimals = 1;      // decimals of the width labels
    // A strip was read since the buttons were made: they go before the next repaint.
    bool StripReread = false;
};
