// Rotation and auto scroll through the main window: the held buttons, the rotation menus and
// automatic rotation; auto scroll moving down the borehole, stopped by clicks, menus, the image's
// end, every command that lays out or rereads the view, and the window's close; the static view
// read anew after each stop.
#include "ImageFormFixture.h"
#include "viewer/window/FormControls.h"

#include <QGroupBox>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Adds two helpers to the image form fixture: one switches an opened form into the cylinder view,
// and one starts fast auto scroll and blocks until the scroll has swapped.
class MainMotionTest : public ImageFormTest {
protected:
    // Opens a form through the fixture and triggers mvOuterMode. The checks confirm view mode 1
    // and an enabled left rotation button, which the rotation tests below rely on before they
    // press or trigger anything.
    std::unique_ptr<TMainForm> CylinderForm()
    {
        auto form = OpenedForm();
        Trigger(*form, "mvOuterMode");
        EXPECT_EQ(form->View.Choices.ViewMode, 1);
        EXPECT_TRUE(form->RotLeftButton->isEnabled());
        return form;
    }

    // Starts auto scroll and waits until the view has moved on by one swap.
    static void StartAndSwap(TMainForm& form)
    {
        // The depth before the start is the baseline. ScrollBaseDepth passing it is taken as the
        // sign that the scroll has swapped to a deeper view.
        const double start = form.Files.CurrentDepth;
        // The speed is chosen before auto scroll starts, so the scroll runs at the fast setting
        // from its first step.
        form.MenuItem("mvsFast")->trigger();
        form.MenuItem("mvAutoScroll")->trigger();
        // An ASSERT in a void helper only leaves the helper. Callers that must stop on failure
        // wrap the call in ASSERT_NO_FATAL_FAILURE, as the paging test does.
        ASSERT_TRUE(form.AutoScrolling());
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.Motion.Scroll.ScrollBaseDepth > start; }, 30000));
    }
};

TEST_F(MainMotionTest, HeldButtonTurnsTheCylinderUntilReleased)
{
    const auto form = CylinderForm();
    struct Case {
        QToolButton* button;
        int direction;
    };
    // Direction 0 belongs to the left button and 1 to the right. Each case presses, waits for the
    // angle to change, releases, then checks which way and how far the angle went.
    for (const Case& c : {Case{form->RotLeftButton, 0}, Case{form->RotRightButton, 1}}) {
        const int before = form->Motion.Rotation.RotAngle;
        QTest::mousePress(c.button, Qt::LeftButton);
        EXPECT_TRUE(form->RotTimer->isActive());
        EXPECT_EQ(form->Motion.Rotation.RotDir, c.direction);
        // qWaitFor spins the event loop so RotTimer can fire while the button is held. If the
        // angle has not changed within 5 s, the case stops.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Motion.Rotation.RotAngle != before; }, 5000));
        QTest::mouseRelease(c.button, Qt::LeftButton);
        EXPECT_FALSE(form->RotTimer->isActive());
        // Releasing the button puts RotDir back to DefaultRotDir, whichever button was held.
        EXPECT_EQ(form->Motion.Rotation.RotDir, form->Motion.Rotation.DefaultRotDir);
        // Adding 360 before the modulo keeps the turn in 0..359 when the angle wrapped below its
        // start. For example, before 0 and after 355 gives (355 - 0 + 360) % 360 = 355, a turn to
        // the left.
        const int turned = (form->Motion.Rotation.RotAngle - before + 360) % 360;
        // The angle moves in whole 5-degree steps, so any turn must be a multiple of 5.
        EXPECT_EQ(turned % 5, 0);
        // Direction 1 increases the angle, so its turn lands under 180. The left button's decrease
        // wraps round: from 5 down by 10 gives (355 - 5 + 360) % 360 = 350, over 180.
        if (c.direction == 1)
            EXPECT_LT(turned, 180) << "turned the wrong way";
        else
            EXPECT_GT(turned, 180) << "turned the wrong way";
    }
}

