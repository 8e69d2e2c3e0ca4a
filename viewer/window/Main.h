#pragma once
// The main window: components, menus and the state that every part of the viewer window
// shares. The handlers are spread over one source file per concern (MainMenus, MainCaptions,
// MainSettings, MainCommandLine, MainOpening, MainBrowsing, MainLayout, MainPainting, MainOverlays,
// MainMonitor, MainNavigation, MainDialogs, MainPalette).

#include <QMainWindow>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/FormFont.h"
#include "platform/ui/HelpFile.h"
#include "viewer/window/FileDialogs.h"
#include "viewer/window/model/DepthNavigation.h"
#include "viewer/window/model/FormState.h"
#include "viewer/window/model/HeaderInfo.h"
#include "viewer/window/render/DrawLines.h"
#include "viewer/window/render/LinkButtonReach.h"
#include "viewer/window/model/Measurement.h"
#include "viewer/window/model/Motion.h"
#include "viewer/window/model/PanelFit.h"
#include "viewer/window/render/ViewPainter.h"

class QAction;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QScrollArea;
class QScrollBar;
class QTableWidget;
class QTimer;
class QTranslator;
class QToolButton;
class TMainForm;
class TNumEdit;
class TPaintBox;
class TPanel;
class TSplitter;
class TMxrqManager;
class TOverlayCollection;
struct TOverlayView;
struct TScrollRun;
namespace platform {
class Canvas;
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

// Texts of the main window that are not captions (code page 932).
extern const char* const kHeaderReadFailedMessage;
extern const char* const kSavePictureFilter;

// Whether a window frame at these outer bounds can be reached on one of the screens: a sane
// size and a title strip that lies on a screen.
bool IsPlacementOnScreen(const QRect& frame, const QList<QRect>& screens);

// The 3-3-2 palette of a display of `bitsPerPixel` or fewer; empty for deeper displays.
std::vector<std::uint32_t> LogicalPaletteFor(int bitsPerPixel);

// Command-line reading of the first show.
bool IsDepthText(const std::string& text);
// The start depth after "/D": the first later argument that IsDepthText accepts.
std::optional<double> CommandLineStartDepth(const std::vector<std::string>& arguments);
// Arguments joined from `start` with blanks until the text ends in ".MOX" (any case).
std::string JoinPathArguments(const std::vector<std::string>& arguments, std::size_t start);
// The first joined path that `exists` accepts; any argument may start one: a Windows path
// ("C:\...") or a POSIX path, absolute or relative.
std::optional<std::string> CommandLineImagePath(
    const std::vector<std::string>& arguments,
    const std::function<bool(const std::string&)>& exists);

class TMainForm : public QMainWindow, public TLinkButtonHost {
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

    TFileDialogSetup OpenMoxDialog;
    TFileDialogSetup OpenDataDialog;
    TFileDialogSetup XYSaveDialog;
    TFileDialogSetup SavePictureDialog1;

    // Menu items by name (mFile, mfOpenMox, ..., separators included); the parent items of
    // submenus are the submenus' actions. A name that is not in the menu table throws
    // std::logic_error. Checkable items toggle themselves before their handler runs; the
    // handlers set the check marks they mean.
    QAction* MenuItem(const std::string& name) const;
    QMenu* SubMenu(const std::string& name) const;
    // Tag of an item (its QAction data).
    static int Tag(const QAction* item);
    static void SetTag(QAction* item, int tag);

    // --- State ---------------------------------------------------------------------------
    TImageFiles Files;
    TDisplaySetup Display;
    TFormLanguage Language;
    TViewSetup View;
    TDepthScrolling Scrolling;
    TOpenImage Opened;
    TOverlaySetup Overlays;

    // The help file picked for the language.
    platform::HelpFile HelpFile;
    // Whether DURIVA.DAT beside the program switched the inner-wall view on.
    bool HiddenModeOn() const { return hiddenMode_; }
    // Whether the first show (logo, settings, command-line image) has run; it runs once.
    bool FirstShowRan() const { return firstShowRan_; }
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
    void OpenFromCommandLine();
    void SelectFileInBrowser(const std::string& path);

