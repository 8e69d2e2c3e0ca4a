// The main window's construction: components, initial state, language, start-up switches and
// hidden mode; its first show and its close.
#include "viewer/window/Main.h"

#include "platform/system/Library.h"
#include "platform/system/Language.h"
#include "platform/system/PathLookup.h"
#include "platform/system/PathText.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DirectoryListBox.h"
#include "platform/ui/DriveComboBox.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/ItemHeight.h"
#include "platform/ui/QtStrings.h"
#include "viewer/controls/NumEdit.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/imaging/DllLinkage.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/Glyphs.h"
#include "viewer/window/MainMotion.h"
#include "viewer/window/model/DepthNavigation.h"
#include "viewer/window/model/PanelFit.h"
#include "viewer/window/render/OverlayCollection.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

// Set by the constructor and cleared by the destructor only while it still points at that form.
TMainForm* MainForm = nullptr;

namespace {

const QColor kSilver(192, 192, 192);

// The largest size of `font` whose lines, descenders included, fit rows of `rowHeight` pixels.
QFont FontFittingRows(QFont font, int rowHeight)
{
    // Shrinks one pixel at a time until a line fits the row. The smallest size tried is 7, and it
    // is kept even if it still does not fit. A font sized in points reports -1 here, so the loop
    // does not run and that font is returned unchanged.
    for (int size = font.pixelSize(); size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= rowHeight)
            break;
    }
    return font;
}

// The left column's width in the design, and the least of the picture that the view keeps
// beside its depth scale, however narrow the window and however wide the column is dragged.
constexpr int kColumnDesignWidth = 170;
constexpr int kLeastPictureWidth = 100;

// The place the design gives a label; it moves or grows only where its text needs it to.
constexpr const char* kDesignLeft = "designLeft";
// The left is recorded for every label but the width only for colour boxes, so DesignPlace reads a
// width of 0 for the others.
constexpr const char* kDesignWidth = "designWidth";

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->move(left, top);
    label->setProperty(kDesignLeft, left);
    return label;
}

TRowControl DesignPlace(const QLabel* label)
{
    // Returns the design place as {left, width}; a property that was never set reads as 0.
    return {label->property(kDesignLeft).toInt(), label->property(kDesignWidth).toInt()};
}

// A value label of the colour offsets: 18 x 12, centred, coloured.
QLabel* MakeColourLabel(QWidget* parent, const char* name, int left, int top, QColor back,
                        QColor text)
{
    QLabel* label = MakeLabel(parent, name, left, top);
    // The fixed size and the recorded design width agree, so PlacePanelTexts can widen the box
    // from 18 when its text needs more room.
    label->setFixedSize(18, 12);
    label->setProperty(kDesignWidth, 18);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
    return label;
}

TPanel* MakePanel(QWidget* parent, const char* name)
{
    auto* panel = new TPanel(parent);
    panel->setObjectName(name);
    return panel;
}

QWidget* MakeSeparator(QWidget* parent, const char* name)
{
    auto* separator = new QWidget(parent);
    separator->setObjectName(name);
    // Gives the spacer that separates tool groups in the tool rows a fixed 8-pixel width.
    separator->setFixedWidth(8);
    return separator;
}

}  // namespace

TMainFormStartup TMainFormStartup::FromProcess(int argc, char** argv)
{
    TMainFormStartup startup;
    // Copies every argument, including the program name at index 0, so more than one argument
    // means switches were given.
    for (int i = 0; i < argc; ++i)
        startup.Arguments.emplace_back(argv[i]);
    startup.ProgramPath = platform::ProgramPath();
    startup.ProgramDirectory = platform::ProgramDirectory();
    startup.UserLanguageId = platform::UserDefaultLanguageId();
    startup.ShowLogo = ShowLogoDialog;
    startup.ShowAbout = ShowAboutDialog;
    return startup;
}