TEST_F(MainMotionTest, RotationCommandStepsInTheChosenDirectionAndThePaintFollows)
{
    const auto form = CylinderForm();
    // The form shows the left mark although the default direction increases the angle.
    EXPECT_TRUE(form->MenuItem("mvrLeft")->isChecked());
    // The paint before any rotation is the reference that the rotated paint must differ from.
    const QImage before = PaintView(*form);
    Trigger(*form, "mvRotation");
    // With the default direction, one step from 0 gives 5.
    EXPECT_EQ(form->Motion.Rotation.RotAngle, 5);
    EXPECT_NE(PaintView(*form), before);

    Trigger(*form, "mvrLeft");
    EXPECT_TRUE(form->MenuItem("mvrLeft")->isChecked());
    EXPECT_FALSE(form->MenuItem("mvrRight")->isChecked());
    // Two left steps from 5 go 5 → 0 → 355, so the angle wraps at 360 instead of going negative.
    Trigger(*form, "mvRotation");
    Trigger(*form, "mvRotation");
    EXPECT_EQ(form->Motion.Rotation.RotAngle, 355);
    // After the left steps only the paint's size is compared, not its pixels.
    EXPECT_EQ(PaintView(*form).size(), before.size());
    // Choosing right moves the check mark and sets DefaultRotDir to 1, the same value the right
    // button's press puts in RotDir.
    Trigger(*form, "mvrRight");
    EXPECT_FALSE(form->MenuItem("mvrLeft")->isChecked());
    EXPECT_TRUE(form->MenuItem("mvrRight")->isChecked());
    EXPECT_EQ(form->Motion.Rotation.DefaultRotDir, 1);
}

TEST_F(MainMotionTest, AutomaticRotationRunsAtTheChosenSpeedUntilAClick)
{
    const auto form = CylinderForm();
    struct Case {
        const char* speedItem;
        int speed, step, interval;
    };
    // Each case pairs a speed item with the expected Speed value, the rotation step in degrees and
    // the timer interval in milliseconds. Fast is 20 every 50, normal 5 every 50, slow 3 every 60.
    for (const Case& c : {Case{"mvsFast", 0, 20, 50}, Case{"mvsNormal", 1, 5, 50}, Case{"mvsSlow", 2, 3, 60}}) {
        Trigger(*form, c.speedItem);
        EXPECT_EQ(form->Motion.Speed, c.speed);
        // The mvSpeed submenu's Tag mirrors Speed, so both must agree after each choice.
        EXPECT_EQ(TMainForm::Tag(form->MenuItem("mvSpeed")), c.speed);
        // The three speed items act as a radio group: only the chosen one is checked.
        for (const char* item : {"mvsFast", "mvsNormal", "mvsSlow"})
            EXPECT_EQ(form->MenuItem(item)->isChecked(), item == std::string(c.speedItem));
        Trigger(*form, "mvAutoRotation");
        EXPECT_TRUE(form->RotTimer->isActive());
        EXPECT_EQ(form->RotTimer->interval(), c.interval);
        EXPECT_EQ(form->Motion.Rotation.RotStep, c.step);
        const int before = form->Motion.Rotation.RotAngle;
        // Waiting for a change confirms that the timer really fires at this speed before the
        // click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Motion.Rotation.RotAngle != before; }, 5000));
        // A click on the locate panel ends automatic rotation and stops RotTimer, so the next case
        // starts from rest.
        QTest::mouseClick(form->LocatePanel, Qt::LeftButton);
        EXPECT_FALSE(form->RotTimer->isActive());
    }
}

