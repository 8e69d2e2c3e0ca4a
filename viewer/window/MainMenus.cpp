// The menus of the main window, built from one table: names, form captions of the items the
// caption tables leave out, shortcuts, tags, images, initial states and handlers.
#include "viewer/window/Main.h"

#include "viewer/window/Glyphs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <stdexcept>

namespace {

// Bit flags that a row ORs together and CreateMenus turns into action properties: Disabled and
// Hidden clear enabled and visible, while Checked and Checkable set checked and checkable. Qt
// ignores setChecked on an action that is not checkable, so an item ticked at start needs both
// bits (CheckOn).
enum Flags : unsigned {
    None = 0,
    Disabled = 1u << 0,
    Checked = 1u << 1,
    Hidden = 1u << 2,
    Checkable = 1u << 3,
    // Radio items of one submenu form one exclusive group.
    Radio = 1u << 4,
};

// Chooses what CreateMenus adds for a row: a new QMenu under the parent or the menu bar, a
// separator, or a plain action.
enum class Kind { Item, Separator, SubMenu };

using Handler = void (TMainForm::*)();

// One action per row. The defaults let a row give only name and parent; brace order is name,
// parent, kind, flags, shortcut, tag, image, formCaption, and On sets the handler.
struct MenuRow {
    const char* name;
    const char* parent;  // "MainMenu", a popup or a submenu
    Kind kind = Kind::Item;
    unsigned flags = None;
    // Modifier and key ORed into one int for QKeySequence, for example Ctrl | Qt::Key_E; 0 means
    // no shortcut.
    int shortcut = 0;
    // Stored as the action's data only when it is 0 or more; -1 leaves the action without a tag.
    int tag = -1;
    // Index cast to ToolGlyph for the icon; -1 means no icon.
    int image = -1;
    // Text set directly on the action; a row without one is created with empty text.
    const char* formCaption = nullptr;
    Handler onClick = nullptr;  // runs when the item is triggered
};

// A row whose item runs `handler`.
constexpr MenuRow On(MenuRow row, Handler handler)
{
    // The row is taken by value, so On returns a copy, and constexpr lets the table stay a
    // brace-built constant.
    row.onClick = handler;
    return row;
}

// Short aliases that keep the table rows on one line each.
constexpr Kind Sep = Kind::Separator;
constexpr Kind Sub = Kind::SubMenu;
constexpr Kind Itm = Kind::Item;
constexpr unsigned CheckOn = Checkable | Checked;
// Kept as an int so it can be ORed with a Qt::Key value into the shortcut field.
constexpr int Ctrl = Qt::ControlModifier;

// Rows are built in order. A row's parent must be the menu bar, one of the two popups, or a
// submenu from an earlier row, because CreateMenus looks the parent up as it reaches the row. The
// order within a parent is also the order of the items on screen.
const MenuRow kMenuRows[] = {
    {"mFile", "MainMenu", Sub},
    On({"mfOpenMox", "mFile"}, &TMainForm::mfOpenMoxClick),
    {"N8", "mFile", Sep},
    On({"mfOpenData", "mFile", Itm, Disabled}, &TMainForm::mfOpenDataClick),
    {"mfSplitProperty", "mFile", Sep},
    On({"mfProperty", "mFile", Itm, Disabled}, &TMainForm::PropertyClick),
    {"mfSplitSaveXY", "mFile", Sep},
    On({"mfSaveXY", "mFile", Itm, Disabled}, &TMainForm::mfSaveXYClick),
    {"mfSplitCutBMP", "mFile", Sep},
    On({"mfCutBMP", "mFile", Itm, Disabled}, &TMainForm::mfCutBMPClick),
    {"mfSplitExit", "mFile", Sep},
    On({"Exit1", "mFile", Itm, None, int(Qt::AltModifier) | Qt::Key_F4}, &TMainForm::Exit1Click),

    {"mView", "MainMenu", Sub},
    On({"mvPrevious", "mView", Itm, Disabled, Qt::Key_PageUp}, &TMainForm::mvPreviousClick),
    On({"mvNext", "mView", Itm, Disabled, Qt::Key_PageDown}, &TMainForm::mvNextClick),
    On({"mvTop", "mView", Itm, Disabled, Ctrl | Qt::Key_PageUp}, &TMainForm::mvTopClick),
    On({"mvBottom", "mView", Itm, Disabled, Ctrl | Qt::Key_PageDown}, &TMainForm::mvBottomClick),
    On({"mvDepthSet", "mView", Itm, Disabled, Ctrl | Qt::Key_F}, &TMainForm::mvDepthSetClick),
    {"mvViewModeSp", "mView", Sep},
    On({"mvExpandMode", "mView", Itm, CheckOn, Ctrl | Qt::Key_E, -1, 5}, &TMainForm::mvExpandModeClick),
    On({"mvOuterMode", "mView", Itm, Checkable, Ctrl | Qt::Key_U, -1, 6}, &TMainForm::mvOuterModeClick),
    On({"mvInnerMode", "mView", Itm, Checkable | Hidden, Ctrl | Qt::Key_I, -1, 7}, &TMainForm::mvInnerModeClick),
    {"mvRotSep", "mView", Sep},
    On({"mvRotation", "mView", Itm, Disabled, Ctrl | Qt::Key_R}, &TMainForm::mvRotationClick),
    {"mvRotDir", "mView", Sub, Hidden, 0, 0},
    On({"mvrLeft", "mvRotDir", Itm, CheckOn}, &TMainForm::mvrLeftClick),
    On({"mvrRight", "mvRotDir", Itm, Checkable}, &TMainForm::mvrRightClick),
    On({"mvAutoRotation", "mView", Itm, Disabled, Ctrl | Qt::Key_A}, &TMainForm::mvAutoRotationClick),
    {"N5", "mView", Sep},
    On({"mvAutoScroll", "mView", Itm, Disabled}, &TMainForm::mvAutoScrollClick),
    {"mvSplitZoom", "mView", Sep},
    {"mvZoom", "mView", Sub, None, 0, 1},
    On({"N211", "mvZoom", Itm, Checkable | Disabled, 0, 0, -1, "2/1"}, &TMainForm::mvZoomClick),
    On({"N111", "mvZoom", Itm, CheckOn, 0, 1, -1, "1/1"}, &TMainForm::mvZoomClick),
    On({"N121", "mvZoom", Itm, Checkable, 0, 2, -1, "1/2"}, &TMainForm::mvZoomClick),
    On({"N151", "mvZoom", Itm, Checkable, 0, 3, -1, "1/5"}, &TMainForm::mvZoomClick),
    {"mvSpeed", "mView", Sub, None, 0, 0},
    On({"mvsFast", "mvSpeed", Itm, Checkable, 0, 0}, &TMainForm::mvsFastClick),
    On({"mvsNormal", "mvSpeed", Itm, CheckOn, 0, 1}, &TMainForm::mvsNormalClick),
    On({"mvsSlow", "mvSpeed", Itm, Checkable, 0, 2}, &TMainForm::mvsSlowClick),
    {"mvBrightness", "mView", Sub},
    On({"mvbBrightness", "mvBrightness", Itm, None, Ctrl | Qt::Key_B}, &TMainForm::mvbBrightnessClick),
    On({"mvbDefault", "mvBrightness"}, &TMainForm::mvbDefaultClick),
    On({"mvbDarkness", "mvBrightness", Itm, None, Ctrl | Qt::Key_D}, &TMainForm::mvbDarknessClick),
    {"N9", "mView", Sep},
    On({"mvUpdateFileList", "mView"}, &TMainForm::flppUpdateClick),
    On({"ZoomUpDumm", "mView", Itm, Hidden, int(Qt::KeypadModifier) | Qt::Key_Plus, -1, -1, "Zoom Up"},
       &TMainForm::ZoomUpClick),
    On({"ZoomDownDumm", "mView", Itm, Hidden, int(Qt::KeypadModifier) | Qt::Key_Minus, -1, -1, "Zoom Down"},
       &TMainForm::ZoomDownClick),

    {"mOption", "MainMenu", Sub},
    On({"moRecordOnly", "mOption", Itm, CheckOn}, &TMainForm::moRecordOnlyClick),
    On({"moBoth", "mOption", Itm, Checkable}, &TMainForm::moBothClick),
    On({"moAdjustOnly", "mOption", Itm, Checkable}, &TMainForm::moAdjustOnlyClick),
    On({"moRecordAndElv", "mOption", Itm, Checkable}, &TMainForm::moRecordAndElvClick),
    {"moSep1", "mOption", Sep},
    {"moBackGroundColor", "mOption", Sub, None, 0, 0},
    On({"mobGray", "moBackGroundColor", Itm, CheckOn, 0, 0}, &TMainForm::moBackGroundColorItemClick),
    On({"mobWhite", "moBackGroundColor", Itm, Checkable, 0, 1}, &TMainForm::moBackGroundColorItemClick),
    On({"mobBlack", "moBackGroundColor", Itm, Checkable, 0, 2}, &TMainForm::moBackGroundColorItemClick),
    {"moLineModeSep", "mOption", Sep},
    On({"moShowData", "mOption", Itm, CheckOn}, &TMainForm::moShowDataClick),
    On({"moShowWidth", "mOption", Itm, CheckOn}, &TMainForm::moShowWidthClick),
    On({"moShowCuttingLine", "mOption", Itm, Checkable}, &TMainForm::moShowCuttingLineClick),
    On({"moShowComment", "mOption", Itm, CheckOn}, &TMainForm::moShowCommentClick),
    {"N4", "mOption", Sep},
    {"moDiscontinuity", "mOption", Sub, None, 0, 0},
    On({"modStrikeDip", "moDiscontinuity", Itm, CheckOn, 0, 0}, &TMainForm::moDiscontinuityItemClick),
    On({"modDirDip", "moDiscontinuity", Itm, Checkable, 0, 1}, &TMainForm::moDiscontinuityItemClick),
    On({"modSKB", "moDiscontinuity", Itm, Checkable, 0, 2}, &TMainForm::moDiscontinuityItemClick),
    {"N6", "mOption", Sep},
    {"moDispType", "mOption", Sub},
    On({"moScaleType", "moDispType", Itm, CheckOn, 0, 0}, &TMainForm::moScaleTypeClick),
    On({"moPixelType", "moDispType", Itm, Checkable, 0, 1}, &TMainForm::moPixelTypeClick),
    {"moSep5", "mOption", Sep},
    {"moMonitorSetting", "mOption", Sub},
    On({"momGamma", "moMonitorSetting"}, &TMainForm::momGammaClick),
    {"momSep1", "moMonitorSetting", Sep},
    On({"momNone", "moMonitorSetting", Itm, CheckOn | Radio, 0, 0}, &TMainForm::momSelectClick),
    On({"momGammaOnly", "moMonitorSetting", Itm, Checkable | Radio, 0, 1}, &TMainForm::momSelectClick),
    On({"momAdj1", "moMonitorSetting", Itm, Checkable | Radio, 0, 2}, &TMainForm::momSelectClick),
    On({"momAdj2", "moMonitorSetting", Itm, Checkable | Radio, 0, 3}, &TMainForm::momSelectClick),
    On({"momAdj3", "moMonitorSetting", Itm, Checkable | Radio, 0, 4}, &TMainForm::momSelectClick),
    On({"momAdj4", "moMonitorSetting", Itm, Checkable | Radio, 0, 5}, &TMainForm::momSelectClick),
    On({"momAdj5", "moMonitorSetting", Itm, Checkable | Radio, 0, 6}, &TMainForm::momSelectClick),
    On({"momAdj6", "moMonitorSetting", Itm, Checkable | Radio, 0, 7}, &TMainForm::momSelectClick),

    {"mHelp", "MainMenu", Sub},
    On({"mhContents", "mHelp"}, &TMainForm::mhContentsClick),
    {"mhSplitAbout", "mHelp", Sep},
    On({"mhAbout", "mHelp"}, &TMainForm::mhAboutClick),

    On({"flppOpenImage", "FileListPopup"}, &TMainForm::FileListDblClick),
    On({"flppUpdate", "FileListPopup"}, &TMainForm::flppUpdateClick),
    {"flppSplitProperty", "FileListPopup", Sep},
    On({"flppProperty", "FileListPopup"}, &TMainForm::flppPropertyClick),

    On({"ippAddDirec", "ImagePopup", Itm, Disabled}, &TMainForm::AddButtonClick),
    {"ippAddDirecSplit", "ImagePopup", Sep},
    On({"ippPrevious", "ImagePopup"}, &TMainForm::mvPreviousClick),
    On({"ippNext", "ImagePopup"}, &TMainForm::mvNextClick),
    On({"ippTop", "ImagePopup"}, &TMainForm::mvTopClick),
    On({"ippBottom", "ImagePopup"}, &TMainForm::mvBottomClick),
    On({"ippDepthSet", "ImagePopup"}, &TMainForm::mvDepthSetClick),
    {"ippSplitProperty", "ImagePopup", Sep},
    On({"ippProperty", "ImagePopup"}, &TMainForm::PropertyClick),
};

// The keypad's plus and minus run the hidden zoom items wherever the focus is in the window.
// The items' own shortcuts cannot do it: Qt turns off the shortcut of an invisible item, and on
// X11 a shortcut that names the keypad never fires for keypad minus. A key event still carries
// the keypad modifier, so the main keyboard's plus and minus stay with the focused control.
class TKeypadZoomKeys : public QObject {
public:
    // Parented to the window, so the filter is deleted with it; the two actions are held as plain
    // pointers.
    TKeypadZoomKeys(QWidget* window, QAction* zoomUp, QAction* zoomDown)
        : QObject(window), window_(window), zoomUp_(zoomUp), zoomDown_(zoomDown)
    {
    }

protected:
    // Installed on the application, so it sees every object's events before that object does.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses to widgets of this window are taken; keys in other windows, and every
        // other event, pass on untouched because the filter returns false.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != window_)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Exact match: keypad plus with Shift or Ctrl held carries more modifiers and is left to
        // the focused control.
        if (key->modifiers() != Qt::KeypadModifier)
            return false;
        // Any other keypad key gives nullptr and passes through.
        QAction* item = key->key() == Qt::Key_Plus ? zoomUp_ : key->key() == Qt::Key_Minus ? zoomDown_ : nullptr;
        if (item == nullptr)
            return false;
        // trigger emits triggered, which runs the handler CreateMenus connected. Returning true
        // consumes the key, so the focused control does not also get it.
        item->trigger();
        return true;
    }

private:
    QWidget* window_;
    QAction* zoomUp_;
    QAction* zoomDown_;
};

}  // namespace

