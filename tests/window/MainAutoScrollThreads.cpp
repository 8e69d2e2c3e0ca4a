// Auto scroll started and stopped two hundred times through the main window at random moments:
// right after the start with the first render still outstanding, while a render is queued, after
// swaps, by clicks, menus, commands and by closing the window. No stop may hang, and no render
// may run once auto scroll has stopped.
#include "ImageFormFixture.h"

#include <QCoreApplication>
#include <QMenu>

#include <random>

namespace {

class MainAutoScrollThreadsTest : public ImageFormTest {
protected:
    // A small view keeps each block render short; the image is written once for every window.
    std::unique_ptr<TMainForm> ScrollingForm()
    {
        if (image_.empty())
            image_ = WriteImage("BH.MOX");
        auto form = MakeForm();
        form->resize(420, 320);
        ShowAndSettle(*form);
        form->OpenImageFile(image_);
        EXPECT_TRUE(form->Files.ImageOpen);
        Trigger(*form, "mvsFast");
        return form;
    }

private:
    std::string image_;
};

TEST_F(MainAutoScrollThreadsTest, RandomStartsAndStopsNeverHang)
{
    // Enough rounds for every way of stopping at every moment to come up many times, few enough
    // to stay short under the thread sanitizer, which sees a race however rarely it is hit.
    constexpr int kRounds = 200;
    constexpr int kRoundsAWindow = 50;
    std::mt19937 random(20240613);
    auto form = ScrollingForm();
    int stopsWhilePending = 0;
    int stopsAfterSwap = 0;
    int closes = 0;
    for (int round = 0; round < kRounds; ++round) {
        Trigger(*form, "mvAutoScroll");
        ASSERT_TRUE(form->AutoScrolling()) << "round " << round;
        const double base = form->Motion.Scroll.ScrollBaseDepth;
        // Let the worker and the timer run for a random while: from not at all to a few ticks.
        const int turns = std::uniform_int_distribution<int>(0, 12)(random);
        for (int turn = 0; turn < turns; ++turn) {
            // Now and then the view is moved to the end of the front image, so that the next
            // tick swaps (or holds, while the render is still outstanding).
            if (turn % 4 == 1 && turns % 2 == 1)
                form->Motion.Scroll.PaintOffset = form->View.Layout.ViewHeight + 1;
            if (turn % 4 == 2)
                form->OnRotTimer();
            QCoreApplication::processEvents();
        }
        stopsWhilePending += form->Motion.Scroll.RenderPending ? 1 : 0;
        stopsAfterSwap += form->Motion.Scroll.ScrollBaseDepth > base ? 1 : 0;
        // Every 50th round ends by closing the window.
        const int stop = round % kRoundsAWindow == kRoundsAWindow - 1
                             ? 5
                             : std::uniform_int_distribution<int>(0, 4)(random);
        switch (stop) {
        case 0:
            form->StopClick();
            break;
        case 1:
            form->ImageClick();
            break;
        case 2:
            emit form->SubMenu("mView")->aboutToShow();
            break;
        case 3:
            Trigger(*form, "mvbDefault");
            break;
        case 4:
            Trigger(*form, "mvTop");
            break;
        case 5:
            // Closing the window while it scrolls ends the worker before anything is freed.
            form->close();
            EXPECT_FALSE(form->AutoScrolling());
            form.reset();
            ++closes;
            form = ScrollingForm();
            break;
        }
        ASSERT_FALSE(form->AutoScrolling()) << "round " << round;
        // Renders queued before the stop find it stopped and draw nothing.
        QCoreApplication::processEvents();
        ASSERT_FALSE(form->Motion.Scroll.AutoScrollOn);
    }
    EXPECT_GT(stopsWhilePending, 0);
    EXPECT_GT(stopsAfterSwap, 0);
    EXPECT_GT(closes, 0);
}

}  // namespace
