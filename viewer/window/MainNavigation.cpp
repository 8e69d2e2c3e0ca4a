// Moving along the borehole: the scroll bar's grid of depth steps, the thumb drag with the depth
// shown beside it, paging, going to a depth, and what the depth scale shows.
#include "viewer/window/Main.h"

#include "platform/ui/Cursor.h"
#include "viewer/controls/NumEdit.h"
#include "viewer/window/DepthDlg.h"
#include "viewer/window/model/DepthNavigation.h"

#include <QScrollArea>
#include <QScrollBar>

TDepthScrollState TMainForm::ScrollState() const
{
    return {DepthScroll->isEnabled(), DepthScroll->value(), DepthScroll->maximum(), DepthScroll->pageStep()};
}

void TMainForm::UpdateScrollRange(int positionToKeep)
{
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
    Scrolling.ScrollChangeLocked = locked;
    DepthScroll->setEnabled(true);
}

void TMainForm::DepthScrollChange()
{
    StopAutoScroll();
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
    Scrolling.ScrollChangeLocked = action.ScrollChangeLocked;
    if (action.CallChange)
        DepthScrollChange();
}

void TMainForm::MoveScrollTo(std::optional<int> position)
{
    StopAutoScroll();
    if (position)
        DepthScroll->setValue(*position);
}

void TMainForm::mvPreviousClick()
{
    MoveScrollTo(PreviousPagePosition(ScrollState()));
}

void TMainForm::mvNextClick()
{
    MoveScrollTo(NextPagePosition(ScrollState()));
}

void TMainForm::mvTopClick()
{
    MoveScrollTo(TopPosition(ScrollState()));
}

void TMainForm::mvBottomClick()
{
    MoveScrollTo(BottomPosition(ScrollState()));
}

void TMainForm::mvDepthSetClick()
{
    StopAutoScroll();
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
    if (mode == View.DepthViewMode)
        return;
    View.DepthViewMode = mode;
    InvalidateView();
    platform::SetScreenCursor(platform::ScreenCursor::Default);
}

void TMainForm::moRecordOnlyClick()
{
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