    // Browsing (MainBrowsing.cpp).
    void FileListClick();
    void FileListDblClick();
    void MoxMorePanelClick();
    void MoxMoreListSelectCell(int row);
    // 1 when the header of the file was read into Files.ListHeader and shown, else 0 (the
    // panel is then cleared).
    int ReadImageHeader(const std::string& path);
    void ShowHeaderInfo(const tagMoxImageHeader& header);
    void ClearInfoPanel();
    void FillMoreList();
    // The file list was filled anew: the details grid follows it.
    void FileListChanged();
    void DriveComboChange();
    void flppUpdateClick();
    void mfOpenDataClick();
    // Opens the image whose header Files.ListHeader holds.
    void OpenImage(const std::string& path);

    // Layout, zoom and modes (MainLayout.cpp).
    void UpdateLayout();
    // The widest label the depth scale can draw: over every view of the open image the commands
    // reach, in every depth mode; over the view as it stands without an image.
    int DepthScaleLabelWidth();
    // Lays the view out again when the depth scale's labels now need another width.
    void RefitDepthScale();
    void ImageBoxResize();
    void ZoomClick(int step);
    void mvZoomClick();
    void ZoomUpClick();
    void ZoomDownClick();
    void SetViewMode(int mode);
    void mvExpandModeClick();
    void mvOuterModeClick();
    void mvInnerModeClick();
    void moScaleTypeClick();
    void moPixelTypeClick();
    void SetPixelMode(int mode);
    void CheckPixelMode();
    bool CheckPixelLimits();
    void UpdateViewMenus();
    void UpdateTitle();
    void ApplyPixelOption();
    // Check marks and radio groups from the state (Qt's checkable items tick themselves).
    void ShowChoiceMarks();

    // Painting (MainPainting.cpp).
    void InvalidateView();
    // The paint handler of the view `Image`: picture, scales and overlays are drawn through
    // `canvas` only, so the screen and the exported picture share this code.
    void ImagePaint(platform::Canvas& canvas);
    // What a paint of the view draws from.
    TViewState ViewState();
    // Draws the flat view's overlays over the finished view; empty until overlays are wired.
    std::function<void(platform::Canvas&)> DrawOverlays;

    // Overlays and their options (MainOverlays.cpp).
    void moShowDataClick();
    void moShowWidthClick();
    void moShowCuttingLineClick();
    void moShowCommentClick();
    // The notation and background items carry their choice in their tag.
    void moDiscontinuityItemClick();
    void moBackGroundColorItemClick();
    void DiscoModeClick(int choice);
    void BackColorClick(int choice);
    void OnLinkButtonClick(int link);
    // Show data or auto scroll changed: the link buttons go and come back with the next draw.
    void OverlayLinksChanged();
    // The overlay buttons on the view, in the order they were made.
    void CreateLinkButton(int left, int top, const std::string& name, int link) override;
    void DeleteLinkButtons() override;

    // Strips, brightness and monitor (MainMonitor.cpp).
    int LoadImageStrip();
    void ReadStripAt(double depth);
    void CloseImage();
    void mvbBrightnessClick();
    void mvbDefaultClick();
    void mvbDarknessClick();
    void momSelectClick();
    void SelectMonitorItem(QAction* item);
    void LoadMonitorRatios();
    void momGammaClick();
    void MakePalette();

    // Depth navigation (MainNavigation.cpp).
    void UpdateScrollRange(int positionToKeep);
    void DepthScrollChange();
    void DepthScrollScroll(int scrollCode);
    void mvPreviousClick();
    void mvNextClick();
    void mvTopClick();
    void mvBottomClick();
    void mvDepthSetClick();
    void DepthViewModeClick(int mode);
    void moRecordOnlyClick();
    void moBothClick();
    void moAdjustOnlyClick();
    void moRecordAndElvClick();

