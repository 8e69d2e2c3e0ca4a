/*
 * Checks that DepthScaleLabels builds the depth-scale text for each display mode from a depth
 * source, and that the front end's depth source falls back to record depths when no document is
 * loaded. A fake source fixes the adjusted depth at record depth plus 0.5 and the elevation at 100
 * minus the record depth, so every expected label can be worked by hand.
 */
#include "viewer/window/model/DepthScaleLabels.h"

#include <gtest/gtest.h>

#include "viewer/document/MxrqManager.h"

namespace {

// Adjusted depths half a metre deeper, elevations counted down from a mouth at 100 m.
class FakeDepthSource : public IDepthSource {
public:
    explicit FakeDepthSource(bool loaded) : loaded_(loaded) {}
    double AdjustedDepth(double recordDepth) const override { return recordDepth + 0.5; }
    double Elevation(double recordDepth) const override { return 100.0 - recordDepth; }
    bool DocumentLoaded() const override { return loaded_; }

private:
    bool loaded_;
};

struct Expected {
    const char* text;
    TLabelColour colour;
    TLabelPlace place;
};

// The size is asserted first, so a list of the wrong length stops the test before any indexing.
void ExpectLabels(const std::vector<TDepthLabel>& labels, const std::vector<Expected>& expected)
{
    ASSERT_EQ(labels.size(), expected.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].Text, expected[i].text) << i;
        EXPECT_EQ(labels[i].Colour, expected[i].colour) << i;
        EXPECT_EQ(labels[i].Place, expected[i].place) << i;
    }
}

TEST(DepthScaleLabels, FourModes)
{
    using C = TLabelColour;
    using P = TLabelPlace;
    const FakeDepthSource document(true);
    // Mode 0 gives the record depth centred, 1 adds the adjusted 12.8 in red below the tick, 2
    // gives only that, and 3 pairs the depth with elevation 100 - 12.3 = 87.7 in teal; all show
    // three decimals.
    ExpectLabels(DepthScaleLabels(0, 12.3, document, 1), {{"12.300", C::Foreground, P::Centred}});
    ExpectLabels(DepthScaleLabels(1, 12.3, document, 1),
                 {{"12.300", C::Foreground, P::AboveTick}, {"12.800", C::Red, P::BelowTick}});
    ExpectLabels(DepthScaleLabels(2, 12.3, document, 1), {{"12.800", C::Red, P::Centred}});
    ExpectLabels(DepthScaleLabels(3, 12.3, document, 1),
                 {{"12.300", C::Foreground, P::AboveTick}, {"87.700", C::Teal, P::BelowTick}});
    // Without a document the elevation is left out; other modes write nothing.
    ExpectLabels(DepthScaleLabels(3, 12.3, FakeDepthSource(false), 1),
                 {{"12.300", C::Foreground, P::AboveTick}});
    EXPECT_TRUE(DepthScaleLabels(4, 12.3, document, 1).empty());
    EXPECT_TRUE(DepthScaleLabels(-1, 12.3, document, 1).empty());
}

TEST(DepthScaleLabels, FeetLabelsOfMetreDepths)
{
    const FakeDepthSource document(true);
    const double feetPerMetre = 1 / 0.3048;
    // The last argument scales metres to display units: 3.048 m is 10 ft, and the adjusted 3.548 m
    // is 11.640 ft.
    const auto labels = DepthScaleLabels(1, 3.048, document, feetPerMetre);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].Text, "10.000");
    EXPECT_EQ(labels[1].Text, "11.640");  // 3.548 m
}

TEST(DepthScaleLabels, FrontEndWithoutDocumentGivesRecordDepths)
{
    // A manager built with no document reports none loaded and passes record depths through
    // unchanged.
    TMxrqManager manager(nullptr);
    const TMxrqDepthSource source(manager);
    EXPECT_FALSE(source.DocumentLoaded());
    EXPECT_DOUBLE_EQ(source.AdjustedDepth(12.345), 12.345);
    ExpectLabels(DepthScaleLabels(2, 12.345, source, 1),
                 {{"12.345", TLabelColour::Red, TLabelPlace::Centred}});
}

}  // namespace
