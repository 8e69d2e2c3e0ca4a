// The document's interpretation over the flat view: the overlay drawer and the collection that
// fills it at each paint, the link buttons the drawer asks for, and the Option menu's overlay
// switches, notation and background colours.
#include "viewer/window/Main.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Cursor.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/model/OverlayOptions.h"
#include "viewer/window/model/ViewNumbers.h"
#include "viewer/window/render/DrawLines.h"
#include "viewer/window/render/OverlayCollection.h"

#include <QAction>
#include <QEvent>
#include <QMetaObject>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A link button's place on the paint box.
constexpr const char* kPlaceOnView = "PlaceOnView";
// The number of the link a button opens.
constexpr const char* kLinkTag = "Tag";

// Keeps the link buttons over their places as the paint box moves in its scroll box.
class LinkButtonsFollowView : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move) {
            auto* view = static_cast<QWidget*>(watched);
            const auto buttons = view->parentWidget()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
            for (QToolButton* button : buttons) {
                const QVariant place = button->property(kPlaceOnView);
                if (place.isValid())
                    button->move(view->pos() + place.toPoint());
            }
        }
        return false;
    }
};

}  // namespace

int TMainForm::LinkButtonsRightEdge()
{
    if (mxrqManager_ == nullptr || overlayCollection_ == nullptr || !Files.ImageOpen)
        return 0;
    TOverlayView view = OverlayView();
    // Auto scroll shows no buttons for a while; the box keeps their room for when they return.
    view.AutoScrollOn = false;
    if (!OverlaysShown(view.ViewMode, view.ShowData, mxrqManager_->DocumentLoaded))
        return 0;
    if (!linkButtonReach_ || linkButtonReach_->DocumentLoads != overlayDocumentLoads_ ||
        linkButtonReach_->Reach.WidthDecimals() != view.WidthDecimals) {
        const TDepthSpan image{std::min(Files.ImageHeader.RecStart, Files.ImageHeader.RecEnd),
                               std::max(Files.ImageHeader.RecStart, Files.ImageHeader.RecEnd)};
        platform::Bitmap measure(1, 1);
        linkButtonReach_.emplace(TMeasuredLinkButtonReach{
            overlayDocumentLoads_, TLinkButtonReach(*overlayCollection_, image, view.WidthDecimals, measure.GetCanvas())});
    }
    const int reach = linkButtonReach_->Reach.PastLabelColumn(view);
    return reach > 0 ? SaturatedInt(static_cast<std::int64_t>(View.Layout.LabelLeft) + reach) : 0;
}

void TMainForm::FitPaintBox()
{
    Image->resize(PaintBoxWidthWithButtons(View.Layout, LinkButtonsRightEdge()), Image->height());
}

void TMainForm::InstallOverlays()
{
    // The paint hands its canvas to each draw; between paints the drawer holds none.
    drawLines_ = std::make_unique<TDrawLines>(nullptr, this);
    overlayCollection_ = std::make_unique<TOverlayCollection>(*drawLines_, *mxrqManager_);
    DrawOverlays = [this](platform::Canvas& canvas) { PaintOverlays(canvas); };
    Image->installEventFilter(new LinkButtonsFollowView(Image));
}

void TMainForm::ReleaseOverlays()
{
    DrawOverlays = nullptr;
    DeleteLinkButtons();
    overlayCollection_.reset();
    drawLines_.reset();
}

void TMainForm::SetOverlayGeometry()
{
    if (drawLines_ == nullptr)
        return;
    drawLines_->SetFlags(false, false);
    if (View.Choices.ViewMode != 0)
        return;
    const TViewLayout& layout = View.Layout;
    drawLines_->SetGeometry(layout.ImageLeft, layout.TopMargin, layout.PixelsPerDegree, layout.PixelsPerMetre,
                            Files.CurrentDepth, 5, layout.LabelWidth, layout.ViewHeight, layout.ImageWidth);
    if (mxrqManager_ != nullptr && mxrqManager_->IsUpwardHole())
        drawLines_->SetFlags(true, false);
}

void TMainForm::OverlayDocumentChanged()
{
    ++overlayDocumentLoads_;
    if (overlayCollection_ == nullptr)
        return;
    overlayCollection_->DocumentChanged();
    // The mirror belongs to the flat view only, as the layout sets it.
    if (View.Choices.ViewMode != 0)
        drawLines_->SetFlags(false, false);
}

