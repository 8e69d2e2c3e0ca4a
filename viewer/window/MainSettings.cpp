// Window placement and monitor settings in the user's settings key. Bounds are the outer frame
// (Top, Left, Width and Height include the title bar and borders), so a restart neither grows
// nor moves the window. Every value read is range-checked.
#include "viewer/window/Main.h"

#include "platform/ui/Settings.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "platform/ui/DirectoryListBox.h"
#include "viewer/window/FormControls.h"

const char* const TMainForm::kSettingsKey = "Software\\Vorn\\VovazIvidod32";

namespace {

constexpr int kMinWindowSide = 100;
constexpr int kMaxWindowSide = 16384;
constexpr int kTitleStrip = 24;
constexpr int kMinVisibleTitle = 40;
// Beyond every screen, and far enough from an int's limits that a rectangle's arithmetic on a
// placement read from the settings cannot overflow.
constexpr int kFarthestPlacement = 1 << 24;

bool PositiveAndFinite(double value)
{
    return std::isfinite(value) && value > 0;
}

QList<QRect> ScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

}  // namespace

bool IsPlacementOnScreen(const QRect& frame, const QList<QRect>& screens)
{
    const auto sane = [](int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; };
    if (!sane(frame.width()) || !sane(frame.height()))
        return false;
    const QRect title(frame.left(), frame.top(), frame.width(), kTitleStrip);
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
        const QRect shown = title.intersected(screen);
        return frame.top() >= screen.top() && shown.width() >= kMinVisibleTitle &&
               shown.height() > 0;
    });
}

QRect TMainForm::OuterBounds() const
{
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return frame;
    // The bounds the window returns to: a maximized window is not restored at screen size.
    const QRect normal = normalGeometry();
    const QPoint frameOffset = client.topLeft() - frame.topLeft();
    return QRect(normal.topLeft() - frameOffset, normal.size() + (frame.size() - client.size()));
}

void TMainForm::SetOuterBounds(const QRect& bounds)
{
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    move(bounds.topLeft());
    resize(bounds.size() - frameExtra);
}

void TMainForm::ApplyDefaultPlacement()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
    QRect bounds = OuterBounds();
    bounds.moveTop(10);
    bounds.setWidth(std::min(780, size.width()));
    bounds.setHeight(size.height() < 600 ? size.height() : size.height() - 20);
    SetOuterBounds(bounds);
}

void TMainForm::ApplyStoredPlacement(const std::optional<int>& top, const std::optional<int>& left,
                                     const std::optional<int>& height,
                                     const std::optional<int>& width)
{
    QRect bounds = OuterBounds();
    if (top)
        bounds.moveTop(*top);
    if (left)
        bounds.moveLeft(*left);
    if (height)
        bounds.setHeight(*height);
    if (width)
        bounds.setWidth(*width);
    // A placement that would put the window off every screen gives the default one.
    if (IsPlacementOnScreen(bounds, ScreenAreas()))
        SetOuterBounds(bounds);
    else
        ApplyDefaultPlacement();
}

void TMainForm::ReadSettings()
{
    settingsRead_ = true;
    const auto key = platform::SettingsKey::OpenExisting(kSettingsKey);
    // A key without a readable "Pos" counts as one without stored values.
    if (key == nullptr || !key->ReadBool("Pos").value_or(false)) {
        ApplyDefaultPlacement();
        return;
    }
    // The values are read in order; the first missing or mistyped one ends the reading, and
    // what was read before it stays applied.
    std::optional<int> bounds[4];
    const char* const boundNames[4] = {"Top", "Left", "Height", "Width"};
    bool complete = true;
    for (int i = 0; i < 4 && complete; ++i) {
        bounds[i] = key->ReadInteger(boundNames[i]);
        complete = bounds[i].has_value();
        if (complete)
            bounds[i] = std::clamp(*bounds[i], -kFarthestPlacement, kFarthestPlacement);
    }
    ApplyStoredPlacement(bounds[0], bounds[1], bounds[2], bounds[3]);
    if (!complete)
        return;

    const auto monitorSet = key->ReadInteger("MonitorSet");
    if (!monitorSet)
        return;
    if (*monitorSet >= 0 && *monitorSet <= 7)
        Display.MonitorSet = *monitorSet;

    const auto gamma = key->ReadFloat("Gamma");
    if (!gamma)
        return;
    if (PositiveAndFinite(*gamma))
        Display.Monitor.SetGamma(*gamma);

    const auto red = key->ReadFloat("RedRatio");
    const auto green = red ? key->ReadFloat("GreenRatio") : std::nullopt;
    const auto blue = green ? key->ReadFloat("BlueRatio") : std::nullopt;
    if (blue && PositiveAndFinite(*red) && PositiveAndFinite(*green) && PositiveAndFinite(*blue))
        Display.Monitor.SetRatio(*red, *green, *blue);
}

void TMainForm::WriteSettings()
{
    // Before the first show has read them (a close while the logo is up), the window holds
    // none of the user's values: writing would replace them with its design bounds.
    if (!settingsRead_)
        return;
    const auto key = platform::SettingsKey::OpenOrCreate(kSettingsKey);
    if (key == nullptr)
        return;
    const QRect bounds = OuterBounds();
    key->WriteBool("Pos", true);
    key->WriteInteger("Top", bounds.top());
    key->WriteInteger("Left", bounds.left());
    key->WriteInteger("Height", bounds.height());
    key->WriteInteger("Width", bounds.width());
    key->WriteInteger("MonitorSet", Display.MonitorSet);
    key->WriteFloat("Gamma", Display.Monitor.GetGamma());
    double red = 0;
    double green = 0;
    double blue = 0;
    Display.Monitor.GetRatio(red, green, blue);
    key->WriteFloat("RedRatio", red);
    key->WriteFloat("GreenRatio", green);
    key->WriteFloat("BlueRatio", blue);
    key->Flush();
}

void TMainForm::SetDirectoryTreeHeight(int height)
{
    if (QLayout* layout = this->layout())
        layout->activate();
    // The tool bar takes as many rows as the column's width leaves it, and the file list keeps
    // the least height its layout gives it.
    const int toolRows = ToolBar1->hasHeightForWidth() ? ToolBar1->heightForWidth(ToolBar1->width())
                                                       : ToolBar1->sizeHint().height();
    const int above = toolRows + InformationGroup->height() + LocatePanel->height() +
                      Panel6->minimumSizeHint().height() + Splitter1->height();
    const int room = std::max(0, Panel1->height() - above - Panel2->height());
    Panel5->setFixedHeight(Panel2->height() + std::clamp(height, 0, room));
}

int TMainForm::DirectoryTreeHeight() const
{
    return Panel5->maximumHeight() - Panel2->height();
}
