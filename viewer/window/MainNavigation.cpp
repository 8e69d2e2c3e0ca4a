// Moving along the borehole: the scroll bar's grid of depth steps, the thumb drag with the depth
// shown beside it, paging, going to a depth, and what the depth scale shows.
#include "viewer/window/Main.h"

#include "platform/ui/Cursor.h"
#include "viewer/controls/NumEdit.h"
#include "viewer/window/DepthDlg.h"
#include "viewer/window/model/DepthNavigation.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

TDepthScrollState TMainForm::ScrollState() const
{
    // Packs the bar's enabled flag, value, maximum and page step so that the position functions
    // MoveScrollTo takes can work from them alone.
    return {DepthScroll->isEnabled(), DepthScroll->value(), DepthScroll->maximum(), DepthScroll->pageStep()};
}

void TMainForm::UpdateScrollRange(int positionToKeep)
{
    // The range comes from the image's start and end records, the depth step, pixels per step,
    // view height and the position to keep. The scroll origin and current depth are stored even
    // when the bar is then disabled.
    const TScrollRange range =
        ::UpdateScrollRange({Files.ImageHeader.RecStart, Files.ImageHeader.RecEnd, View.Layout.DepthStep,
                             View.Layout.PixelsPerStep, View.Layout.ViewHeight, positionToKeep});
    Scrolling.ScrollOrigin = range.ScrollOrigin;
    Files.CurrentDepth = range.CurrentDepth;
    if (!range.Scroll) {
        DepthScroll->setEnabled(false);
        return;
    }
    // The bar's own change events would read a strip at every step of setting it.
    const bool locked = Scrolling.ScrollChangeLocked;
    Scrolling.ScrollChangeLocked = true;
    DepthScroll->setRange(0, range.Scroll->Maximum);
    DepthScroll->setValue(range.Scroll->Position);
    DepthScroll->setPageStep(range.Scroll->LargeChange);
    // The earlier lock is restored rather than cleared, so a caller that already held it still
    // holds it.
    Scrolling.ScrollChangeLocked = locked;
    DepthScroll->setEnabled(true);
}

void TMainForm::DepthScrollChange()
{
    StopAutoScroll();
    // The grid maps a bar value to a depth from the scroll origin and the depth step; when
    // DepthForScrollChange gives no depth, nothing is reread.
    const TDepthGrid grid{Scrolling.ScrollOrigin, View.Layout.DepthStep};
    const auto depth = DepthForScrollChange(grid, DepthScroll->value(), Files.CurrentDepth,
                                            Scrolling.ScrollChangeLocked);
    if (!depth)
        return;
    Files.CurrentDepth = *depth;
    RereadAndShow();
}

void TMainForm::DepthScrollScroll(int scrollCode)
{
    StopAutoScroll();
    // The scroll code alone decides whether the depth box shows the thumb's depth, follows the
    // thumb, stays visible, what lock is left and whether the change is applied now.
    const TScrollCodeAction action = DepthScrollAction(scrollCode);
    const int position = DepthScroll->sliderPosition();
    if (action.ShowDepth) {
        DepthBox->SetReal(TDepthGrid{Scrolling.ScrollOrigin, View.Layout.DepthStep}.DepthAt(position));
        DepthBox->SetTextEx();
    }
    if (action.FollowThumb) {
        if (const auto place = DepthBoxPlace(DepthScroll->height(), DepthBox->height(), DepthBox->width(),
                                             ImageBox->width(), position, DepthScroll->maximum()))
            DepthBox->move(place->Left, place->Top);
    }
    DepthBox->setVisible(action.DepthBoxVisible);
    // The lock stays set as the action leaves it, and later DepthScrollChange calls pass it on to
    // DepthForScrollChange.
    Scrolling.ScrollChangeLocked = action.ScrollChangeLocked;
    if (action.CallChange)
        DepthScrollChange();
}

void TMainForm::DepthScrollActionTriggered(int action)
{
    // Only a slider move with the thumb held down counts as a drag and goes on as a thumb track;
    // every other action passes code 0.
    const bool dragged = action == QAbstractSlider::SliderMove && DepthScroll->isSliderDown();
    const bool scrolling = AutoScrolling();
    // The asked position and the move are read before DepthScrollScroll, because stopping auto
    // scroll resets the bar's value.
    const int asked = DepthScroll->sliderPosition();
    const int moved = asked - DepthScroll->value();
    DepthScrollScroll(dragged ? kScrollThumbTrack : 0);
    if (!scrolling || dragged)
        return;
    // The bar took its action from a position that auto scroll never moved; the stop has set
    // the position where the view stands, and the action is taken again from there.
    const int value = DepthScroll->value();
    const int single = DepthScroll->singleStep();
    const int page = DepthScroll->pageStep();
    // With value 40, single step 1 and page step 10, a single step down gives 39 and a page step
    // up gives 50; a wheel that asked for 3 more gives 43.
    int target = value + moved;  // a wheel's move
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: target = value + single; break;
    case QAbstractSlider::SliderSingleStepSub: target = value - single; break;
    case QAbstractSlider::SliderPageStepAdd: target = value + page; break;
    case QAbstractSlider::SliderPageStepSub: target = value - page; break;
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum: target = asked; break;
    default: break;
    }
    // The target is clamped, so a step past either end stops at the bar's minimum or maximum.
    DepthScroll->setSliderPosition(std::clamp(target, DepthScroll->minimum(), DepthScroll->maximum()));
}

void TMainForm::MoveScrollTo(std::optional<int> (*target)(const TDepthScrollState&))
{
    StopAutoScroll();
    // A target that gives no position leaves the bar where it is.
    if (const auto position = target(ScrollState()))
        DepthScroll->setValue(*position);
}

void TMainForm::mvPreviousClick()
{
    MoveScrollTo(PreviousPagePosition);
}

void TMainForm::mvNextClick()
{
    MoveScrollTo(NextPagePosition);
}

void TMainForm::mvTopClick()
{
    MoveScrollTo(TopPosition);
}

void TMainForm::mvBottomClick()
{
    MoveScrollTo(BottomPosition);
}

void TMainForm::mvDepthSetClick()
{
    StopAutoScroll();
    // The bounds are passed end first, then start, then the depth to show.
    const auto depth = AskDepth(this, Language.LanguageId, Files.ImageHeader.RecEnd, Files.ImageHeader.RecStart,
                                Files.CurrentDepth);
    if (!depth)
        return;
    Files.CurrentDepth = *depth;
    UpdateLayout();
    InvalidateView();
    platform::SetScreenCursor(platform::ScreenCursor::Default);
}

void TMainForm::DepthViewModeClick(int mode)
{
    // Choosing the mode already shown skips the refit and the repaint.
    if (mode == View.DepthViewMode)
        return;
    View.DepthViewMode = mode;
    RefitDepthScale();
    InvalidateView();
    platform::SetScreenCursor(platform::ScreenCursor::Default);
}

void TMainForm::moRecordOnlyClick()
{
    // Mode numbers run 0 to 3 across the four menu items, and only DepthViewModeClick stores them.
    DepthViewModeClick(0);
}

void TMainForm::moBothClick()
{
    DepthViewModeClick(1);
}

void TMainForm::moAdjustOnlyClick()
{
    DepthViewModeClick(2);
}

void TMainForm::moRecordAndElvClick()
{
    DepthViewModeClick(3);
}
