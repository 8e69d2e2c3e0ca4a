#pragma once
// Which overlays a paint shows: the depth-window tests of the overlay collection and the Option
// menu's overlay switches with their enabling rules.

#include "platform/system/Pixels.h"

// True when depth 1 or depth 2 lies in top <= depth < bottom.
bool InDepthWindow(double top, double bottom, double depth1, double depth2);

// True when a discontinuity's trace (centre depth, amplitude) reaches top..bottom. A vertical
// plane carries the amplitude -1, so the window takes the amplitude's magnitude.
bool TraceInDepthWindow(double top, double bottom, double centre, double amplitude);

// Overlays are drawn only in the flat view (mode 0), with Show data on and a document loaded.
bool OverlaysShown(int viewMode, bool showData, bool documentLoaded);

// The Option menu's four overlay switches: the fields the paint reads and the menu items'
// check marks, which keep the user's choice while Show data is off.
class TOverlaySwitches {
public:
    bool ShowData() const { return showData_; }
    bool ShowWidth() const { return showWidth_; }
    bool ShowCuttingLine() const { return showCuttingLine_; }
    bool ShowComment() const { return showComment_; }

    bool ShowDataChecked() const { return showData_; }
    bool ShowWidthChecked() const { return widthChecked_; }
    bool ShowCuttingLineChecked() const { return cuttingLineChecked_; }
    bool ShowCommentChecked() const { return commentChecked_; }
    // Show width, Show cutting line and Show comment are greyed while Show data is off.
    bool DetailItemsEnabled() const { return showData_; }

    void ToggleShowData();
    void ToggleShowWidth();
    void ToggleShowCuttingLine();
    void ToggleShowComment();

private:
    bool showData_ = true;
    bool showWidth_ = true;
    bool showCuttingLine_ = false;
    bool showComment_ = true;
    bool widthChecked_ = true;
    bool cuttingLineChecked_ = false;
    bool commentChecked_ = true;
};

// Orientation notation of discontinuity labels for the menu choice: 1 dip direction/dip (6),
// 2 right-hand strike (7), anything else strike/dip (5).
int NotationForChoice(int choice);

struct TBackgroundColours {
    platform::Color Box;         // the image box behind the paint box
    platform::Color Image;       // the paint box
    platform::Color Foreground;  // pen and font of the paint box, text of the labels
};
// Choice 0 grey, 1 white, 2 black; other choices as grey.
TBackgroundColours BackgroundForChoice(int choice);