TEST_F(MainMotionTest, AutoScrollMovesDownTheBoreholeUntilTheViewIsClicked)
{
    const auto form = OpenedForm();
    int overlayPaints = 0;
    // DrawOverlays is replaced by a counter. The test can then tell whether the scrolling view
    // calls it, without anything being drawn.
    form->DrawOverlays = [&](platform::Canvas&) { ++overlayPaints; };
    const double start = form->Files.CurrentDepth;
    StartAndSwap(*form);
    // RotTimer drives auto scroll as well as rotation, so it must be active while the view
    // scrolls.
    EXPECT_TRUE(form->RotTimer->isActive());
    EXPECT_GT(form->Files.CurrentDepth, start);
    EXPECT_GT(overlayPaints, 0) << "the scrolling view draws the overlays";

    // The click on the image at (5, 5) is the stop under test.
    QTest::mouseClick(form->Image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(form->AutoScrolling());
    EXPECT_FALSE(form->RotTimer->isActive());
    EXPECT_FALSE(form->Motion.Scroll.AutoScrollOn);
    // Back on the static view, at a depth of the scroll bar's grid at or above the scroll's.
    const double step = form->View.Layout.DepthStep;
    // The scroll bar's grid maps a bar value v to ScrollOrigin + v * DepthStep. For example,
    // origin 5.0, step 0.1 and value 12 give 6.2, and the stopped depth must equal that exactly.
    const double grid = form->Scrolling.ScrollOrigin + form->DepthScroll->value() * step;
    EXPECT_DOUBLE_EQ(form->Files.CurrentDepth, grid);
    EXPECT_GT(form->Files.CurrentDepth, start);
    // ReadDepth is optional. It must hold the depth the strip was reread at before it can be
    // compared.
    ASSERT_TRUE(form->Opened.Strips.ReadDepth());
    EXPECT_DOUBLE_EQ(*form->Opened.Strips.ReadDepth(), form->Files.CurrentDepth);
}

TEST_F(MainMotionTest, TheImagesEndStopsAutoScrollOnTheStaticView)
{
    const auto form = OpenedForm(900, 700, 1500);
    Trigger(*form, "mvsFast");
    Trigger(*form, "mvAutoScroll");
    ASSERT_TRUE(form->AutoScrolling());
    // No stop is sent: the scroll must end by itself when it runs out of image, within 60 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->AutoScrolling(); }, 60000));
    EXPECT_FALSE(form->RotTimer->isActive());
    // The stopped depth stays below RecEnd, and the strip is reread at exactly that depth.
    EXPECT_LT(form->Files.CurrentDepth, form->Files.ImageHeader.RecEnd);
    EXPECT_DOUBLE_EQ(*form->Opened.Strips.ReadDepth(), form->Files.CurrentDepth);
}

TEST_F(MainMotionTest, StopRightAfterTheStartShowsTheStaticViewWithItsBrightness)
{
    const auto form = OpenedForm();
    // Brightness is changed before the start, so the still paint taken next is the reference the
    // stop must return to.
    Trigger(*form, "mvbBrightness");
    const QImage still = PaintView(*form);
    Trigger(*form, "mvAutoScroll");
    ASSERT_TRUE(form->AutoScrolling());
    // StopClick is called straight after the start, with no event loop run in between. The paint
    // must then match the still image pixel for pixel, brightness included.
    form->StopClick();
    EXPECT_EQ(PaintView(*form), still);
}

TEST_F(MainMotionTest, EveryMenuAndFramePanelStopsAutoScroll)
{
    const auto form = OpenedForm();
    // Each entry is one way to stop the scroll: the four top menus' aboutToShow signals, clicks on
    // three panels, and a click near the form's bottom-right corner.
    const std::vector<std::function<void()>> stops = {
        [&] { emit form->SubMenu("mFile")->aboutToShow(); },
        [&] { emit form->SubMenu("mView")->aboutToShow(); },
        [&] { emit form->SubMenu("mOption")->aboutToShow(); },
        [&] { emit form->SubMenu("mHelp")->aboutToShow(); },
        [&] { QTest::mouseClick(form->Panel5, Qt::LeftButton); },
        [&] { QTest::mouseClick(form->LocatePanel, Qt::LeftButton); },
        [&] { QTest::mouseClick(form->InformationGroup, Qt::LeftButton); },
        [&] { QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(form->width() - 2, form->height() - 2)); },
    };
    // Auto scroll is restarted before every stop, so each entry is checked on its own. The index
    // in the message names the stop that failed.
    for (std::size_t i = 0; i < stops.size(); ++i) {
        Trigger(*form, "mvAutoScroll");
        ASSERT_TRUE(form->AutoScrolling());
        stops[i]();
        EXPECT_FALSE(form->AutoScrolling()) << "stop " << i;
        EXPECT_FALSE(form->RotTimer->isActive()) << "stop " << i;
    }
}

TEST_F(MainMotionTest, CommandsThatLayOutOrRereadTheViewStopAutoScrollFirst)
{
    const auto form = OpenedForm();
    // Each command either lays the view out again or rereads it; its name labels any failure.
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"zoom up", [&] { Trigger(*form, "ZoomUpDumm"); }},
        {"zoom down", [&] { Trigger(*form, "ZoomDownDumm"); }},
        {"next page", [&] { Trigger(*form, "mvNext"); }},
        {"top", [&] { Trigger(*form, "mvTop"); }},
        {"brightness", [&] { Trigger(*form, "mvbDarkness"); }},
        {"monitor", [&] { Trigger(*form, "momAdj1"); }},
        {"pixel mode", [&] { Trigger(*form, "moPixelType"); }},
        {"scale mode", [&] { Trigger(*form, "moScaleType"); }},
        {"resize", [&] { form->resize(form->width() + 40, form->height() + 30); }},
        {"open", [&] { form->OpenImageFile(WriteImage("OTHER.MOX")); }},
    };
    for (const auto& [name, command] : commands) {
        Trigger(*form, "mvAutoScroll");
        ASSERT_TRUE(form->AutoScrolling()) << name;
        command();
        // qWait(0) lets queued events run, such as those of the resize, before the stop is
        // checked.
        QTest::qWait(0);
        EXPECT_FALSE(form->AutoScrolling()) << name;
        // The command's own view is what shows: a fresh read at the same depth paints alike.
        const QImage shown = PaintView(*form);
        // Had a scroll frame painted after the command, this reread would change the picture and
        // the comparison would fail.
        form->ReadStripAt(form->Files.CurrentDepth);
        EXPECT_EQ(PaintView(*form), shown) << name;
    }
}

