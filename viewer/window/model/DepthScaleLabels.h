#pragma once
// What the depth scale writes beside one tick in each of the four depth display modes: record
// depth, record and adjusted depth, adjusted depth, record depth and elevation.

#include <string>
#include <vector>

class TMxrqManager;

// The document's answers the labels need; TMxrqManager's in the program, a table in tests.
class IDepthSource {
public:
    virtual ~IDepthSource() = default;
    // The adjusted depth of a record depth (the record depth itself without a document).
    virtual double AdjustedDepth(double recordDepth) const = 0;
    virtual double Elevation(double recordDepth) const = 0;
    virtual bool DocumentLoaded() const = 0;
};

// IDepthSource over the front end: ConvertDepth from record to adjusted, GetVerticalDepth and
// its document-loaded flag.
class TMxrqDepthSource : public IDepthSource {
public:
    explicit TMxrqDepthSource(const TMxrqManager& manager) : manager_(manager) {}
    double AdjustedDepth(double recordDepth) const override;
    double Elevation(double recordDepth) const override;
    bool DocumentLoaded() const override;

private:
    const TMxrqManager& manager_;
};

enum class TLabelColour { Foreground, Red, Teal };
enum class TLabelPlace {
    Centred,     // bottom-aligned half a font height below the tick: centred on it
    AboveTick,   // bottom-aligned at the tick
    BelowTick,   // top-aligned at the tick (the second pass)
};

struct TDepthLabel {
    std::string Text;  // "0.000" of the value in the scale's unit
    TLabelColour Colour = TLabelColour::Foreground;
    TLabelPlace Place = TLabelPlace::Centred;
};

constexpr int kDepthViewRecord = 0;
constexpr int kDepthViewBoth = 1;
constexpr int kDepthViewAdjusted = 2;
constexpr int kDepthViewRecordAndElevation = 3;

// The labels of the tick at `recordDepth` (metres) in `depthViewMode`, in drawing order; values
// are shown as depth x `labelUnitsPerMetre` (the layout's unit of the scale). Any other mode
// writes nothing.
std::vector<TDepthLabel> DepthScaleLabels(int depthViewMode, double recordDepth,
                                          const IDepthSource& source, double labelUnitsPerMetre);