    // Rotation and auto scroll (MainMotion.cpp).
    TMotion Motion;
    void OnRotTimer();
    void RotButtonDown(int direction);
    void RotButtonUp();
    void mvRotationClick();
    void RotationClick(int direction);
    void mvrLeftClick();
    void mvrRightClick();
    void mvAutoRotationClick();
    void SpeedPackClick(int speed);
    void mvsFastClick();
    void mvsNormalClick();
    void mvsSlowClick();
    void mvAutoScrollClick();
    // The painter of `Image` while auto scroll runs.
    void ScrollPaint(platform::Canvas& canvas);
    // Stops rotation and auto scroll; after auto scroll the static view is read and shown anew.
    void StopClick();
    bool AutoScrolling() const { return scrollRun_ != nullptr; }

    // Measurement and export (MainMeasure.cpp).
    TMeasurement Measure;
    void ImageMouseMove(int x, int y);
    void ImageClick();
    void RetryButtonClick();
    void AddButtonClick();
    void mfSaveXYClick();
    void mfCutBMPClick();
    // The two commands after their file dialogs; public for the tests.
    void SavePointData(const std::string& path);
    void SaveViewImage(const std::string& path);

    // Dialogs (MainDialogs.cpp).
    void PropertyClick();
    void flppPropertyClick();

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
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // Places the panel's texts; the column's width they need, with room in Loc1 for
    // `readingRoom`.
    int PlacePanelTexts(const std::string& readingRoom = {});
    // The header texts of the information panel, its captions enabled or greyed.
    void ShowPanelHeader(const THeaderInfoTexts& texts, bool enabled);
    // The left column as wide as the user's width or its texts with the reading room need,
    // within the room the window leaves it. Whatever changes one of these (the
    // panel's header texts, the layout, the window's size, the language, the splitter) ends
    // here; a pointer move only places the texts.
    void FitColumn();
    // The widest pointer reading Loc1 makes room for: those of the file whose header the panel
    // shows, over every view opening it will reach; those of the open image when it shows none.
    std::string ReadingRoom();
    // The open image's views as the commands reach them, up to the tallest paint box.
    TImageReach OpenImageReach();
    // The paint box's height in the tallest window: the screens' free height or the tallest the
    // window has been, whichever is taller.
    int TallestPaintBox();
    // The most the window leaves the column beside the details grid, the splitter, the view's
    // depth scale with a least width of picture, and the scroll bar.
    int ColumnRoom() const;
    void ColumnSizeAsked(int width);
    void ApplyHiddenMode();
    void LoadQtTranslations();
    void ApplyDefaultPlacement();
    void ApplyStoredPlacement(const std::optional<int>& top, const std::optional<int>& left,
                              const std::optional<int>& height, const std::optional<int>& width);
    void SelectStoredMonitorItem();
    void StopTicking();
    void ReleaseAll();
    QRect OuterBounds() const;
    void SetOuterBounds(const QRect& bounds);
    // The item of that name, or null.
    QAction* FindMenuItem(const std::string& name) const;
    // The common tail of the brightness and monitor commands: reread, then repaint.
    void RereadAndShow();
    TStripColours StripColours() const;
    TDepthScrollState ScrollState() const;
    // Stops auto scroll first, so that `target` sees the position where the view stands.
    void MoveScrollTo(std::optional<int> (*target)(const TDepthScrollState&));
    // The scroll bar's own step or page action; during auto scroll it is taken from where the
    // scroll stopped.
    void DepthScrollActionTriggered(int action);
    void ConnectViewHandlers();
    std::string EntryPath(int entry) const;
    // Overlays (MainOverlays.cpp).
    void InstallOverlays();
    void ReleaseOverlays();
    void SetOverlayGeometry();
    void OverlayDocumentChanged();
    void PaintOverlays(platform::Canvas& canvas);
    TOverlayView OverlayView() const;
    void PlaceLinkButtons();
    // A spare button, else a new one on the scroll box.
    QToolButton* TakeLinkButton();
    // Hides the buttons on the view and keeps them as spares.
    void ParkLinkButtons();
    // The right edge of the link buttons that the open document's overlays would place over
    // the whole image in this layout; 0 when none would show.
    int LinkButtonsRightEdge();
    // The paint box as wide as the layout and every link button of the open document, so that
    // paging never changes it and scrolling brings each button whole into view.
    void FitPaintBox();
    void ShowOverlayMarks();
    // The menu marks, the view and the cursor after an overlay choice.
    void OverlayChoiceChanged();
    void ConnectMotionHandlers();
    void ConnectMeasureHandlers();
    void ShowMeasureState();
    // What a pointer reading needs of the view as it stands.
    TPointerGeometry PointerGeometry() const;
    // The reading where the pointer stands on the paint box, read in the layout as it stands
    // now; none off the picture or off the paint box.
    std::optional<TPointerReading> PointUnderPointer() const;
    // Rotation and auto scroll off, the worker ended and the scroll images gone; true when auto
    // scroll was running.
    bool EndMotion();
    void ApplyMotionTimer();
    // Every command that lays out or rereads the strip first ends auto scroll, whose render
    // reads into that strip.
    void StopAutoScroll();