TEST_F(MainMotionTest, PagingDuringAutoScrollStopsFirstAndPagesFromWhereTheViewStands)
{
    const auto form = OpenedForm();
    // The grid built from the bar's origin and step converts between depths and bar positions
    // through PositionAt and DepthAt.
    const TDepthGrid grid{form->Scrolling.ScrollOrigin, form->View.Layout.DepthStep};
    const int page = form->DepthScroll->pageStep();
    ASSERT_GT(page, 0);
    // Sends one wheel notch straight to the scroll bar: angleDelta y = -120 is one notch toward
    // the bottom.
    const auto wheelDown = [&] {
        const QPoint middle = form->DepthScroll->rect().center();
        QWheelEvent wheel(middle, form->DepthScroll->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->DepthScroll, &wheel);
    };
    // One notch moves the bar by the system's wheelScrollLines. With 3 lines, the expected shift
    // is 3 positions.
    const int lines = QApplication::wheelScrollLines();
    struct Move {
        const char* name;
        std::function<void()> command;
        int shift;  // from where the view stood
    };
    // Each move pairs a command with the bar shift expected from the position the scroll had
    // reached, not from the top where it started.
    const std::vector<Move> moves = {
        {"next page", [&] { Trigger(*form, "mvNext"); }, page},
        {"previous page", [&] { Trigger(*form, "mvPrevious"); }, -page},
        {"trough below the thumb", [&] { form->DepthScroll->triggerAction(QAbstractSlider::SliderPageStepAdd); },
         page},
        {"trough above the thumb", [&] { form->DepthScroll->triggerAction(QAbstractSlider::SliderPageStepSub); },
         -page},
        {"arrow below the thumb", [&] { form->DepthScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
         1},
        {"wheel", wheelDown, lines},
        {"bar's end", [&] { form->DepthScroll->triggerAction(QAbstractSlider::SliderToMaximum); },
         form->DepthScroll->maximum()},
    };
    for (const auto& [name, command, shift] : moves) {
        // Every move starts from the top, so each scroll begins at the same place.
        Trigger(*form, "mvTop");
        ASSERT_NO_FATAL_FAILURE(StartAndSwap(*form));
        // The scroll goes past the page that paging from the top would reach.
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid.PositionAt(form->Files.CurrentDepth) > page + 2; }, 30000));
        // The position at the moment of the command is the base the shift is added to.
        const int standing = grid.PositionAt(form->Files.CurrentDepth);
        command();
        EXPECT_FALSE(form->AutoScrolling()) << name;
        // The expected value is capped at the bar's maximum. For the bar's end, standing + maximum
        // always exceeds it: standing 12 and maximum 40 give 52, capped to 40.
        const int expected = std::min(standing + shift, form->DepthScroll->maximum());
        EXPECT_EQ(form->DepthScroll->value(), expected) << name;
        // The depth must sit on the grid point of the new bar value. The 1e-9 tolerance allows for
        // rounding in origin + value * step.
        EXPECT_NEAR(form->Files.CurrentDepth, grid.DepthAt(expected), 1e-9) << name;
        EXPECT_DOUBLE_EQ(*form->Opened.Strips.ReadDepth(), form->Files.CurrentDepth) << name;
    }
}

TEST_F(MainMotionTest, ClosingTheWindowWhileItScrollsOrRotatesStopsEverything)
{
    auto form = OpenedForm();
    StartAndSwap(*form);
    // close() alone must stop both the scroll and the timer, while the form still exists.
    form->close();
    EXPECT_FALSE(form->AutoScrolling());
    EXPECT_FALSE(form->RotTimer->isActive());
    form.reset();

    form = OpenedForm();
    // The form is destroyed right after the start, with no wait for a swap.
    Trigger(*form, "mvAutoScroll");
    form.reset();  // destroyed while the worker has a render outstanding

    form = CylinderForm();
    // Automatic rotation is the third case: closing the window must stop RotTimer for it too.
    Trigger(*form, "mvAutoRotation");
    form->close();
    EXPECT_FALSE(form->RotTimer->isActive());
}

}  // namespace