// A missing name gives nullptr, for callers that accept it.
QAction* TMainForm::FindMenuItem(const std::string& name) const
{
    const auto found = menuItems_.find(name);
    return found == menuItems_.end() ? nullptr : found->second;
}

// An unknown name throws, so a misspelt item name fails at its first use.
QAction* TMainForm::MenuItem(const std::string& name) const
{
    if (QAction* item = FindMenuItem(name))
        return item;
    throw std::logic_error("no menu item named \"" + name + "\"");
}

// Knows the two popups and every SubMenu row, once CreateMenus has run.
QMenu* TMainForm::SubMenu(const std::string& name) const
{
    const auto found = subMenus_.find(name);
    if (found == subMenus_.end())
        throw std::logic_error("no menu named \"" + name + "\"");
    return found->second;
}

// An action without a tag has an empty QVariant, whose toInt is 0, so it reads the same as tag 0.
int TMainForm::Tag(const QAction* item)
{
    return item->data().toInt();
}

void TMainForm::SetTag(QAction* item, int tag)
{
    item->setData(tag);
}

// Must run before any MenuItem or SubMenu lookup, since those maps are filled only here.
void TMainForm::CreateMenus()
{
    QMenuBar* bar = menuBar();
    // "MainMenu" is never put into subMenus_, so rows naming it find no parent menu and go onto
    // the bar.
    bar->setObjectName("MainMenu");
    FileListPopup = new QMenu(this);
    FileListPopup->setObjectName("FileListPopup");
    ImagePopup = new QMenu(this);
    ImagePopup->setObjectName("ImagePopup");
    // The popups are registered first so that their rows find them; the assignment also replaces
    // any earlier contents of the map.
    subMenus_ = {{"FileListPopup", FileListPopup}, {"ImagePopup", ImagePopup}};
    // One group per parent name, used only while building; the groups themselves are parented to
    // the window.
    std::map<std::string, QActionGroup*> radioGroups;

    for (const MenuRow& row : kMenuRows) {
        QAction* action = nullptr;
        QMenu* parent = subMenus_.count(row.parent) != 0 ? subMenus_.at(row.parent) : nullptr;
        if (row.kind == Kind::SubMenu) {
            auto* menu = new QMenu(this);
            menu->setObjectName(row.name);
            // The returned action stands for the submenu, so flags and tag apply to its entry; for
            // example, mvRotDir's Hidden hides the whole submenu in mView.
            action = parent != nullptr ? parent->addMenu(menu) : bar->addMenu(menu);
            subMenus_[row.name] = menu;
        } else if (row.kind == Kind::Separator) {
            action = parent->addSeparator();
        } else {
            action = parent->addAction(QString());
        }
        action->setObjectName(row.name);
        if (row.formCaption != nullptr)
            action->setText(row.formCaption);
        // Flags apply to every kind, separators and submenu entries included.
        action->setEnabled(!(row.flags & Disabled));
        action->setCheckable(row.flags & Checkable);
        action->setChecked(row.flags & Checked);
        action->setVisible(!(row.flags & Hidden));
        // For example, Ctrl | Qt::Key_PageUp becomes Ctrl+PageUp for mvTop.
        if (row.shortcut != 0)
            action->setShortcut(QKeySequence(row.shortcut));
        // Submenu rows can carry a tag too; mvZoom gets 1 and mvSpeed gets 0.
        if (row.tag >= 0)
            SetTag(action, row.tag);
        if (row.image >= 0)
            action->setIcon(ToolGlyphIcon(static_cast<ToolGlyph>(row.image)));
        if (row.flags & Radio) {
            // The reference into the map starts as nullptr for a new parent, so one group is made
            // per parent; all eight mom items share "moMonitorSettingGroup". A QActionGroup is
            // exclusive by default, so ticking one item unticks the others.
            QActionGroup*& group = radioGroups[row.parent];
            if (group == nullptr) {
                group = new QActionGroup(this);
                group->setObjectName(std::string(row.parent).append("Group").c_str());
            }
            group->addAction(action);
        }
        // The handler takes no arguments; Qt drops the checked flag that triggered carries. It is
        // connected before ShowChoiceMarks, and Qt calls slots in connection order.
        if (row.onClick != nullptr)
            connect(action, &QAction::triggered, this, row.onClick);
        // A checkable item has ticked itself; the marks show the state the handler left.
        if (row.flags & Checkable)
            connect(action, &QAction::triggered, this, &TMainForm::ShowChoiceMarks);
        // Separators and submenu entries are stored too; a repeated name would overwrite the
        // earlier entry.
        menuItems_[row.name] = action;
    }

    // Installed after the loop because both hidden actions must exist by then, or MenuItem throws.
    qApp->installEventFilter(new TKeypadZoomKeys(this, MenuItem("ZoomUpDumm"), MenuItem("ZoomDownDumm")));
}
