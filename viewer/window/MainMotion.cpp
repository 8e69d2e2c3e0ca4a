// Rotation of the cylinder and auto scroll down the borehole: one timer drives both, the held
// rotation buttons, the rotation and speed menus, and the stop that every click on the window's
// frame, every menu that opens and every command that lays out or rereads the view goes through.
#include "viewer/window/Main.h"
#include "viewer/window/MainMotion.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/QueuedCalls.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/model/DepthNavigation.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

TScrollRun::TScrollRun(int width, int height, const TScrollSource& source) : Render(source)
{
    for (auto& bitmap : Bitmaps)
        bitmap.emplace(width, height, platform::colors::Red);
}

void TMainForm::ConnectMotionHandlers()
{
    connect(RotTimer, &QTimer::timeout, this, &TMainForm::OnRotTimer);
    connect(RotLeftButton, &QToolButton::pressed, this, [this] { RotButtonDown(0); });
    connect(RotRightButton, &QToolButton::pressed, this, [this] { RotButtonDown(1); });
    for (QToolButton* button : {RotLeftButton, RotRightButton})
        connect(button, &QToolButton::released, this, &TMainForm::RotButtonUp);

    // Opening a menu, or a click on the window's frame and panels, ends an animation.
    for (const char* menu : {"mFile", "mView", "mOption", "mHelp"})
        connect(SubMenu(menu), &QMenu::aboutToShow, this, &TMainForm::StopClick);
    for (TPanel* panel : {LocatePanel, Panel5})
        connect(panel, &TPanel::clicked, this, &TMainForm::StopClick);
    auto* watcher = new TEventWatcher(this, QEvent::MouseButtonRelease, [this] { StopClick(); });
    installEventFilter(watcher);
    InformationGroup->installEventFilter(watcher);
}

void TMainForm::ApplyMotionTimer()
{
    RotTimer->setInterval(Motion.Timer.Interval);
    if (!Motion.Timer.Enabled)
        RotTimer->stop();
    else if (!RotTimer->isActive())
        RotTimer->start();
}

void TMainForm::OnRotTimer()
{
    switch (Motion.OnRotTimer()) {
    case TMotionTick::Rotated:
        break;
    case TMotionTick::RenderNext:
        scrollRun_->Pending = Motion.Scroll.BackBlock();
        scrollRun_->Worker->RequestRender();
        [[fallthrough]];
    case TMotionTick::Scrolled:
        // The depth scale and the overlays follow the scroll.
        Files.CurrentDepth = Motion.Scroll.CurrentDepth;
        break;
    case TMotionTick::StopScroll:
        StopClick();
        return;
    }
    ApplyMotionTimer();
    // Only the paint box changes from tick to tick; the scroll box around it is not erased.
    Image->update();
}

void TMainForm::RotButtonDown(int direction)
{
    Motion.RotButtonDown(direction);
    ApplyMotionTimer();
}

void TMainForm::RotButtonUp()
{
    Motion.RotButtonUp();
    ApplyMotionTimer();
}

void TMainForm::mvRotationClick()
{
    Motion.Rotation.StepOnce();
    InvalidateView();
}

void TMainForm::RotationClick(int direction)
{
    Motion.Rotation.DefaultRotDir = direction;
    MenuItem("mvrLeft")->setChecked(direction == 0);
    MenuItem("mvrRight")->setChecked(direction == 1);
}

void TMainForm::mvrLeftClick()
{
    RotationClick(0);
}

void TMainForm::mvrRightClick()
{
    RotationClick(1);
}

void TMainForm::mvAutoRotationClick()
{
    StopClick();
    Motion.AutoRotationClick();
    ApplyMotionTimer();
}

void TMainForm::SpeedPackClick(int speed)
{
    Motion.Speed = speed;
    SetTag(MenuItem("mvSpeed"), speed);
    const char* const items[] = {"mvsFast", "mvsNormal", "mvsSlow"};
    for (int item = 0; item < 3; ++item)
        MenuItem(items[item])->setChecked(item == speed);
}