TMainForm::TMainForm(const TMainFormStartup& startup, QWidget* owner)
    : QMainWindow(owner), startup_(startup)
{
    MainForm = this;
    setObjectName("MainForm");
    setWindowTitle("MOXS Image Viewer32");
    setWindowIcon(ProgramIcon());
    setFont(platform::FormFont());
    resize(638, 798);
    CreateComponents();
    CreateMenus();

    // Starts from the user's default language, which the command line may then override before the
    // manager is told.
    Language.LanguageId = platform::IsJapanese(platform::PrimaryLanguage(startup_.UserLanguageId))
                              ? platform::kLanguageJapanese
                              : platform::kLanguageEnglish;
    ApplyHiddenMode();
    MakePalette();
    mxrqManager_ = std::make_unique<TMxrqManager>(this);
    InstallOverlays();
    // Argument 0 is the program itself, so parsing runs only when switches follow it.
    if (startup_.Arguments.size() > 1) {
        std::int32_t language = Language.LanguageId;
        std::int32_t unit = Language.LengthUnit;
        std::int32_t fileArgument = 0;
        std::int32_t state = kWindowStateNormal;
        mxrqManager_->ParseCommandLine(startup_.Arguments, language, unit, fileArgument, state);
        Language.LanguageId = language;
        Language.LengthUnit = unit;
        // Any state other than maximised or minimised starts the window in its normal state.
        startWindowState_ = state == kWindowStateMaximized   ? Qt::WindowMaximized
                            : state == kWindowStateMinimized ? Qt::WindowMinimized
                                                             : Qt::WindowNoState;
    }
    mxrqManager_->SetLanguageAndUnit(Language.LanguageId, Language.LengthUnit);
    SetCaptions();
    LoadQtTranslations();
    interfaceFace_.emplace(Language.LanguageId);
    // Picks the help file from the final language, so the command-line language switch decides it.
    HelpFile.SetPath(platform::JoinPath(startup_.ProgramDirectory,
                              platform::IsJapanese(Language.LanguageId) ? "Sorbix32J.HLP" : "Sorbix32E.HLP"));
    ConnectHandlers();
    // Applies the start state last, after the components, captions and handlers exist.
    setWindowState(startWindowState_);
}

