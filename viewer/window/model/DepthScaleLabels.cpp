/*
 * Turns one tick's record depth into the labels the depth scale draws. An IDepthSource supplies
 * the adjusted depth, the elevation and whether a document is loaded; TMxrqDepthSource gets these
 * from the manager's ConvertDepth, GetVerticalDepth and DocumentLoaded.
 */
#include "viewer/window/model/DepthScaleLabels.h"

#include "viewer/document/MxrqManager.h"
#include "viewer/window/model/FloatPicture.h"

double TMxrqDepthSource::AdjustedDepth(double recordDepth) const
{
    // Only RecDepth is filled in; the record-to-adjusted conversion writes its answer into
    // AdjDepth of the same pair.
    tagDepthPair pair;
    pair.RecDepth = recordDepth;
    manager_.ConvertDepth(TMxrqManager::kRecordToAdjusted, pair);
    return pair.AdjDepth;
}

double TMxrqDepthSource::Elevation(double recordDepth) const
{
    return manager_.GetVerticalDepth(recordDepth);
}

bool TMxrqDepthSource::DocumentLoaded() const { return manager_.DocumentLoaded; }

std::vector<TDepthLabel> DepthScaleLabels(int depthViewMode, double recordDepth,
                                          const IDepthSource& source, double labelUnitsPerMetre)
{
    // Each value is scaled before formatting, e.g. 12.3456 m at 1000 units per metre prints
    // "12345.600".
    const auto text = [labelUnitsPerMetre](double metres) {
        return FormatFloat("0.000", metres * labelUnitsPerMetre);
    };
    switch (depthViewMode) {
    case kDepthViewRecord:
        return {{text(recordDepth), TLabelColour::Foreground, TLabelPlace::Centred}};
    case kDepthViewBoth:
        return {{text(recordDepth), TLabelColour::Foreground, TLabelPlace::AboveTick},
                {text(source.AdjustedDepth(recordDepth)), TLabelColour::Red, TLabelPlace::BelowTick}};
    case kDepthViewAdjusted:
        return {{text(source.AdjustedDepth(recordDepth)), TLabelColour::Red, TLabelPlace::Centred}};
    case kDepthViewRecordAndElevation: {
        std::vector<TDepthLabel> labels{
            {text(recordDepth), TLabelColour::Foreground, TLabelPlace::AboveTick}};
        // Without a loaded document the elevation label is left out, so this mode then returns the
        // record label alone.
        if (source.DocumentLoaded())
            labels.push_back(
                {text(source.Elevation(recordDepth)), TLabelColour::Teal, TLabelPlace::BelowTick});
        return labels;
    }
    default: return {};
    }
}
