#pragma once
// The main window: components, menus and the state that every part of the viewer window
// shares. The handlers are spread over one source file per concern (MainMenus, MainCaptions,
// MainSettings, MainCommandLine, MainOpening, MainMonitor, MainPalette).

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "headerlib/MoxImageHeader.h"
#include "platform/ui/HelpFile.h"
#include "viewer/imaging/KnMonitorA.h"

class QAction;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QScrollArea;
class QScrollBar;
class QTableWidget;
class QTimer;
class QToolButton;
class RDIBitmap;
class TMainForm;
class TNumEdit;
class TPaintBox;
class TPanel;
class TSplitter;
class TMxrqManager;
namespace platform {
class DirectoryListBox;
class DriveComboBox;
class FileListBox;
}  // namespace platform

// The single main window; set by its constructor, cleared by its destructor.
extern TMainForm* MainForm;

// What the main window takes from the process it runs in. The program fills it from the
// process; tests give their own folder, arguments, language and dialogs.
struct TMainFormStartup {
    std::vector<std::string> Arguments;  // [0] is the program
    std::string ProgramPath;             // empty when unknown
    std::string ProgramDirectory;        // where DURIVA.DAT and the help files lie
    std::uint16_t UserLanguageId = 0x0409;
    std::function<int(int milliseconds, int language, const char* programPath,
                      void* programInstance, QWidget* parent)>
        ShowLogo;
    std::function<int(const char* programPath, int language, void* programInstance,
                      QWidget* parent)>
        ShowAbout;

    static TMainFormStartup FromProcess(int argc, char** argv);
};

// One measured pair of points, collected by the measuring tools.
struct tagMeasurePair {
    double Depth1 = 0;
    double Depth2 = 0;
    double Angle1 = 0;
    double Angle2 = 0;
};

// A file dialog as the form describes it; the dialog itself is made when it is used.
struct TFileDialogSpec {
    std::string Name;
    std::string Filter;        // code page 932, "description|patterns|..." pairs
    std::string DefaultExt;
    int FilterIndex = 1;       // 1-based
    bool Save = false;
    bool OverwritePrompt = false;
};

// Qt's name filters for a filter in "description|patterns" pairs: patterns separated by ';'
// become the parenthesised, blank-separated list Qt matches.
QStringList QtNameFilters(const std::string& filter);

// Texts of the main window that are not captions (code page 932).
extern const char* const kHeaderReadFailedMessage;
extern const char* const kSavePictureFilter;
bool IsJapanese(int languageId);

// Whether a window frame at these outer bounds can be reached on one of the screens: a sane
// size and a title strip that lies on a screen.
bool IsPlacementOnScreen(const QRect& frame, const QList<QRect>& screens);

// Directory and file name joined with '/', unless the directory already ends in one.
std::string JoinPath(const std::string& directory, const std::string& fileName);

// The 3-3-2 palette of a display of `bitsPerPixel` or fewer; empty for deeper displays.
std::vector<std::uint32_t> LogicalPaletteFor(int bitsPerPixel);