void TMainForm::OverlayLinksChanged()
{
    if (overlayCollection_ != nullptr)
        overlayCollection_->LinkButtonsChanged();
}

TOverlayView TMainForm::OverlayView() const
{
    TOverlayView view;
    view.ViewMode = View.Choices.ViewMode;
    view.ShowData = Overlays.Switches.ShowData();
    view.ShowWidth = Overlays.Switches.ShowWidth();
    view.ShowComment = Overlays.Switches.ShowComment();
    view.ShowCuttingLine = Overlays.Switches.ShowCuttingLine();
    view.Notation = Overlays.Notation;
    view.WidthDecimals = Overlays.WidthDecimals;
    view.CurrentDepth = Files.CurrentDepth;
    view.ViewHeight = View.Layout.ViewHeight;
    view.DepthStep = View.Layout.DepthStep;
    view.PixelsPerStep = View.Layout.PixelsPerStep;
    view.AutoScrollOn = Motion.Scroll.AutoScrollOn;
    return view;
}

void TMainForm::PaintOverlays(platform::Canvas& canvas)
{
    if (overlayCollection_ == nullptr || !Files.ImageOpen)
        return;
    const bool makesButtons = Overlays.StripReread || drawLines_->MakeButtons();
    // Widgets are not made inside a paint: the buttons this draw asks for (none when it draws no
    // overlays) replace the old ones once the paint is over, in one placing however many paints
    // come before it.
    if (makesButtons) {
        if (!pendingLinkButtons_)
            QMetaObject::invokeMethod(this, [this] { PlaceLinkButtons(); }, Qt::QueuedConnection);
        pendingLinkButtons_.emplace();
    }
    drawLines_->SetTextColor(BackgroundForChoice(Overlays.BackgroundChoice).Foreground);
    overlayCollection_->DrawOverlays(canvas, OverlayView(), Overlays.StripReread);
    // The canvas lives for this paint only (the screen's or an exported picture's).
    drawLines_->SetCanvas(nullptr);
}

void TMainForm::CreateLinkButton(int left, int top, const std::string& name, int link)
{
    if (pendingLinkButtons_)
        pendingLinkButtons_->push_back({left, top, name, link});
}

void TMainForm::PlaceLinkButtons()
{
    // The buttons on the view move to the new places, and only as many as the places lack are
    // shown or hidden: showing a widget asks the display where the pointer is, so showing a page's
    // buttons anew would wait for the display once for every button.
    if (!pendingLinkButtons_)
        return;
    const std::vector<TLinkButtonPlace> places = std::move(*pendingLinkButtons_);
    pendingLinkButtons_.reset();
    std::vector<QToolButton*> placed;
    for (const TLinkButtonPlace& place : places) {
        const bool shown = placed.size() < linkButtons_.size();
        QToolButton* button = shown ? linkButtons_[placed.size()] : TakeLinkButton();
        button->setObjectName(QString::fromStdString(place.Name));
        button->setProperty(kPlaceOnView, QPoint(place.Left, place.Top));
        button->setGeometry(
            QRect(Image->pos() + QPoint(place.Left, place.Top), QSize(kLinkButtonSize, kLinkButtonSize)));
        button->setProperty(kLinkTag, place.Link);
        if (!shown)
            button->show();
        placed.push_back(button);
    }
    linkButtons_.erase(linkButtons_.begin(), linkButtons_.begin() + static_cast<std::ptrdiff_t>(
                                                                        std::min(placed.size(), linkButtons_.size())));
    ParkLinkButtons();
    linkButtons_ = std::move(placed);
}

void TMainForm::DeleteLinkButtons()
{
    pendingLinkButtons_.reset();
    ParkLinkButtons();
}

QToolButton* TMainForm::TakeLinkButton()
{
    if (!spareLinkButtons_.empty()) {
        QToolButton* button = spareLinkButtons_.back();
        spareLinkButtons_.pop_back();
        return button;
    }
    // On the scroll box, not on the paint box, which would cut a button moved right of a long
    // label past the label column; the buttons follow the paint box as it scrolls.
    auto* button = new QToolButton(ImageBox->viewport());
    button->setIcon(GlyphSampleButton->icon());
    button->setIconSize(QSize(11, 11));
    connect(button, &QToolButton::clicked, this,
            [this, button] { OnLinkButtonClick(button->property(kLinkTag).toInt()); });
    return button;
}

