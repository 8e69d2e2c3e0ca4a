#pragma once
// The main window's own state, grouped by concern. Plain values without Qt, so that the models
// that grow out of them stay testable without a display.

#include <cstdint>
#include <string>
#include <vector>

#include "headerlib/MoxImageHeader.h"
#include "viewer/imaging/KnMonitorA.h"

// The header of the file picked in the browser, and the image open in the view with the depth
// it shows.
struct TImageFiles {
    tagMoxImageHeader ListHeader = DefaultMoxImageHeader();
    std::string ImagePath;
    tagMoxImageHeader ImageHeader = DefaultMoxImageHeader();
    double CurrentDepth = 0;
};

// The colour correction of the monitor-setting menu and the palette of low-colour displays.
struct TDisplaySetup {
    int MonitorSet = 0;  // Tag of the checked monitor-setting item
    TKnMonitorA Monitor;
    // The 3-3-2 palette; stays empty on the displays of today.
    std::vector<std::uint32_t> PaletteData;
};

// The language of the captions and the unit of length, from the user or the command line.
struct TFormLanguage {
    int LanguageId = 9;
    int LengthUnit = 0;
};