// Command-line reading of the first show.
bool IsDepthText(const std::string& text);
// The start depth after "/D": the first later argument that IsDepthText accepts.
std::optional<double> CommandLineStartDepth(const std::vector<std::string>& arguments);
// Arguments joined from `start` with blanks until the text ends in ".MOX" (any case).
std::string JoinPathArguments(const std::vector<std::string>& arguments, std::size_t start);
// The first joined path that `exists` accepts; an argument starts a path when its second
// character is ':' (a Windows path) or it is an absolute POSIX path.
std::optional<std::string> CommandLineImagePath(
    const std::vector<std::string>& arguments,
    const std::function<bool(const std::string&)>& exists);

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(const TMainFormStartup& startup, QWidget* owner = nullptr);
    ~TMainForm() override;

    // --- Components -----------------------------------------------------------------------
    TPanel* Panel1 = nullptr;
    QWidget* ToolBar1 = nullptr;
    QToolButton* spExitButton = nullptr;
    QToolButton* spLoadImageButton = nullptr;
    QToolButton* spOpenDataButton = nullptr;
    QWidget* ToolButton4 = nullptr;
    QToolButton* ZoomUp = nullptr;
    QToolButton* ZoomDown = nullptr;
    QWidget* ToolButton7 = nullptr;
    QToolButton* ImageFlatButton = nullptr;
    QToolButton* ImageOuterButton = nullptr;
    QToolButton* ImageInnerButton = nullptr;
    QWidget* ToolButton11 = nullptr;
    QToolButton* RotLeftButton = nullptr;
    QToolButton* RotRightButton = nullptr;

    QGroupBox* InformationGroup = nullptr;
    QLabel* LocalityLabel = nullptr;
    QLabel* Locality = nullptr;
    QLabel* BoringLabel = nullptr;
    QLabel* Boring = nullptr;
    QLabel* DateLabel = nullptr;
    QLabel* Date = nullptr;
    QLabel* TimeLabel = nullptr;
    QLabel* Time = nullptr;
    QLabel* DepthLabel = nullptr;
    QLabel* Depth = nullptr;
    QLabel* RedLabel = nullptr;
    QLabel* Red = nullptr;
    QLabel* GreenLabel = nullptr;
    QLabel* Green = nullptr;
    QLabel* BlueLabel = nullptr;
    QLabel* Blue = nullptr;
    QToolButton* GlyphSampleButton = nullptr;

    TPanel* LocatePanel = nullptr;
    QLabel* Loc1Label = nullptr;
    QLabel* Loc1 = nullptr;
    QLabel* Loc2Label = nullptr;
    QLabel* Loc2 = nullptr;
    QToolButton* RetryButton = nullptr;
    QToolButton* AddButton = nullptr;

    TPanel* Panel6 = nullptr;
    TPanel* MoxMorePanel = nullptr;
    platform::FileListBox* FileList = nullptr;
    TSplitter* Splitter1 = nullptr;
    TPanel* Panel5 = nullptr;
    TPanel* Panel2 = nullptr;
    platform::DriveComboBox* DriveCombo = nullptr;
    platform::DirectoryListBox* DirectoryTree = nullptr;

    QTableWidget* MoxMoreList = nullptr;
    TSplitter* Splitter2 = nullptr;
    TPanel* DepthScrollPanel = nullptr;
    QScrollBar* DepthScroll = nullptr;
    QScrollArea* ImageBox = nullptr;
    TPaintBox* Image = nullptr;
    TNumEdit* DepthBox = nullptr;

    QMenu* FileListPopup = nullptr;
    QMenu* ImagePopup = nullptr;
    QTimer* RotTimer = nullptr;

    TFileDialogSpec OpenMoxDialog;
    TFileDialogSpec OpenDataDialog;
    TFileDialogSpec XYSaveDialog;
    TFileDialogSpec SavePictureDialog1;

    // Menu items by name (mFile, mfOpenMox, ..., separators included); the parent items of
    // submenus are the submenus' actions. Checkable items toggle themselves before their
    // handler runs; the handlers set the check marks they mean.
    QAction* MenuItem(const std::string& name) const;
    QMenu* SubMenu(const std::string& name) const;
    // Tag of an item (its QAction data).
    static int Tag(const QAction* item);
    static void SetTag(QAction* item, int tag);

    // --- Shared state ---------------------------------------------------------------------
    int PixelMode = 0;
    bool Zoom21Enabled = false;
    bool ProjectionEnabled = false;
    int MeasureClicks = 0;
    bool ImageOpen = false;
    bool ScrollChangeLocked = false;
    tagMoxImageHeader ListHeader = DefaultMoxImageHeader();
    tagMoxImageHeader ImageHeader = DefaultMoxImageHeader();
    int Brightness = 0;
    bool ImageOpenedOnce = false;
    int MonitorSet = 0;
    TKnMonitorA Monitor;
    int ZoomStep = 1;
    int ViewMode = 0;
    int DepthViewMode = 0;
    double ScrollOrigin = 0;
    double DepthStep = 0;
    double PixelsPerStep = 0;
    int DefaultRotDir = 1;
    int RotDir = 0;
    int RotAngle = 0;
    int RotStep = 5;
    int Speed = 1;
    int ScaleWidth = 0;
    int ImageLeft = 0;
    int ImageWidth = 0;
    int LabelLeft = 0;
    int LabelWidth = 0;
    int TopMargin = 0;
    int ScaleHeight = 0;
    int ViewHeight = 0;
    int ProjectionHeight = 0;
    double Offset3D = 0;
    int BottomMargin = 0;
    RDIBitmap* SpareDIB = nullptr;
    RDIBitmap* StripDIB = nullptr;
    RDIBitmap* ProjectionDIB = nullptr;
    int PaintOffset = 0;
    double ScrollBaseDepth = 0;
    // The 3-3-2 palette; stays empty on the displays of today.
    std::vector<std::uint32_t> PaletteData;
    std::string ImagePath;
    bool AutoScrollOn = false;
    bool ShowData = true;
    bool ShowWidth = true;
    bool ShowComment = true;
    bool ShowCuttingLine = false;
    int Notation = 5;
    int LanguageId = 9;
    int LengthUnit = 0;
    bool Opening = false;
    tagMeasurePair MeasurePair;
    std::vector<tagMeasurePair> PairList;
    bool StripReread = false;
    int PixelOptionLock = 0;
    double CurrentDepth = 0;
    int TimerInterval = 0;
    int LinesPerTick = 0;
    bool RenderPending = false;

    // The help file picked for the language.
    platform::HelpFile HelpFile;
    // Whether DURIVA.DAT beside the program switched the inner-wall view on.
    bool HiddenModeOn() const { return hiddenMode_; }
    // The window state the start-up switches asked for.
    Qt::WindowStates StartWindowState() const { return startWindowState_; }

    // --- Handlers -------------------------------------------------------------------------
    void FormShow();
    // Releases everything and writes the settings; the close is never refused.
    void FormCloseQuery();
    void Exit1Click();
    void mhContentsClick();
    void mhAboutClick();
    void mfOpenMoxClick();
    void OpenImageFile(const std::string& path);
    // 1 when the header of the file was read into ListHeader, else 0.
    int ReadImageHeader(const std::string& path);
    // Opening an image (document, layout, strip) is built on this hook; for now it takes the
    // header of ListHeader and the path over as the open image's.
    void OpenImage(const std::string& path);
    void OpenFromCommandLine();
    void SelectFileInBrowser(const std::string& path);
    void InvalidateView();
    void SelectMonitorItem(QAction* item);
    void LoadMonitorRatios();
    void MakePalette();

    // The settings of the registry key; public for the tests.
    void ReadSettings();
    void WriteSettings();
    // The directory tree's height, kept inside the left column.
    void SetDirectoryTreeHeight(int height);
    int DirectoryTreeHeight() const;

    static const char* const kSettingsKey;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateComponents();
    void CreateLeftColumn();
    void CreateToolBar();
    void CreateInformationGroup();
    void CreateLocatePanel();
    void CreateBrowser();
    void CreateView();
    void CreateDialogs();
    void CreateMenus();
    void ConnectHandlers();
    void SetCaptions();
    void ApplyHiddenMode();
    void ApplyDefaultPlacement();
    void ApplyStoredPlacement(const std::optional<int>& top, const std::optional<int>& left,
                              const std::optional<int>& height, const std::optional<int>& width);
    void SelectStoredMonitorItem();
    void StopTicking();
    void ReleaseAll();
    QRect OuterBounds() const;
    void SetOuterBounds(const QRect& bounds);
    QAction* AddMenuItem(QMenu* menu, const std::string& name);

    TMainFormStartup startup_;
    std::unique_ptr<TMxrqManager> mxrqManager_;
    std::map<std::string, QAction*> menuItems_;
    std::map<std::string, QMenu*> subMenus_;
    bool hiddenMode_ = false;
    Qt::WindowStates startWindowState_ = Qt::WindowNoState;
    bool shown_ = false;
    bool closed_ = false;
    bool settingsRead_ = false;  // the placement in the settings has been read and applied
};
