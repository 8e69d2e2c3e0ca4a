#pragma once
// Two-point measurement in the flat view: the depth and azimuth under the pointer, the clicks that
// fix a pair of points, the collected pairs and the point file they are saved to.

#include "platform/system/Messages.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One measured pair of points: depths in metres, angles in whole degrees.
struct tagMeasurePair {
    double Depth1 = 0;
    double Depth2 = 0;
    double Angle1 = 0;
    double Angle2 = 0;
};

// What the pointer reading needs of the view and the open image.
struct TPointerGeometry {
    int ViewMode = 0;  // only the flat view (0) is measured
    int ImageLeft = 0;
    int ImageWidth = 0;
    int TopMargin = 0;
    int ViewHeight = 0;
    double DepthStep = 0;
    double PixelsPerStep = 0;
    double CurrentDepth = 0;
    int ProjectionMode = 0;  // of the open image's header, 0 to 4
};

struct TPointerReading {
    double Depth = 0;
    int Angle = 0;
    std::string Text;  // "<depth>m   <angle>(deg)"
};

// The azimuth at `dx` pixels from the picture's left edge, truncated toward zero and wrapped into
// -180..180. The image width must be above 0.
int PointerAngle(int projectionMode, int dx, int imageWidth);

// The reading at (x, y), or none outside the picture (its edges count as inside), in the 3D views
// and for a layout without width or depth scale.
std::optional<TPointerReading> ReadPointer(const TPointerGeometry& geometry, int x, int y);

// "<depth>m   <angle>(deg)", the text Loc1 and Loc2 show for a reading.
std::string PointerReadingText(double depth, int angle);

// The widest reading the pointer can give over views of this geometry that start at `viewTops`
// (the image's first and last views): every row of each view is read as ReadPointer reads it,
// then the widest row's depth across the picture's azimuths. `textWidth` measures a reading as
// Loc1 shows it. Empty when the view gives no readings (the 3D views).
std::string WidestPointerReading(const TPointerGeometry& geometry, const std::vector<double>& viewTops,
                                 const std::function<int(const std::string&)>& textWidth);

// The class library's general float text: up to 15 significant digits, locale-independent.
std::string GeneralFloatText(double value);

// What saving the point file gave, as the window tells it: whether the file is complete, else the
// reason as the system words it (UTF-8).
struct TPointFileResult {
    bool Saved = false;
    std::string Reason;
};

// The message of a failed save: the file, each of its names read as the file lists read it, and
// the reason on a line below.
platform::Message SaveFailureMessage(const std::string& path, const std::string& reason);

// The point file's bytes: one line per pair, "depth1, angle1, depth2, angle2" with depths as
// "0.000" and angles as "0.0", each line ended by a single line feed.
std::string PointFileText(const std::vector<tagMeasurePair>& pairs);

// Writes the pairs as the whole file; on any failure an existing file stays as it was.
TPointFileResult WritePointFile(const std::string& path, const std::vector<tagMeasurePair>& pairs);

// The measuring state behind Loc1, Loc2, RetryButton, AddButton (and ippAddDirec) and
// File > Save point data.
class TMeasurement {
public:
    // ImageMouseMove: the reading goes to the point that the next click fixes.
    void PointerMoved(const TPointerReading& reading);
    // ImageClick: a click on the picture while an image is open fixes the point under it (read
    // there, whether or not a move came before); the third discards the points. A click where
    // the pointer reads no point (beside the picture, or in the 3D views) is not counted.
    void Click(bool imageOpen, const std::optional<TPointerReading>& pointAtClick);
    // RetryButtonClick.
    void Retry();
    // AddButtonClick: stores the pair, then discards the points.
    void Add();
    // mfSaveXYClick after the dialog: the pairs are discarded only when the file is complete.
    TPointFileResult SavePairs(const std::string& path);
    // The collected pairs go (a double click on a file, a complete point file).
    void ClearPairs();
    // Another image was opened: the pairs go, and so do the points fixed on the image before,
    // so that no pair joins points of two images.
    void ImageOpened();

    int Clicks() const { return MeasureClicks; }
    const tagMeasurePair& Pair() const { return MeasurePair; }
    const std::vector<tagMeasurePair>& Pairs() const { return PairList; }
    const std::string& Loc1Text() const { return Loc1; }
    const std::string& Loc2Text() const { return Loc2; }
    bool RetryEnabled() const { return RetryButtonEnabled; }
    // AddButton and ippAddDirec.
    bool AddEnabled() const { return AddButtonEnabled; }
    // mfSaveXY.
    bool SaveEnabled() const { return SaveXYEnabled; }

private:
    int MeasureClicks = 0;
    tagMeasurePair MeasurePair;
    std::vector<tagMeasurePair> PairList;
    std::string Loc1;
    std::string Loc2;
    bool RetryButtonEnabled = false;
    bool AddButtonEnabled = false;
    bool SaveXYEnabled = false;
};