TMainForm::~TMainForm()
{
    // Stops the ticking even when no close ran, since FormCloseQuery may never have been reached.
    StopTicking();
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::LoadQtTranslations()
{
    // Qt's own dialogs and standard buttons speak the window's language.
    if (!platform::IsJapanese(Language.LanguageId))
        return;
    // QCoreApplication does not take ownership of a translator, so it is kept in qtTranslator_ for
    // the window's life. When loading fails it is dropped and nothing is installed.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Japanese), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    qtTranslator_ = std::move(translator);
}

void TMainForm::ApplyHiddenMode()
{
    // Hidden mode is on exactly when that file exists in the program directory. It must run after
    // CreateComponents and CreateMenus, because it shows menu items and buttons that they create
    // hidden.
    hiddenMode_ = platform::CheckFileExists(platform::JoinPath(startup_.ProgramDirectory, "DURIVA.DAT"));
    if (!hiddenMode_)
        return;
    MenuItem("mvInnerMode")->setVisible(true);
    ImageInnerButton->setVisible(true);
    // Made visible here while its enabled state stays as CreateToolBar set it.
    RotLeftButton->setVisible(true);
    MenuItem("mvRotDir")->setVisible(true);
}

void TMainForm::CreateComponents()
{
    auto* central = new QWidget(this);
    central->setObjectName("MainClient");
    // The window may be made smaller than its columns need: the controls are clipped instead
    // of the window being held at their size, so a small screen can still show it.
    central->setMinimumSize(1, 1);
    setCentralWidget(central);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    CreateLeftColumn();
    CreateView();
    CreateDialogs();

    // The four column widths add up to 399 within the fixed 423. The grid starts hidden, and while
    // it is hidden ColumnRoom does not count it.
    MoxMoreList = new QTableWidget(0, 4, central);
    MoxMoreList->setObjectName("MoxMoreList");
    MoxMoreList->setFixedWidth(423);
    const int columnWidths[] = {95, 86, 86, 132};
    for (int column = 0; column < 4; ++column)
        MoxMoreList->setColumnWidth(column, columnWidths[column]);
    MoxMoreList->verticalHeader()->hide();
    MoxMoreList->verticalHeader()->setDefaultSectionSize(18);
    MoxMoreList->setShowGrid(false);
    MoxMoreList->setSelectionBehavior(QAbstractItemView::SelectRows);
    MoxMoreList->setSelectionMode(QAbstractItemView::SingleSelection);
    MoxMoreList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MoxMoreList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    MoxMoreList->setContextMenuPolicy(Qt::CustomContextMenu);
    MoxMoreList->hide();

    Splitter2 = new TSplitter(TSplitter::Side::Left, central);
    Splitter2->setObjectName("Splitter2");
    Splitter2->setFixedWidth(3);
    Splitter2->SetMinSize(100);
    Splitter2->SetTarget(Panel1);
    // A drag does not resize the column directly; the requested width goes to ColumnSizeAsked,
    // which limits it and refits the column.
    Splitter2->OnSizeAsked = [this](int width) { ColumnSizeAsked(width); };

    // Row order runs column, grid, splitter, view, then depth scroll. Only the view has stretch 1,
    // so it takes whatever width the others leave.
    row->addWidget(Panel1);
    row->addWidget(MoxMoreList);
    row->addWidget(Splitter2);
    row->addWidget(ImageBox, 1);
    row->addWidget(DepthScrollPanel);

    RotTimer = new QTimer(this);
    RotTimer->setObjectName("RotTimer");
    // Sets the 10 ms interval here; the timer is not started here.
    RotTimer->setInterval(10);
}

void TMainForm::CreateLeftColumn()
{
    Panel1 = MakePanel(this, "Panel1");
    Panel1->setFixedWidth(kColumnDesignWidth);
    // FitColumn treats columnUserWidth_ as the width asked for by the splitter, starting at the
    // design width.
    columnUserWidth_ = kColumnDesignWidth;
    // The parts stand at their own heights one below the other; a window too short for them cuts
    // the column at its foot, as the window may be smaller than its columns need.
    auto* clip = new TFootClip(Panel1);
    auto* frame = new QVBoxLayout(Panel1);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(clip);
    auto* parts = new QWidget;
    parts->setObjectName("ColumnParts");
    auto* column = new QVBoxLayout(parts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    CreateToolBar();
    CreateInformationGroup();
    CreateLocatePanel();
    CreateBrowser();

    // Splitter1 works on Panel5, the directory part below it. The file list panel has stretch 1
    // and so takes the height left over.
    Splitter1 = new TSplitter(TSplitter::Side::Bottom, Panel1);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setFixedHeight(3);
    Splitter1->SetTarget(Panel5);

    column->addWidget(ToolBar1);
    column->addWidget(InformationGroup);
    column->addWidget(LocatePanel);
    column->addWidget(Panel6, 1);
    column->addWidget(Splitter1);
    column->addWidget(Panel5);
    clip->SetContent(parts);
}

void TMainForm::CreateToolBar()
{
    ToolBar1 = new QWidget(Panel1);
    ToolBar1->setObjectName("ToolBar1");
    // Two rows, which wrap in a column too narrow for them.
    auto* rows = new TToolRowsLayout(ToolBar1);
    rows->setContentsMargins(4, 4, 4, 4);

    auto button = [this](const char* name, ToolGlyph glyph) {
        auto* tool = new QToolButton(ToolBar1);
        tool->setObjectName(name);
        tool->setFixedSize(27, 26);
        tool->setIconSize(QSize(kToolGlyphSize, kToolGlyphSize));
        tool->setIcon(ToolGlyphIcon(glyph));
        tool->setAutoRaise(true);
        tool->setFocusPolicy(Qt::NoFocus);
        return tool;
    };
    spExitButton = button("spExitButton", ToolGlyph::Exit);
    spLoadImageButton = button("spLoadImageButton", ToolGlyph::OpenImage);
    spOpenDataButton = button("spOpenDataButton", ToolGlyph::OpenData);
    // The open-data button starts disabled, as do both rotation buttons below.
    spOpenDataButton->setEnabled(false);
    ToolButton4 = MakeSeparator(ToolBar1, "ToolButton4");
    ZoomUp = button("ZoomUp", ToolGlyph::ZoomIn);
    ZoomDown = button("ZoomDown", ToolGlyph::ZoomOut);
    ToolButton7 = MakeSeparator(ToolBar1, "ToolButton7");
    ImageFlatButton = button("ImageFlatButton", ToolGlyph::FlatView);
    ImageOuterButton = button("ImageOuterButton", ToolGlyph::OuterView);
    ImageInnerButton = button("ImageInnerButton", ToolGlyph::InnerView);
    ToolButton11 = MakeSeparator(ToolBar1, "ToolButton11");
    RotLeftButton = button("RotLeftButton", ToolGlyph::RotateLeft);
    RotRightButton = button("RotRightButton", ToolGlyph::RotateRight);

    // Puts the three view-mode buttons in an exclusive group so exactly one stays pressed,
    // starting with the flat view.
    auto* viewGroup = new QButtonGroup(ToolBar1);
    viewGroup->setObjectName("ViewModeButtons");
    viewGroup->setExclusive(true);
    for (QToolButton* tool : {ImageFlatButton, ImageOuterButton, ImageInnerButton}) {
        tool->setCheckable(true);
        viewGroup->addButton(tool);
    }
    ImageFlatButton->setChecked(true);
    ImageInnerButton->setVisible(false);
    RotLeftButton->setEnabled(false);
    RotRightButton->setEnabled(false);

    for (QToolButton* button : {spExitButton, spLoadImageButton, spOpenDataButton})
        rows->AddTool(button);
    rows->AddTool(ToolButton4, true);
    rows->AddTool(ZoomUp);
    rows->AddTool(ZoomDown);
    rows->AddTool(ToolButton7, true, true);
    for (QToolButton* button : {ImageFlatButton, ImageOuterButton, ImageInnerButton})
        rows->AddTool(button);
    rows->AddTool(ToolButton11, true);
    rows->AddTool(RotLeftButton);
    rows->AddTool(RotRightButton);
}

void TMainForm::CreateInformationGroup()
{
    InformationGroup = new QGroupBox(Panel1);
    InformationGroup->setObjectName("InformationGroup");
    // Uses a fixed height because the labels inside are placed by absolute position at their
    // design coordinates, in rows 16 pixels apart from 24 to 104.
    InformationGroup->setFixedHeight(121);

    LocalityLabel = MakeLabel(InformationGroup, "LocalityLabel", 8, 24);
    Locality = MakeLabel(InformationGroup, "Locality", 56, 24);
    BoringLabel = MakeLabel(InformationGroup, "BoringLabel", 8, 40);
    Boring = MakeLabel(InformationGroup, "Boring", 56, 40);
    DateLabel = MakeLabel(InformationGroup, "DateLabel", 8, 56);
    Date = MakeLabel(InformationGroup, "Date", 80, 56);
    TimeLabel = MakeLabel(InformationGroup, "TimeLabel", 8, 72);
    Time = MakeLabel(InformationGroup, "Time", 80, 72);
    DepthLabel = MakeLabel(InformationGroup, "DepthLabel", 8, 88);
    Depth = MakeLabel(InformationGroup, "Depth", 40, 88);
    // The offsets show in small boxes of their colour beside plain captions.
    RedLabel = MakeLabel(InformationGroup, "RedLabel", 8, 104);
    Red = MakeColourLabel(InformationGroup, "Red", 24, 104, Qt::red, Qt::black);
    GreenLabel = MakeLabel(InformationGroup, "GreenLabel", 56, 104);
    Green = MakeColourLabel(InformationGroup, "Green", 72, 104, QColor(0, 128, 0), QColor(0, 255, 0));
    BlueLabel = MakeLabel(InformationGroup, "BlueLabel", 104, 104);
    Blue = MakeColourLabel(InformationGroup, "Blue", 116, 104, Qt::blue, QColor(0, 255, 255));
    RedLabel->setText("R");
    GreenLabel->setText("G");
    BlueLabel->setText("B");
    // No header is shown yet: the caption labels are greyed.
    for (QLabel* label : {LocalityLabel, BoringLabel, DateLabel, TimeLabel, DepthLabel, RedLabel,
                          GreenLabel, BlueLabel})
        label->setEnabled(false);
    for (QLabel* label : {Locality, Boring, Date, Time, Depth})
        label->setMinimumWidth(40);

    GlyphSampleButton = new QToolButton(InformationGroup);
    GlyphSampleButton->setObjectName("GlyphSampleButton");
    GlyphSampleButton->setFixedSize(15, 15);
    GlyphSampleButton->setIcon(LinkGlyphIcon());
    // The button carries the link glyph but stays hidden.
    GlyphSampleButton->hide();
}

// The panel's texts stand where the design puts them, unless one runs longer in this font than
// the design allowed for: then its control grows and what follows it in its row moves right.
int TMainForm::PlacePanelTexts(const std::string& readingRoom)
{
    constexpr int kGap = 4;           // between a caption and its value, a box and the next caption
    constexpr int kBoxPadding = 4;    // a coloured box's room around its text
    constexpr int kColumnMargin = 4;  // right of the column's widest text
    const auto textWidth = [](const QLabel* label) { return label->fontMetrics().horizontalAdvance(label->text()); };
    const std::pair<QLabel*, QLabel*> rows[] = {{LocalityLabel, Locality}, {BoringLabel, Boring}, {DateLabel, Date},
                                                {TimeLabel, Time},         {DepthLabel, Depth},   {Loc1Label, Loc1},
                                                {Loc2Label, Loc2}};
    std::vector<int> rightEdges;
    // Only the value label is moved; the caption keeps its design place. The right edge of each
    // value feeds the column's width.
    for (const auto& [caption, value] : rows) {
        const std::vector<TRowControl> placed =
            FitRow({DesignPlace(caption), DesignPlace(value)}, {textWidth(caption), textWidth(value)}, kGap);
        value->move(placed[1].Left, value->y());
        rightEdges.push_back(placed[1].Left + placed[1].Width);
    }
    // Also measures the reading-room text at Loc1's position, converted from CP932, so the column
    // is wide enough for that text whatever Loc1 shows now.
    rightEdges.push_back(Loc1->x() + Loc1->fontMetrics().horizontalAdvance(platform::Cp932ToQString(readingRoom)));

    QLabel* const colourRow[] = {RedLabel, Red, GreenLabel, Green, BlueLabel, Blue};
    std::vector<TRowControl> design;
    std::vector<int> needed;
    for (const QLabel* label : colourRow) {
        design.push_back(DesignPlace(label));
        // A coloured box needs 4 pixels around its text, while a plain caption needs only its
        // text.
        needed.push_back(textWidth(label) + (label->autoFillBackground() ? kBoxPadding : 0));
    }
    const std::vector<TRowControl> placed = FitRow(design, needed, kGap);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        colourRow[i]->move(placed[i].Left, colourRow[i]->y());
        // Only the coloured boxes take the fitted width; captions are moved but keep their own
        // width.
        if (colourRow[i]->autoFillBackground())
            colourRow[i]->setFixedWidth(placed[i].Width);
    }
    rightEdges.push_back(placed.back().Left + placed.back().Width);
    // Turns the right edges into a single width with 4 pixels of margin after the widest.
    return ColumnWidthFor(rightEdges, kColumnMargin);
}

void TMainForm::FitColumn()
{
    // Combines the user's width, the width the texts need, the room the window leaves and the
    // splitter's minimum. An unchanged width returns early without a layout pass.
    const int width = ColumnWidth({columnUserWidth_, PlacePanelTexts(ReadingRoom()), ColumnRoom(), Splitter2->MinSize()});
    if (width == Panel1->width())
        return;
    Panel1->setFixedWidth(width);
    // The view narrows now rather than at the next turn of the event loop, so that what the
    // caller lays out and paints next already has the view's new size. Within the row's own
    // pass (the view being resized) a nested pass would be undone by the rest of the outer one,
    // which places the splitter where the old width put it; the new width asks the row for
    // another pass instead, which follows before the next paint.
    if (viewResizing_)
        return;
    if (QLayout* row = centralWidget() != nullptr ? centralWidget()->layout() : nullptr)
        row->activate();
}

int TMainForm::ColumnRoom() const
{
    // The grid counts only when it would be visible, and isVisibleTo holds before the window
    // itself is shown.
    const int grid = MoxMoreList->isVisibleTo(this) ? MoxMoreList->width() : 0;
    const std::int64_t view = static_cast<std::int64_t>(View.Layout.ImageLeft) + kLeastPictureWidth;
    // Computes in 64 bits and clamps to [0, INT_MAX]. For example, a 638-wide window with the grid
    // hidden, a 3-pixel splitter, an image left of 40 and a 16-pixel scroll column leaves 638 - 3
    // - 140 - 16 = 479.
    const std::int64_t room = static_cast<std::int64_t>(width()) - grid - Splitter2->width() - view -
                              DepthScrollPanel->width();
    return static_cast<int>(std::clamp<std::int64_t>(room, 0, std::numeric_limits<int>::max()));
}

void TMainForm::ColumnSizeAsked(int width)
{
    // The splitter stops where the view would lose its least width.
    columnUserWidth_ = std::min(width, std::max(ColumnRoom(), Splitter2->MinSize()));
    FitColumn();
}

void TMainForm::CreateLocatePanel()
{
    LocatePanel = MakePanel(Panel1, "LocatePanel");
    LocatePanel->setFixedHeight(66);
    Loc1Label = MakeLabel(LocatePanel, "Loc1Label", 8, 6);
    Loc1 = MakeLabel(LocatePanel, "Loc1", 56, 6);
    Loc2Label = MakeLabel(LocatePanel, "Loc2Label", 8, 22);
    Loc2 = MakeLabel(LocatePanel, "Loc2", 56, 22);
    for (QLabel* label : {Loc1, Loc2})
        label->setMinimumWidth(100);

    // Each speed button is 25 by 25 with a 20-pixel glyph, placed at y 39 and disabled at first.
    auto speedButton = [this](const char* name, const QIcon& glyph, int left) {
        auto* button = new QToolButton(LocatePanel);
        button->setObjectName(name);
        button->setFixedSize(25, 25);
        button->setIconSize(QSize(20, 20));
        button->setIcon(glyph);
        button->setAutoRaise(true);
        button->move(left, 39);
        button->setEnabled(false);
        return button;
    };
    RetryButton = speedButton("RetryButton", RetryGlyphIcon(), 110);
    AddButton = speedButton("AddButton", AddGlyphIcon(), 138);
}

void TMainForm::CreateBrowser()
{
    Panel6 = MakePanel(Panel1, "Panel6");
    auto* files = new QHBoxLayout(Panel6);
    files->setContentsMargins(0, 0, 0, 0);
    files->setSpacing(0);
    FileList = new platform::FileListBox(Panel6);
    FileList->setObjectName("FileList");
    FileList->SetMask("*.MOX");
    platform::SetFixedItemHeight(*FileList, 12);
    // Row height and font are both fitted to 12 pixels, so the text's descenders are not clipped.
    FileList->setFont(FontFittingRows(platform::FormFont(), 12));
    FileList->setContextMenuPolicy(Qt::CustomContextMenu);
    MoxMorePanel = MakePanel(Panel6, "MoxMorePanel");
    MoxMorePanel->setFixedWidth(27);
    MoxMorePanel->setFrameShape(QFrame::Panel);
    MoxMorePanel->setFrameShadow(QFrame::Raised);
    MoxMorePanel->SetCaption(">");
    files->addWidget(FileList, 1);
    files->addWidget(MoxMorePanel);

    Panel5 = MakePanel(Panel1, "Panel5");
    Panel5->setFixedHeight(210);
    auto* tree = new QVBoxLayout(Panel5);
    tree->setContentsMargins(0, 0, 0, 0);
    tree->setSpacing(0);
    Panel2 = MakePanel(Panel5, "Panel2");
    Panel2->setFixedHeight(22);
    DriveCombo = new platform::DriveComboBox(Panel2);
    DriveCombo->setObjectName("DriveCombo");
    DriveCombo->setFixedWidth(169);
    DirectoryTree = new platform::DirectoryListBox(Panel5);
    DirectoryTree->setObjectName("DirectoryTree");
    // The directory tree drives the file list, and the drive box starts at the tree's current
    // directory.
    DirectoryTree->SetFileList(FileList);
    DriveCombo->SetDrive(DirectoryTree->Directory());
    platform::SetFixedItemHeight(*DirectoryTree, 16);
    tree->addWidget(Panel2);
    tree->addWidget(DirectoryTree, 1);
}

void TMainForm::CreateView()
{
    DepthScrollPanel = MakePanel(this, "DepthScrollPanel");
    DepthScrollPanel->setFixedWidth(16);
    DepthScrollPanel->setFrameShape(QFrame::Panel);
    DepthScrollPanel->setFrameShadow(QFrame::Sunken);
    auto* scrollColumn = new QVBoxLayout(DepthScrollPanel);
    scrollColumn->setContentsMargins(0, 0, 0, 0);
    DepthScroll = new QScrollBar(Qt::Vertical, DepthScrollPanel);
    DepthScroll->setObjectName("DepthScroll");
    // A page step of 0 leaves the slider at its least length; the scroll bar stays disabled at
    // first.
    DepthScroll->setPageStep(0);
    DepthScroll->setEnabled(false);
    scrollColumn->addWidget(DepthScroll);

    ImageBox = new QScrollArea(this);
    ImageBox->setObjectName("ImageBox");
    ImageBox->setFrameShape(QFrame::NoFrame);
    // The image keeps its own size rather than the viewport's, so a larger image scrolls.
    ImageBox->setWidgetResizable(false);
    // A window narrower than the column and the scroll area's own least width narrows the view
    // rather than pushing it over the column and its splitter.
    ImageBox->setMinimumWidth(1);
    SetBackgroundColour(ImageBox->viewport(), kSilver);
    Image = new TPaintBox;
    Image->setObjectName("Image");
    Image->OnPaint = [this](platform::Canvas& canvas) { ImagePaint(canvas); };
    SetBackgroundColour(Image, kSilver);
    // Its paints cover every pixel, so the box's background is not filled before each of them.
    Image->setAttribute(Qt::WA_OpaquePaintEvent);
    ImageBox->setWidget(Image);
    Image->move(0, 0);

    // As a child of the viewport rather than of the image, the depth box stays put while the image
    // scrolls. It is read-only, shows three decimals with an m suffix, and starts hidden.
    DepthBox = new TNumEdit(ImageBox->viewport());
    DepthBox->setObjectName("DepthBox");
    DepthBox->setFixedSize(65, 20);
    DepthBox->setReadOnly(true);
    DepthBox->SetMin(-1000000000);
    DepthBox->SetMax(1000000000);
    DepthBox->SetNumDecimals(3);
    DepthBox->SetSuffix("m");
    DepthBox->SetReal(0);
    DepthBox->SetTextEx();
    DepthBox->hide();
}

void TMainForm::CreateDialogs()
{
    // Each filter pairs a description with its patterns, separated by "|".
    OpenMoxDialog = {"OpenMoxDialog", "MOXs Image File(*.MOX)|*.MOX", "MOX"};
    OpenDataDialog = {"OpenDataDialog", "MOXs Data File(*.MXK;*.MXE)|*.MXK;*.MXE", "MXE"};
    XYSaveDialog = {"XYSaveDialog", "All Files(*.*)|*.*", "", 1, true, true};
    SavePictureDialog1 = {"SavePictureDialog1", kSavePictureFilter, "BMP", 3, true, true};
}

void TMainForm::ConnectHandlers()
{
    // Each tool button triggers its menu action, so the button and the menu item share one
    // handler. MenuItem must find an action made in CreateMenus.
    auto runs = [this](QToolButton* button, const char* itemName) {
        QAction* item = MenuItem(itemName);
        connect(button, &QToolButton::clicked, item, &QAction::trigger);
    };
    runs(spExitButton, "Exit1");
    runs(spLoadImageButton, "mfOpenMox");
    runs(spOpenDataButton, "mfOpenData");
    runs(ImageFlatButton, "mvExpandMode");
    runs(ImageOuterButton, "mvOuterMode");
    runs(ImageInnerButton, "mvInnerMode");

    // The file list and the details grid share the file pop-up menu.
    for (QAbstractScrollArea* list : {static_cast<QAbstractScrollArea*>(FileList),
                                      static_cast<QAbstractScrollArea*>(MoxMoreList)})
        connect(list, &QWidget::customContextMenuRequested, FileListPopup,
                [this, list](const QPoint& at) {
                    // A scroll area reports the request position in viewport coordinates, so the
                    // mapping goes through the viewport.
                    FileListPopup->popup(list->viewport()->mapToGlobal(at));
                });
    ConnectViewHandlers();
    ConnectMotionHandlers();
    ConnectMeasureHandlers();
}

void TMainForm::ConnectViewHandlers()
{
    connect(FileList, &platform::FileListBox::Clicked, this, &TMainForm::FileListClick);
    connect(FileList, &platform::FileListBox::DoubleClicked, this, &TMainForm::FileListDblClick);
    connect(MoxMoreList, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { MoxMoreListSelectCell(row); });
    connect(MoxMoreList, &QTableWidget::cellDoubleClicked, this, &TMainForm::FileListDblClick);
    connect(MoxMorePanel, &TPanel::clicked, this, &TMainForm::MoxMorePanelClick);
    connect(DriveCombo, &platform::DriveComboBox::Changed, this, &TMainForm::DriveComboChange);
    connect(DirectoryTree, &platform::DirectoryListBox::Changed, this, &TMainForm::FileListChanged);
    connect(ZoomUp, &QToolButton::clicked, MenuItem("ZoomUpDumm"), &QAction::trigger);
    connect(ZoomDown, &QToolButton::clicked, MenuItem("ZoomDownDumm"), &QAction::trigger);
    // The tool buttons of an exclusive group press themselves: the marks follow the mode.
    for (QToolButton* button : {ImageFlatButton, ImageOuterButton, ImageInnerButton})
        connect(button, &QToolButton::clicked, this, &TMainForm::ShowChoiceMarks);

    connect(DepthScroll, &QScrollBar::valueChanged, this, &TMainForm::DepthScrollChange);
    connect(DepthScroll, &QScrollBar::actionTriggered, this, &TMainForm::DepthScrollActionTriggered);
    // Releasing the slider sends the end-of-scroll code, the same as finishing a scroll.
    connect(DepthScroll, &QScrollBar::sliderReleased, this, [this] { DepthScrollScroll(kScrollEndScroll); });

    for (QWidget* view : {static_cast<QWidget*>(Image), static_cast<QWidget*>(ImageBox)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            // Without an open image, no image menu appears.
            if (Files.ImageOpen)
                ImagePopup->popup(view->mapToGlobal(at));
        });
    }
    // Lets eventFilter see the view's resizes.
    ImageBox->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ImageBox && event->type() == QEvent::Resize) {
        // The layout follows the view's height; its width changes only the column's room.
        const QScopedValueRollback resizing(viewResizing_, true);
        const auto* resize = static_cast<QResizeEvent*>(event);
        // A height change rebuilds the view's layout; a width change only refits the column.
        if (resize->size().height() != resize->oldSize().height())
            ImageBoxResize();
        else
            FitColumn();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Runs only on the first show, since later shows such as a restore must not run start-up
    // again.
    if (shown_)
        return;
    shown_ = true;
    // The window reaches the screen first; the logo and the settings follow.
    QTimer::singleShot(0, this, &TMainForm::FormShow);
}

