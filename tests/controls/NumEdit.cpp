// The numeric edit: display, reading back, range repair, key filter, cleared state, up-down
// mode, and the mended faults (no fixed buffer, saturated integer, non-finite values, locale).
#include "viewer/controls/NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

// The second edit takes the focus away, so prefix and suffix show. Each test starts with the
// numeric edit unfocused.
class NumEditInWindow : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window_);
        num_ = new TNumEdit(&window_);
        other_ = new QLineEdit(&window_);
        layout->addWidget(num_);
        layout->addWidget(other_);
        window_.show();
        QApplication::setActiveWindow(&window_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        Leave();  // the window gave the first control the focus
    }

    void Enter() { num_->setFocus(Qt::TabFocusReason); }
    void Leave() { other_->setFocus(Qt::TabFocusReason); }
    QString Shown() const { return num_->text(); }

    QWidget window_;
    TNumEdit* num_ = nullptr;
    QLineEdit* other_ = nullptr;
};

}  // namespace

// Unfocused, the edit shows prefix, rounded number and suffix, while Real keeps 12.3456. Entering
// shows the bare number, selected in full. Real then reads that shown text, so it becomes 12.346.
TEST_F(NumEditInWindow, ShowsPrefixNumberSuffixAndReadsTheShownNumberBack)
{
    num_->SetNumDecimals(3);
    num_->SetPrefix("D=");
    num_->SetSuffix("m");
    num_->Loaded();
    num_->SetReal(12.3456);
    EXPECT_EQ(Shown(), QStringLiteral("D=12.346m"));
    EXPECT_DOUBLE_EQ(num_->Real(), 12.3456);
    Enter();
    EXPECT_EQ(Shown(), QStringLiteral("12.346"));
    EXPECT_EQ(num_->selectedText(), Shown());
    EXPECT_DOUBLE_EQ(num_->Real(), 12.346);
    EXPECT_EQ(num_->Integer(), 12);
    Leave();
    EXPECT_EQ(Shown(), QStringLiteral("D=12.346m"));
}

// With the default of 0 decimals, 12.3 shows as "12" and the point key is refused.
TEST_F(NumEditInWindow, WithoutDecimalsShowsNoPointAndRefusesIt)
{
    num_->Loaded();
    num_->SetReal(12.3);
    EXPECT_EQ(Shown(), QStringLiteral("12"));
    Enter();
    num_->end(false);
    QTest::keyClick(num_, Qt::Key_Period);
    EXPECT_EQ(Shown(), QStringLiteral("12"));
}

// Before Loaded, the range is 0..0. Loaded replaces only a fully zero range; a set Max of 5 stays
// with Min 0.
TEST(NumEdit, StartsAtZeroWithAnEmptyRange)
{
    TNumEdit num;
    EXPECT_EQ(num.text(), QStringLiteral("0"));
    EXPECT_EQ(num.Max(), 0);
    EXPECT_EQ(num.Min(), 0);
    EXPECT_TRUE(num.EnableNegative());
    num.Loaded();
    EXPECT_EQ(num.Max(), 1000000);
    EXPECT_EQ(num.Min(), -1000000);
    TNumEdit ranged;
    ranged.SetMax(5);
    ranged.Loaded();
    EXPECT_EQ(ranged.Max(), 5);
    EXPECT_EQ(ranged.Min(), 0);
}

// SetNumDecimals clamps its argument to 0..1000.
TEST(NumEdit, DecimalsAreNeverNegativeAndBounded)
{
    TNumEdit num;
    num.SetNumDecimals(-2);
    EXPECT_EQ(num.NumDecimals(), 0);
    num.SetNumDecimals(5000);
    EXPECT_EQ(num.NumDecimals(), 1000);
}

// 1e300 with 3 decimals is 301 digits, a point and ".000"'s three zeros: 305 characters. 0.5 with
// 400 decimals is "0." plus 400 digits: 402.
TEST(NumEdit, HugeValuesAndManyDecimalsNeedNoFixedBuffer)
{
    TNumEdit num;
    num.SetNumDecimals(3);
    num.SetReal(1e300);
    EXPECT_EQ(num.text().size(), 301 + 4);
    EXPECT_TRUE(num.text().endsWith(QStringLiteral(".000")));
    num.SetNumDecimals(400);
    num.SetReal(0.5);
    EXPECT_EQ(num.text().size(), 402);
}

struct IntegerCase {
    double real;
    std::int32_t integer;
    double storedReal;
};

class NumEditInteger : public testing::TestWithParam<IntegerCase> {};