void TMainForm::mvsFastClick()
{
    SpeedPackClick(kSpeedFast);
}

void TMainForm::mvsNormalClick()
{
    SpeedPackClick(kSpeedNormal);
}

void TMainForm::mvsSlowClick()
{
    SpeedPackClick(kSpeedSlow);
}

void TMainForm::mvAutoScrollClick()
{
    StopClick();
    if (!Files.ImageOpen || !Opened.Strips.HasPicture())
        return;
    const TViewLayout& layout = View.Layout;
    const TScrollView view{layout.ViewHeight, layout.DepthStep, layout.PixelsPerStep, Files.ImageHeader.RecStart,
                           Files.ImageHeader.RecEnd};
    if (!Motion.AutoScrollClick(view, Files.CurrentDepth))
        return;
    platform::SetScreenCursor(platform::ScreenCursor::HourGlass);
    Files.CurrentDepth = Motion.Scroll.ScrollBaseDepth;
    const TScrollSource source{&Opened.Strips, &Opened.File, Files.ImageHeader, StripColours(), layout};
    scrollRun_ = std::make_unique<TScrollRun>(std::max(layout.ImageWidth, 1), 2 * layout.ViewHeight, source);
    TScrollRun& run = *scrollRun_;
    TAutoScrolling::TCallbacks callbacks;
    callbacks.RenderBlock = [&run] { run.Render.RenderBlock(run.Target(), run.Pending); };
    callbacks.RenderDone = [this](std::int64_t ms) { Motion.RenderDone(ms); };
    run.Worker = std::make_unique<TAutoScrolling>(platform::QueuedCallsTo(this), std::move(callbacks));

    // The first block on this thread, the next one through the worker.
    run.Pending = Motion.Scroll.FrontBlock();
    run.Worker->RenderFirst();
    run.Pending = Motion.Scroll.RequestBackBlock();
    run.Worker->RequestRender();

    Image->OnPaint = [this](platform::Canvas& canvas) { ScrollPaint(canvas); };
    OverlayLinksChanged();
    ApplyMotionTimer();
    InvalidateView();
}

void TMainForm::ScrollPaint(platform::Canvas& canvas)
{
    // Every paint covers the whole box, also one that comes when the scroll has ended.
    if (scrollRun_ == nullptr) {
        ImagePaint(canvas);
        return;
    }
    TPaintHooks hooks;
    hooks.DrawOverlays = DrawOverlays;
    const int offset = Motion.Scroll.TakePaintOffset();
    DrawScrollView(canvas, ViewState(), scrollRun_->Front(Motion.Scroll.FrontBitmap), offset, hooks);
}

bool TMainForm::EndMotion()
{
    // The worker ends first (it never waits on this thread), then its render and images go.
    scrollRun_.reset();
    const bool scrolled = Motion.StopClick();
    ApplyMotionTimer();
    Image->OnPaint = [this](platform::Canvas& canvas) { ImagePaint(canvas); };
    if (scrolled)
        OverlayLinksChanged();
    return scrolled;
}

void TMainForm::StopAutoScroll()
{
    if (AutoScrolling())
        StopClick();
}

void TMainForm::StopClick()
{
    if (!EndMotion())
        return;
    // The scroll render has left the strip at a deeper block and without the brightness: the
    // static view is always read again, at the grid depth nearest above the scroll's depth.
    const TDepthGrid grid{Scrolling.ScrollOrigin, View.Layout.DepthStep};
    const int position = std::min(grid.PositionAt(Files.CurrentDepth), DepthScroll->maximum());
    Files.CurrentDepth = grid.DepthAt(position);
    const bool locked = Scrolling.ScrollChangeLocked;
    Scrolling.ScrollChangeLocked = true;
    DepthScroll->setValue(position);
    Scrolling.ScrollChangeLocked = locked;
    ReadStripAt(Files.CurrentDepth);
    InvalidateView();
    platform::SetScreenCursor(platform::ScreenCursor::Default);
}