void TMainForm::FormShow()
{
    // Set even when the window is already closed, so code checking firstShowRan_ knows this step
    // has passed.
    firstShowRan_ = true;
    if (closed_)
        return;
    if (startup_.ShowLogo)
        startup_.ShowLogo(5000, mxrqManager_->GetLanguage(), startup_.ProgramPath.c_str(), nullptr,
                          this);
    // The window may have been closed while the logo was up.
    if (closed_)
        return;
    // Sets the defaults before ReadSettings, so stored settings override them.
    SetTag(MenuItem("mvZoom"), 1);
    for (const char* name : {"mvSpeed", "mvRotDir", "moBackGroundColor", "moDiscontinuity"})
        SetTag(MenuItem(name), 0);
    Display.MonitorSet = 0;
    ReadSettings();
    // For example, an outer height of 800 gives trunc(160 + 100) = 260, and 480 gives 100; a
    // height below 480 gives less than 100.
    SetDirectoryTreeHeight(static_cast<int>(std::trunc((OuterBounds().height() - 480) * 0.5 + 100)));
    SelectStoredMonitorItem();
    OpenFromCommandLine();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The close is always accepted; FormCloseQuery does its own work only once.
    FormCloseQuery();
    event->accept();
}

void TMainForm::FormCloseQuery()
{
    // A second close, or a destructor after one, does nothing more. The ticking stops before
    // ReleaseAll frees what it reads, and the settings are written last.
    if (closed_)
        return;
    closed_ = true;
    StopTicking();
    ReleaseAll();
    // A failed write loses the placement of this run only; the close goes on.
    WriteSettings();
}

void TMainForm::StopTicking()
{
    // The worker and the scroll images go before the image they read.
    EndMotion();
}

// Afterwards mxrqManager_ is null, which is why mhAboutClick checks it.
void TMainForm::ReleaseAll()
{
    Display.PaletteData.clear();
    ReleaseOverlays();
    mxrqManager_.reset();
}

void TMainForm::Exit1Click()
{
    // close raises closeEvent, which runs FormCloseQuery.
    close();
}

void TMainForm::mhContentsClick()
{
    HelpFile.ShowContents(Language.LanguageId, this);
}

void TMainForm::mhAboutClick()
{
    // The About box opens only when its callback was given and the manager has not been released
    // by a close.
    if (startup_.ShowAbout && mxrqManager_ != nullptr)
        startup_.ShowAbout(startup_.ProgramPath.c_str(), mxrqManager_->GetLanguage(), nullptr,
                           this);
}
