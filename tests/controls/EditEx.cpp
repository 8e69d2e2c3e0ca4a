// Key handling of the edit control inside a dialog with a default button and Escape handling.
#include "viewer/controls/EditEx.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Key clicks and focus changes need the window to be shown and active, so this waits until the
// window manager activates it.
void ShowActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The dialog holds the edit, a second edit to take the focus and a default OK button.
// defaultPresses_ counts Enters that reach the button, and rejects_ counts Escapes the dialog acts
// on.
class EditInDialog : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&dialog_);
        edit_ = new TEditEx(&dialog_);
        next_ = new QLineEdit(&dialog_);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog_);
        ok->setDefault(true);
        layout->addWidget(edit_);
        layout->addWidget(next_);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++defaultPresses_; });
        QObject::connect(&dialog_, &QDialog::rejected, [this] { ++rejects_; });
        // Each handler appends a token, so events_ shows which handlers ran and in what order. The
        // key handlers add the key's code, such as 13 for Return, 27 for Escape and 9 for Tab.
        edit_->OnEnterKey = [this](TCustomEditEx&) { events_ += "enter "; };
        edit_->OnTabKey = [this](TCustomEditEx&) { events_ += "tab "; };
        edit_->OnCursorKey = [this](TCustomEditEx&, char& key) {
            events_ += "cursor" + std::to_string(key) + " ";
            key = 0;  // not used by the control
        };
        edit_->OnKeyPress = [this](TCustomEditEx&, char& key) {
            events_ += "press" + std::to_string(key) + " ";
        };
        edit_->setText(QStringLiteral("abc"));
        ShowActive(dialog_);
        edit_->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(edit_->hasFocus());
        // Recorded as it happens: a rejected dialog hides and takes the focus away again.
        QObject::connect(qApp, &QApplication::focusChanged, &dialog_,
                         [this](QWidget*, QWidget* now) { focusMoved_ |= now == next_; });
    }

    bool FocusMoved() const { return focusMoved_; }

    QDialog dialog_;
    TEditEx* edit_ = nullptr;
    QLineEdit* next_ = nullptr;
    bool focusMoved_ = false;
    int defaultPresses_ = 0;
    int rejects_ = 0;
    std::string events_;
};

}  // namespace

// One row of the key table. events must match exactly, so both missing and extra handler calls
// fail.
struct KeyCase {
    const char* name;
    std::function<void(TEditEx&)> setUp;
    Qt::Key key;
    const char* events;  // events raised, in order, after typing "x"
    const char* text;
    bool focusMoved;
    int defaultPresses;
    int rejects;
};

// Joins the dialog fixture with a KeyCase parameter.
class EditExKeys : public EditInDialog, public testing::WithParamInterface<KeyCase> {};

TEST_P(EditExKeys, RaisesItsEventsAndKeepsOrPassesTheKey)
{
    const KeyCase& c = GetParam();
    // setUp runs before any typing, so the flags it sets apply to both keystrokes.
    c.setUp(*edit_);
    QTest::keyClick(edit_, Qt::Key_X);  // the entry text "abc" was selected and is replaced
    // Typing "x" raises its own press event; clearing leaves only the tested key's events.
    events_.clear();
    QTest::keyClick(edit_, c.key);
    EXPECT_EQ(events_, c.events);
    EXPECT_EQ(edit_->text().toStdString(), c.text);
    EXPECT_EQ(FocusMoved(), c.focusMoved);
    EXPECT_EQ(defaultPresses_, c.defaultPresses);
    EXPECT_EQ(rejects_, c.rejects);
}