void TMainForm::ParkLinkButtons()
{
    // Hidden and kept for the next places rather than deleted: a new button gets a palette of
    // its own and the style caches its look anew for each palette, so buttons made for every
    // open or page would pile up in that cache. A button parked inside its own click (a modal
    // clip window repaints the view) lives on.
    for (QToolButton* button : linkButtons_) {
        button->hide();
        button->setObjectName(QString());
        button->setProperty(kPlaceOnView, QVariant());
        spareLinkButtons_.push_back(button);
    }
    linkButtons_.clear();
}

void TMainForm::OnLinkButtonClick(int link)
{
    if (mxrqManager_ != nullptr)
        mxrqManager_->OpenLink(link);
}

void TMainForm::moShowDataClick()
{
    Overlays.Switches.ToggleShowData();
    OverlayLinksChanged();
    OverlayChoiceChanged();
}

void TMainForm::moShowWidthClick()
{
    Overlays.Switches.ToggleShowWidth();
    OverlayChoiceChanged();
}

void TMainForm::moShowCuttingLineClick()
{
    Overlays.Switches.ToggleShowCuttingLine();
    OverlayChoiceChanged();
}

void TMainForm::moShowCommentClick()
{
    Overlays.Switches.ToggleShowComment();
    OverlayChoiceChanged();
}

void TMainForm::moDiscontinuityItemClick()
{
    if (const auto* item = qobject_cast<const QAction*>(sender()))
        DiscoModeClick(Tag(item));
}

void TMainForm::moBackGroundColorItemClick()
{
    if (const auto* item = qobject_cast<const QAction*>(sender()))
        BackColorClick(Tag(item));
}

void TMainForm::DiscoModeClick(int choice)
{
    Overlays.Notation = NotationForChoice(choice);
    SetTag(MenuItem("moDiscontinuity"), choice);
    if (drawLines_ != nullptr)
        drawLines_->SetNotation(Overlays.Notation);
    OverlayChoiceChanged();
}

void TMainForm::BackColorClick(int choice)
{
    Overlays.BackgroundChoice = choice;
    const TBackgroundColours colours = BackgroundForChoice(choice);
    SetBackgroundColour(ImageBox->viewport(), platform::ToQColor(colours.Box));
    SetBackgroundColour(Image, platform::ToQColor(colours.Image));
    SetTag(MenuItem("moBackGroundColor"), choice);
    if (drawLines_ != nullptr)
        drawLines_->SetTextColor(colours.Foreground);
    // The rows past the image's end are filled with the box's colour when the strip is read.
    if (Files.ImageOpen && Opened.Strips.HasPicture())
        ReadStripAt(Files.CurrentDepth);
    ShowOverlayMarks();
    InvalidateView();
}

void TMainForm::OverlayChoiceChanged()
{
    // Labels of another notation, or overlays shown or hidden, move the buttons.
    FitPaintBox();
    ShowOverlayMarks();
    InvalidateView();
    platform::SetScreenCursor(platform::ScreenCursor::Default);
}

void TMainForm::ShowOverlayMarks()
{
    const TOverlaySwitches& switches = Overlays.Switches;
    MenuItem("moShowData")->setChecked(switches.ShowDataChecked());
    MenuItem("moShowWidth")->setChecked(switches.ShowWidthChecked());
    MenuItem("moShowCuttingLine")->setChecked(switches.ShowCuttingLineChecked());
    MenuItem("moShowComment")->setChecked(switches.ShowCommentChecked());
    for (const char* name : {"moShowWidth", "moShowCuttingLine", "moShowComment"})
        MenuItem(name)->setEnabled(switches.DetailItemsEnabled());
    for (const char* name : {"modStrikeDip", "modDirDip", "modSKB"})
        MenuItem(name)->setChecked(Tag(MenuItem(name)) == Tag(MenuItem("moDiscontinuity")));
    for (const char* name : {"mobGray", "mobWhite", "mobBlack"})
        MenuItem(name)->setChecked(Tag(MenuItem(name)) == Overlays.BackgroundChoice);
}