    TMainFormStartup startup_;
    std::unique_ptr<TMxrqManager> mxrqManager_;
    std::unique_ptr<QTranslator> qtTranslator_;
    std::optional<platform::InterfaceFace> interfaceFace_;
    // Declared after the front end they read, so they go first.
    std::unique_ptr<TDrawLines> drawLines_;
    std::unique_ptr<TOverlayCollection> overlayCollection_;
    struct TLinkButtonPlace {
        int Left = 0;
        int Top = 0;
        std::string Name;
        int Link = -1;
    };
    // The places that the last draw which made link buttons gave them, until they are placed.
    std::optional<std::vector<TLinkButtonPlace>> pendingLinkButtons_;
    std::vector<QToolButton*> linkButtons_;
    // Hidden buttons of earlier places, taken again before new ones are made.
    std::vector<QToolButton*> spareLinkButtons_;
    // The labels of the open document's linked overlays, measured once for each of its loads.
    struct TMeasuredLinkButtonReach {
        int DocumentLoads = 0;
        TLinkButtonReach Reach;
    };
    std::optional<TMeasuredLinkButtonReach> linkButtonReach_;
    // Where the pointer last moved on the paint box; none once it has left it.
    std::optional<QPoint> pointerOnPaintBox_;
    int overlayDocumentLoads_ = 0;
    // The column's width as the user gave it with the splitter.
    int columnUserWidth_ = 0;
    // The row of the column and the view is placing the view: its pass is running.
    bool viewResizing_ = false;
    // The file whose header the information panel shows, with the option code of the document
    // beside it (none without one); none while the panel shows no header.
    struct TPanelFile {
        std::string Path;
        std::optional<std::string> DocumentCode;
    };
    std::optional<TPanelFile> panelFile_;
    // The widest reading and the widest depth-scale label as measured last, and what for.
    struct TMeasuredReadingRoom {
        TImageReach MeasuredFor;
        std::string Reading;
    };
    std::optional<TMeasuredReadingRoom> readingRoom_;
    struct TMeasuredScaleRoom {
        TImageReach MeasuredFor;
        int DocumentLoads = 0;
        int LabelWidth = 0;
    };
    std::optional<TMeasuredScaleRoom> scaleRoom_;
    // The paint box's height in the tallest window the screens allow or the window has had.
    int tallestPaintBox_ = 0;
    std::map<std::string, QAction*> menuItems_;
    std::map<std::string, QMenu*> subMenus_;
    bool hiddenMode_ = false;
    Qt::WindowStates startWindowState_ = Qt::WindowNoState;
    bool shown_ = false;
    bool firstShowRan_ = false;
    bool closed_ = false;
    bool settingsRead_ = false;  // the placement in the settings has been read and applied
    // The running auto scroll: its images, block render and worker; declared last so that it
    // goes before the image it reads.
    std::unique_ptr<TScrollRun> scrollRun_;
};