// Enter reaches OnKeyPress, not the default button. Enter-to-exit raises OnEnterKey and moves on.
// Escape with reset restores "abc". Escape-to-exit resets, moves on and still rejects the dialog.
// Tab exits by default. An arrow raises OnCursorKey. The last argument names each test from its
// name field.
INSTANTIATE_TEST_SUITE_P(
    Table, EditExKeys,
    testing::Values(
        KeyCase{"EnterReachesKeyPressButNeverTheDefaultButton", [](TEditEx&) {}, Qt::Key_Return,
                "press13 ", "x", false, 0, 0},
        KeyCase{"EnterToExitRaisesEnterKeyAndMovesOn",
                [](TEditEx& e) { e.SetEnterKeyToExit(true); }, Qt::Key_Return, "enter ", "x", true,
                0, 0},
        KeyCase{"EscapeWithResetRestoresTheEntryTextAndKeepsTheKey",
                [](TEditEx& e) { e.SetEscToReset(true); }, Qt::Key_Escape, "press27 ", "abc",
                false, 0, 0},
        KeyCase{"EscapeToExitResetsMovesOnAndTheDialogStillGetsIt",
                [](TEditEx& e) { e.SetEscToExit(true); }, Qt::Key_Escape, "", "abc", true, 0, 1},
        KeyCase{"EscapeHandlerThatClearsBothFlagsChangesNothing",
                [](TEditEx& e) {
                    e.SetEscToExit(true);
                    e.OnEscapeKey = [](TCustomEditEx&, bool& reset, bool& exit) {
                        reset = false;
                        exit = false;
                    };
                },
                Qt::Key_Escape, "press27 ", "x", false, 0, 0},
        KeyCase{"TabKeptRaisesTabKeyAndTheFocusStays",
                [](TEditEx& e) { e.SetTabKeyToExit(false); }, Qt::Key_Tab, "tab press9 ", "x",
                false, 0, 0},
        KeyCase{"TabToExitRaisesTabKeyAndTheWindowMovesTheFocus", [](TEditEx&) {}, Qt::Key_Tab,
                "tab ", "x", true, 0, 0},
        KeyCase{"ArrowRaisesCursorKeyWithItsCode", [](TEditEx&) {}, Qt::Key_Up, "cursor38 ", "x",
                false, 0, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// OnCursorKey sets the key to 0, yet the caret still moves; end(false) first puts it after "abc",
// at 3.
TEST_F(EditInDialog, ArrowKeysStillMoveTheCaret)
{
    edit_->end(false);
    QTest::keyClick(edit_, Qt::Key_Left);
    EXPECT_EQ(events_, "cursor37 ");
    EXPECT_EQ(edit_->cursorPosition(), 2);
    QTest::keyClick(edit_, Qt::Key_Right);
    EXPECT_EQ(edit_->cursorPosition(), 3);
}

// With Control, Left moves the caret to the start (0), and both arrows still raise OnCursorKey
// with codes 37 and 40.
TEST_F(EditInDialog, ArrowKeysWithControlStillRaiseCursorKey)
{
    QTest::keyClick(edit_, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(edit_, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(events_, "cursor37 cursor40 ");
    EXPECT_EQ(edit_->cursorPosition(), 0);
}

// Setting the key to 0 drops that character, so typing "pqr" after "abc" gives "abcpr".
TEST_F(EditInDialog, KeyPressHandlerCanDropACharacter)
{
    edit_->OnKeyPress = [](TCustomEditEx&, char& key) {
        if (key == 'q')
            key = 0;
    };
    edit_->end(false);
    QTest::keyClicks(edit_, "pqr");
    EXPECT_EQ(edit_->text(), QStringLiteral("abcpr"));
}

// OnExit still sees edit mode on, and OnEnter still sees it off. Entering records EntryText and
// clears Modified. Leaving ends edit mode but keeps Modified.
TEST_F(EditInDialog, FocusLifecycleTracksEntryTextModifiedAndEditMode)
{
    bool editModeInOnEnter = true;
    bool editModeInOnExit = false;
    edit_->OnEnter = [&](TCustomEditEx& sender) { editModeInOnEnter = sender.IsEditMode(); };
    edit_->OnExit = [&](TCustomEditEx& sender) { editModeInOnExit = sender.IsEditMode(); };
    next_->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(edit_->IsEditMode());
    EXPECT_TRUE(editModeInOnExit);
    edit_->setText(QStringLiteral("entry"));
    edit_->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(editModeInOnEnter);
    EXPECT_TRUE(edit_->IsEditMode());
    EXPECT_FALSE(edit_->Modified());
    EXPECT_EQ(edit_->EntryText(), QStringLiteral("entry"));
    QTest::keyClick(edit_, Qt::Key_Z);
    EXPECT_TRUE(edit_->Modified());
    next_->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(edit_->Modified());  // kept until the next entry
}

// The defaults are no reset on Escape and exit on Tab.
TEST(EditEx, EscToExitAlsoSetsEscToResetButNotBack)
{
    TEditEx edit;
    EXPECT_FALSE(edit.EscToReset());
    EXPECT_TRUE(edit.TabKeyToExit());
    edit.SetEscToExit(true);
    EXPECT_TRUE(edit.EscToReset());
    edit.SetEscToExit(false);
    EXPECT_TRUE(edit.EscToReset());
}

// SetAlignment sets the matching Qt flag, and Alignment reads back the enum value.
TEST(EditEx, AlignmentMapsToTheEditsAlignment)
{
    TEditEx edit;
    edit.SetAlignment(taRightJustify);
    EXPECT_TRUE(edit.alignment() & Qt::AlignRight);
    edit.SetAlignment(taCenter);
    EXPECT_TRUE(edit.alignment() & Qt::AlignHCenter);
    EXPECT_EQ(edit.Alignment(), taCenter);
}

namespace {

// A window holding the edit first, then the widgets that `build` adds, in tab order.
struct Form {
    // Widgets made by build are created after the edit, so they follow it in the default tab
    // order. They are also added to the layout after it.
    explicit Form(const std::function<void(QWidget&)>& build)
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new TEditEx(&window);
        layout->addWidget(edit);
        build(window);
        // Only direct children are added, so a nested child like the frame's edit stays in its own
        // layout.
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != edit)
                layout->addWidget(child);
        // The window is shown so that the hidden test control really counts as hidden.
        window.show();
    }
    QWidget window;
    TEditEx* edit;
};

}  // namespace

// The disabled and the hidden edits are skipped. The ClickFocus edit, which Tab would not reach,
// is still taken.
TEST(EditExNextControl, SkipsDisabledAndHiddenControlsButNotThoseOutOfTheTabOrder)
{
    QLineEdit* target = nullptr;
    Form form([&](QWidget& w) {
        (new QLineEdit(&w))->setEnabled(false);
        (new QLineEdit(&w))->setVisible(false);
        target = new QLineEdit(&w);
        target->setFocusPolicy(Qt::ClickFocus);
    });
    EXPECT_EQ(form.edit->SearchNextControl(), target);
}

// A focusable frame with a child is passed over in favour of its child.
TEST(EditExNextControl, SkipsAControlWithChildrenAndTakesTheChild)
{
    QLineEdit* inner = nullptr;
    Form form([&](QWidget& w) {
        auto* frame = new QFrame(&w);
        frame->setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(frame);
        inner = new QLineEdit(frame);
        layout->addWidget(inner);
    });
    EXPECT_EQ(form.edit->SearchNextControl(), inner);
}

// The order edit → before → edit makes the search wrap to a control created later but placed
// before the edit.
TEST(EditExNextControl, WrapsAroundToAnEarlierControl)
{
    Form form([](QWidget&) {});
    auto* before = new QLineEdit(&form.window);
    form.window.layout()->addWidget(before);
    before->show();
    QWidget::setTabOrder(form.edit, before);
    QWidget::setTabOrder(before, form.edit);
    EXPECT_EQ(form.edit->SearchNextControl(), before);
}

// A label and a disabled edit do not qualify, so the search returns the edit itself. A lone edit
// without a parent does the same.
TEST(EditExNextControl, StaysOnTheControlWhenNoOtherQualifies)
{
    Form form([](QWidget& w) {
        new QLabel(QStringLiteral("label"), &w);
        (new QLineEdit(&w))->setEnabled(false);
    });
    EXPECT_EQ(form.edit->SearchNextControl(), form.edit);
    TEditEx alone;
    EXPECT_EQ(alone.SearchNextControl(), &alone);
}