// Integer truncates toward zero (-0.7 → 0, -1.5 → -1) and saturates at the int32 bounds (3e9 →
// 2147483647). A non-finite value is stored as 0, so Real is 0 too.
TEST_P(NumEditInteger, TruncatesTowardZeroSaturatingAndTreatsNonFiniteAsZero)
{
    TNumEdit num;
    num.SetReal(GetParam().real);
    EXPECT_EQ(num.Integer(), GetParam().integer);
    EXPECT_EQ(num.Real(), GetParam().storedReal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumEditInteger,
    testing::Values(IntegerCase{12.9, 12, 12.9}, IntegerCase{-0.7, 0, -0.7},
                    IntegerCase{-1.5, -1, -1.5}, IntegerCase{2147483647.5, 2147483647, 2147483647.5},
                    IntegerCase{3e9, 2147483647, 3e9}, IntegerCase{-3e9, -2147483647 - 1, -3e9},
                    IntegerCase{1e300, 2147483647, 1e300},
                    IntegerCase{std::numeric_limits<double>::infinity(), 0, 0},
                    IntegerCase{-std::numeric_limits<double>::infinity(), 0, 0},
                    IntegerCase{std::numeric_limits<double>::quiet_NaN(), 0, 0}));

// Text that parses to infinity, NaN or an overflow such as 1e400 reads as 0 for both Real and
// Integer.
TEST_F(NumEditInWindow, NonFiniteTextReadsAsNoNumber)
{
    num_->Loaded();
    num_->SetReal(7);
    Enter();
    for (const char* text : {"inf", "-infinity", "nan", "1e400"}) {
        num_->setText(QString::fromLatin1(text));
        EXPECT_EQ(num_->Real(), 0) << text;
        EXPECT_EQ(num_->Integer(), 0) << text;
    }
}

// While typing, Real is already clamped to 100, but the text stays "250" until the focus leaves.
TEST_F(NumEditInWindow, TypedValueOutOfRangeTakesTheBoundAndTheTextFollowsOnLeaving)
{
    num_->SetMin(0);
    num_->SetMax(100);
    Enter();
    QTest::keyClicks(num_, "250");
    EXPECT_EQ(num_->Real(), 100);
    EXPECT_EQ(Shown(), QStringLiteral("250"));
    Leave();
    EXPECT_EQ(Shown(), QStringLiteral("100"));
}

// Without Loaded the range is 0..0, so the typed 5, which replaces the selected "3", reads as 0.
TEST_F(NumEditInWindow, ControlMadeInCodeHasAnEmptyRangeUntilOneIsSet)
{
    num_->SetReal(3);
    Enter();
    QTest::keyClicks(num_, "5");
    EXPECT_EQ(num_->Real(), 0);
}

// The handler gets the parsed value and nrSetBound as the suggested repair. nrTakeNumber takes the
// handler's value, and nrKeepPrevious keeps the last value.
TEST_F(NumEditInWindow, OutOfRangeHandlerDecides)
{
    num_->SetMin(0);
    num_->SetMax(100);
    num_->SetReal(7);
    double seen = 0;
    enNumEdit_OutOfRange answer = nrTakeNumber;
    num_->OnOutOfRange = [&](TCustomNumEdit&, double& value, enNumEdit_OutOfRange& repair) {
        EXPECT_EQ(repair, nrSetBound);
        seen = value;
        value = 42 * 10;
        repair = answer;
    };
    Enter();
    QTest::keyClicks(num_, "250");
    EXPECT_EQ(seen, 250);
    EXPECT_EQ(num_->Real(), 420);  // taken unchecked
    answer = nrKeepPrevious;
    // setText goes through the same range handling as typing.
    num_->setText(QStringLiteral("-5"));
    EXPECT_EQ(num_->Real(), 420);
}

struct FilterCase {
    const char* text;
    int selectionStart;
    int selectionLength;
    bool enableNegative;
    int decimals;
    Qt::Key key;
    const char* after;
};

class NumEditKeyFilter : public NumEditInWindow, public testing::WithParamInterface<FilterCase> {};

TEST_P(NumEditKeyFilter, LetsOnlyKeysThroughThatCanMakeANumber)
{
    const FilterCase& c = GetParam();
    num_->Loaded();
    num_->SetNumDecimals(c.decimals);
    num_->SetEnableNegative(c.enableNegative);
    Enter();
    num_->setText(QString::fromLatin1(c.text));
    num_->setSelection(c.selectionStart, c.selectionLength);
    // With a zero-length selection, the caret is placed at selectionStart.
    if (c.selectionLength == 0)
        num_->setCursorPosition(c.selectionStart);
    QTest::keyClick(num_, c.key);
    EXPECT_EQ(Shown().toStdString(), c.after);
}

// A minus is taken only at position 0 and only with negatives enabled, unless the existing minus
// is inside the selection. A point needs decimals and no other point left after the selection is
// replaced. A digit is refused before a minus. Letters, space and plus are refused; Backspace and
// Delete edit as usual.
INSTANTIATE_TEST_SUITE_P(
    Table, NumEditKeyFilter,
    testing::Values(FilterCase{"12", 0, 0, true, 0, Qt::Key_Minus, "-12"},
                    FilterCase{"12", 1, 0, true, 0, Qt::Key_Minus, "12"},
                    FilterCase{"12", 0, 0, false, 0, Qt::Key_Minus, "12"},
                    FilterCase{"-12", 0, 0, true, 0, Qt::Key_Minus, "-12"},
                    FilterCase{"-12", 0, 3, true, 0, Qt::Key_Minus, "-"},
                    FilterCase{"12", 2, 0, true, 2, Qt::Key_Period, "12."},
                    FilterCase{"1.5", 3, 0, true, 2, Qt::Key_Period, "1.5"},
                    FilterCase{"1.5", 0, 2, true, 2, Qt::Key_Period, ".5"},
                    FilterCase{"1.5", 2, 1, true, 2, Qt::Key_Period, "1.5"},
                    FilterCase{"-12", 0, 0, true, 0, Qt::Key_5, "-12"},
                    FilterCase{"-12", 1, 0, true, 0, Qt::Key_5, "-512"},
                    FilterCase{"-12", 0, 1, true, 0, Qt::Key_5, "512"},
                    FilterCase{"12", 2, 0, true, 0, Qt::Key_A, "12"},
                    FilterCase{"12", 2, 0, true, 0, Qt::Key_Space, "12"},
                    FilterCase{"12", 2, 0, true, 0, Qt::Key_Plus, "12"},
                    FilterCase{"12", 2, 0, true, 0, Qt::Key_Backspace, "1"},
                    FilterCase{"12", 0, 0, true, 0, Qt::Key_Delete, "2"}));

// Ctrl+V is refused even when the clipboard holds a valid number.
TEST_F(NumEditInWindow, ClipboardKeysAreRefused)
{
    QApplication::clipboard()->setText(QStringLiteral("99"));
    num_->Loaded();
    Enter();
    num_->setText(QStringLiteral("12"));
    QTest::keyClick(num_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Shown(), QStringLiteral("12"));
}

// Enter-to-exit from the edit control base still works here: OnEnterKey runs once and the focus
// moves on.
TEST_F(NumEditInWindow, EnterStillReachesTheEditControlsHandling)
{
    int enters = 0;
    num_->SetEnterKeyToExit(true);
    num_->OnEnterKey = [&](TCustomEditEx&) { ++enters; };
    Enter();
    QTest::keyClick(num_, Qt::Key_Return);
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(other_->hasFocus());
}

// SetClearStart blanks the text, and SetReal does not end that state. Entering shows the value,
// and after leaving Cleared is false and the value stays shown.
TEST_F(NumEditInWindow, ClearedStateShowsNothingUntilTheValueIsEdited)
{
    num_->Loaded();
    num_->SetReal(5);
    num_->SetClearStart(true);
    EXPECT_EQ(Shown(), QString());
    num_->SetReal(6);  // does not end the cleared state
    EXPECT_EQ(Shown(), QString());
    Enter();
    EXPECT_EQ(Shown(), QStringLiteral("6"));
    Leave();
    EXPECT_FALSE(num_->Cleared());
    EXPECT_EQ(Shown(), QStringLiteral("6"));
}

// Escape resets to the text at entry and leaves Modified false. Leaving then returns to the
// cleared, empty display.
TEST_F(NumEditInWindow, EscapeResetToTheEmptyTextKeepsTheClearedState)
{
    num_->Loaded();
    num_->SetEscToReset(true);
    num_->Clear();
    Enter();
    EXPECT_EQ(Shown(), QStringLiteral("0"));
    QTest::keyClick(num_, Qt::Key_Escape);
    EXPECT_FALSE(num_->Modified());
    Leave();
    EXPECT_TRUE(num_->Cleared());
    EXPECT_EQ(Shown(), QString());
}

// A German locale uses a comma for decimals in the C number functions. The edit must still show
// and parse a point. Both values are read before the locale goes back to "C" for later tests.
TEST_F(NumEditInWindow, NumbersUseAPointWhateverTheLocale)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    num_->Loaded();
    num_->SetNumDecimals(2);
    num_->SetReal(1.5);
    const QString shown = Shown();
    Enter();
    num_->selectAll();
    QTest::keyClicks(num_, "2.25");
    const double real = num_->Real();
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(shown, QStringLiteral("1.50"));
    EXPECT_EQ(real, 2.25);
}

// UpDownEntry(false) shows the integer part, and the next UpDownSetText is ignored and ends the
// mode, showing "12.9" again. With true, "13" becomes the value, shown with one decimal. Text that
// is no number gives 0.
TEST(NumEdit, UpDownModeWorksOnTheInteger)
{
    TNumEdit num;
    num.Loaded();
    num.SetNumDecimals(1);
    num.SetReal(12.9);
    num.UpDownEntry(false);
    EXPECT_EQ(num.UpDownText(), QStringLiteral("12"));
    num.UpDownSetText(QStringLiteral("50"));  // ignored, and the mode ends
    EXPECT_EQ(num.Real(), 12.9);
    EXPECT_EQ(num.UpDownText(), QStringLiteral("12.9"));
    num.UpDownEntry(true);
    EXPECT_EQ(num.UpDownText(), QStringLiteral("12"));
    num.UpDownSetText(QStringLiteral("13"));
    EXPECT_EQ(num.Real(), 13);
    EXPECT_EQ(num.text(), QStringLiteral("13.0"));
    num.UpDownEntry(true);
    num.UpDownSetText(QStringLiteral("x"));
    EXPECT_EQ(num.Real(), 0);
}
