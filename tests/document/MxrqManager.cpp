/*
 * Tests the viewer's manager object. It checks how the command-line parser turns switches and file
 * paths into language, unit, file and window-state codes, and what the constructor sets and
 * registers globally. It also checks how language and unit changes reach the shared length unit,
 * and what closing resets when no document is open.
 */
#include "viewer/document/MxrqManager.h"

#include <gtest/gtest.h>

#include "viewer/document/Length.h"

namespace {

struct Outputs {
    std::int32_t language = -1;
    std::int32_t unit = -1;
    std::int32_t file = -1;
    std::int32_t state = -1;
};

// Parse puts a first argument in the program-name slot, then returns the four outputs; any output
// the arguments do not set stays at -1.
Outputs Parse(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "sorbix32");
    TMxrqManager manager(nullptr);
    Outputs out;
    manager.ParseCommandLine(arguments, out.language, out.unit, out.file, out.state);
    return out;
}

TEST(MxrqManager, CommandLineSwitches)
{
    // Switches match case-sensitively, so lower-case ones set nothing, while file extensions do
    // not (.MXE, .Mxk). Of two paths the first decides (.Mxk then x.mox gives 2), and unknown
    // switches, bare numbers and other extensions are skipped.
    struct Case {
        std::vector<std::string> arguments;
        Outputs expected;
    } cases[] = {
        {{"/US", "/FEET", "/MAX"}, {9, 6, -1, 2}},
        {{"/JP", "/METER"}, {17, 1, -1, -1}},
        {{"/us", "/jp", "/max"}, {-1, -1, -1, -1}},
        {{"/MIN", "/NORMAL"}, {-1, -1, -1, 0}},
        {{"/ICON"}, {-1, -1, -1, 1}},
        {{"C:\\data\\hole1.mox"}, {-1, -1, 1, -1}},
        {{"/US", "C:\\data\\hole1.MXE", "/FEET"}, {9, 6, 2, -1}},
        {{"/home/u/HOLE1.Mxk", "x.mox"}, {-1, -1, 2, -1}},
        {{"data/b1.mox", "/D", "12.5"}, {-1, -1, 1, -1}},
        {{"C:\\data\\hole1.bmp", ".mo", "/MOX"}, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        const Outputs out = Parse(c.arguments);
        EXPECT_EQ(out.language, c.expected.language) << c.arguments[0];
        EXPECT_EQ(out.unit, c.expected.unit) << c.arguments[0];
        EXPECT_EQ(out.file, c.expected.file) << c.arguments[0];
        EXPECT_EQ(out.state, c.expected.state) << c.arguments[0];
    }
}

TEST(MxrqManager, ConstructionAndGlobal)
{
    {
        TMxrqManager manager(nullptr);
        // The constructor registers the object in the global MxrqManager pointer, and the end of
        // the inner scope clears it.
        EXPECT_EQ(MxrqManager, &manager);
        EXPECT_EQ(manager.GetLanguage(), 9);
        EXPECT_EQ(manager.GetUnit(), 1);
        EXPECT_FALSE(manager.DocumentLoaded);
        EXPECT_EQ(manager.ImageHeaderCopy().Diameter, 70.0);
        EXPECT_EQ(manager.ImageHeaderCopy().MagInc, -90.0);
        EXPECT_EQ(manager.ImageHeaderCopy().ScanDir, 1);
        EXPECT_EQ(manager.ImageHeaderCopy().RgbOrder, 1);
        EXPECT_EQ(manager.ImageHeaderCopy().RecEnd, 0.0);
    }
    EXPECT_EQ(MxrqManager, nullptr);
}

TEST(MxrqManager, LanguageAndUnit)
{
    TMxrqManager manager(nullptr);
    EXPECT_TRUE(manager.SetLanguageAndUnit(17, 6));
    EXPECT_EQ(manager.GetLanguage(), 17);
    // Setting the unit also sets the shared length unit that CurrentLengthUnit reports.
    EXPECT_EQ(CurrentLengthUnit(), 6);
    SetLengthUnit(1);
    EXPECT_TRUE(manager.SetLanguageAndUnit(0, 0));  // keeps both and makes the unit current
    EXPECT_EQ(manager.GetLanguage(), 17);
    EXPECT_EQ(manager.GetUnit(), 6);
    EXPECT_EQ(CurrentLengthUnit(), 6);
    // Restores the defaults so the shared length unit is not left at 6 for later tests.
    manager.SetLanguageAndUnit(9, 1);
}

TEST(MxrqManager, CloseDocumentWithoutADocument)
{
    TMxrqManager manager(nullptr);
    manager.DocumentLoaded = true;
    manager.DocWidthDecimals = 3;
    manager.OptionCode = "PIXEL_PIXEL2";
    // Closing succeeds with no data loaded and still resets the flag, the decimals to 1, the
    // option code and the global DataManager.
    EXPECT_TRUE(manager.CloseDocument());
    EXPECT_FALSE(manager.DocumentLoaded);
    EXPECT_EQ(manager.DocWidthDecimals, 1);
    EXPECT_EQ(manager.OptionCode, "");
    EXPECT_EQ(DataManager, nullptr);
}

}  // namespace
