// The real program in a real X server: it starts, shows its main window, and ends cleanly on
// SIGTERM, SIGINT or SIGHUP (but not on SIGHUP under nohup), keeping the stored settings, also
// while a box is open or the signal is repeated; with an image on its command
// line it shows the image's bands where the layout puts them, and the traces of its document
// where the drawer puts them; a box of a very long path stays on the screen.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "platform/system/PathText.h"
#include "tools/BoreholeDocument.h"
#include "tools/DocumentSample.h"
#include "tools/MoxSample.h"
#include "viewer/window/model/ViewLayout.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// An X server of its own; the server picks a free display number itself and tells it on its
// output, so tests that run at the same time never share one.
class XServer {
public:
    bool Start(const QString& program)
    {
        process_.start(program, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (!process_.waitForStarted(5000))
            return false;
        QByteArray number;
        while (!number.contains('\n')) {
            if (!process_.waitForReadyRead(30000))
                return false;
            number += process_.readAllStandardOutput();
        }
        display_ = ":" + QString::fromLatin1(number.trimmed());
        return true;
    }
    ~XServer()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(2000);
        }
    }
    QString Display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};

QString RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The window's rectangle on the root window, from the tree that xwininfo prints; windows
// smaller than `minimumSize` either way do not count.
std::optional<QRect> FindWindow(const QString& xwininfo, const QString& title,
                                const QProcessEnvironment& environment, int minimumSize = 100)
{
    const QString tree = RunTool(xwininfo, {"-root", "-tree"}, environment);
    const QRegularExpression line("\"" + QRegularExpression::escape(title) +
                                  "\":.*\\s(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)");
    const auto match = line.match(tree);
    if (!match.hasMatch())
        return std::nullopt;
    const QRect rect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                     match.captured(2).toInt());
    if (rect.width() < minimumSize || rect.height() < minimumSize)
        return std::nullopt;
    return rect;
}

// The rectangle of a window titled `title` that is mapped and viewable, of those at least
// `minimumSize` either way; the program's unmapped popups may share a dialog's title.
std::optional<QRect> FindViewableWindow(const QString& xwininfo, const QString& title,
                                        const QProcessEnvironment& environment, int minimumSize = 100)
{
    const QString tree = RunTool(xwininfo, {"-root", "-tree"}, environment);
    const QRegularExpression line("(0x[0-9a-f]+) \"" + QRegularExpression::escape(title) +
                                  "\":.*\\s(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)");
    for (auto matches = line.globalMatch(tree); matches.hasNext();) {
        const auto match = matches.next();
        const QRect rect(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(2).toInt(),
                         match.captured(3).toInt());
        if (rect.width() < minimumSize || rect.height() < minimumSize)
            continue;
        if (RunTool(xwininfo, {"-id", match.captured(1)}, environment).contains("Map State: IsViewable"))
            return rect;
    }
    return std::nullopt;
}

// How many windows titled `title` are mapped and viewable: a menu and the submenu it opened.
int CountViewableWindows(const QString& xwininfo, const QString& title, const QProcessEnvironment& environment)
{
    const QString tree = RunTool(xwininfo, {"-root", "-tree"}, environment);
    const QRegularExpression line("(0x[0-9a-f]+) \"" + QRegularExpression::escape(title) + "\":");
    int viewable = 0;
    for (auto matches = line.globalMatch(tree); matches.hasNext();)
        if (RunTool(xwininfo, {"-id", matches.next().captured(1)}, environment).contains("Map State: IsViewable"))
            ++viewable;
    return viewable;
}

// The X id of the top-level window titled `title`, from the tree that xwininfo prints; empty
// when none is shown.
QString FindWindowId(const QString& xwininfo, const QString& title, const QProcessEnvironment& environment)
{
    const QString tree = RunTool(xwininfo, {"-root", "-tree"}, environment);
    const QRegularExpression line("(0x[0-9a-f]+) \"" + QRegularExpression::escape(title) + "\":");
    return line.match(tree).captured(1);
}

// Rows and columns of one colour on the screen, within `area`.
struct Extent {
    int top = -1;
    int bottom = -1;  // past the last row
    int left = -1;
    int right = -1;   // past the last column
};

Extent FindColour(const QImage& screen, const QRect& area, QRgb colour)
{
    Extent found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((screen.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF))
                continue;
            if (found.top < 0)
                found.top = y;
            found.bottom = y + 1;
            found.left = found.left < 0 ? x : std::min(found.left, x);
            found.right = std::max(found.right, x + 1);
        }
    }
    return found;
}

// Presses keys or clicks (of the left button, or with "rightclick" the right) through the X
// server's test extension, from Python's ctypes. A click may be followed by keys typed one by
// one, as a user walks a menu the click opened. "drag" x y dx moves the pointer dx pixels
// across with the left button held; "resize" window width height resizes a top-level window,
// as a window manager does for the user.
const char* const kXTestScript = R"(
import ctypes, sys, time
xlib = ctypes.CDLL("libX11.so.6"); xtest = ctypes.CDLL("libXtst.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p; xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XStringToKeysym.restype = ctypes.c_ulong; xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xlib.XFlush.argtypes = [ctypes.c_void_p]; xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = xlib.XOpenDisplay(None)
if sys.argv[1] in ("click", "rightclick"):
    b = 1 if sys.argv[1] == "click" else 3
    xtest.XTestFakeMotionEvent(d, -1, int(sys.argv[2]), int(sys.argv[3]), 0)
    xtest.XTestFakeButtonEvent(d, b, 1, 50); xtest.XTestFakeButtonEvent(d, b, 0, 50)
    for k in sys.argv[4:]:
        xlib.XSync(d, 0); time.sleep(0.5)
        c = xlib.XKeysymToKeycode(d, xlib.XStringToKeysym(k.encode()))
        xtest.XTestFakeKeyEvent(d, c, 1, 0); xtest.XTestFakeKeyEvent(d, c, 0, 0)
elif sys.argv[1] == "drag":
    x, y, dx = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    xtest.XTestFakeMotionEvent(d, -1, x, y, 0); xtest.XTestFakeButtonEvent(d, 1, 1, 50)
    xtest.XTestFakeMotionEvent(d, -1, x + dx // 2, y, 50); xtest.XTestFakeMotionEvent(d, -1, x + dx, y, 50)
    xtest.XTestFakeButtonEvent(d, 1, 0, 50)
elif sys.argv[1] == "resize":
    xlib.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
    xlib.XResizeWindow(d, int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4]))
else:
    codes = [xlib.XKeysymToKeycode(d, xlib.XStringToKeysym(k.encode())) for k in sys.argv[2:]]
    for c in codes: xtest.XTestFakeKeyEvent(d, c, 1, 30)
    for c in reversed(codes): xtest.XTestFakeKeyEvent(d, c, 0, 30)
xlib.XSync(d, 0)
)";

bool XTest(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start("python3", QStringList{"-c", kXTestScript} + arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

// Clicks at the x and y it is given while the keyboard focus stays with a window of another
// program, as a click that a window manager hands on before it moves the focus; holds that focus
// until it ends.
const char* const kClickWithoutFocusScript = R"(
import ctypes, sys, time
xlib = ctypes.CDLL("libX11.so.6"); xtest = ctypes.CDLL("libXtst.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p; xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong; xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
xlib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
d = xlib.XOpenDisplay(None)
w = xlib.XCreateSimpleWindow(d, xlib.XDefaultRootWindow(d), 1000, 740, 20, 20, 0, 0, 0)
xlib.XMapWindow(d, w); xlib.XSync(d, 0); time.sleep(0.3)
xlib.XSetInputFocus(d, w, 1, 0); xlib.XSync(d, 0); time.sleep(1)
xtest.XTestFakeMotionEvent(d, -1, int(sys.argv[1]), int(sys.argv[2]), 0)
xtest.XTestFakeButtonEvent(d, 1, 1, 0); xtest.XTestFakeButtonEvent(d, 1, 0, 0)
xlib.XSync(d, 0)
print("clicked", flush=True)
time.sleep(600)
)";

// The centre of the link buttons' glyph (its saturated blue, which nothing else right of the
// file list shows) within `area` of the screen, or none.
std::optional<QPoint> FindLinkGlyph(const QImage& screen, const QRect& area)
{
    long long x = 0;
    long long y = 0;
    long long count = 0;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        for (int column = area.left(); column <= area.right(); ++column) {
            const QRgb pixel = screen.pixel(column, row);
            if (qRed(pixel) <= 70 && qGreen(pixel) >= 100 && qGreen(pixel) <= 125 && qBlue(pixel) >= 170) {
                x += column;
                y += row;
                ++count;
            }
        }
    }
    if (count == 0)
        return std::nullopt;
    return QPoint(static_cast<int>(x / count), static_cast<int>(y / count));
}

// The program's window placement as its settings store it.
constexpr const char* kPlacementNames[4] = {"Top", "Left", "Height", "Width"};
using Placement = std::array<int, 4>;

// The real program in an X server of its own, with its settings and files in a folder of its
// own; a test stores a placement, starts the viewer, finds its window and reads the screen.
class Smoke : public testing::Test {
protected:
    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        xwininfo_ = QStandardPaths::findExecutable("xwininfo");
        import_ = QStandardPaths::findExecutable("import");
        if (xvfb.isEmpty() || xwininfo_.isEmpty() || import_.isEmpty())
            GTEST_SKIP() << "Xvfb, xwininfo (x11-utils) or import (imagemagick) is not installed";
        ASSERT_TRUE(QFile::exists(program_));

        ASSERT_TRUE(server_.Start(xvfb));
        ASSERT_TRUE(work.isValid());
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", server_.Display());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_CONFIG_HOME", work.filePath("config"));
        environment.insert("XDG_RUNTIME_DIR", work.path());
        environment.remove("WAYLAND_DISPLAY");
    }

    QString SettingsPath() const { return work.filePath("config/Vorn/VovazIvidod32.conf"); }

    // Polls until a window titled `title` is shown (or, with `shown` false, until none is), for
    // at most `timeout` ms; the window's rectangle when one is shown.
    std::optional<QRect> WaitForDialog(const QString& title, bool shown, int timeout)
    {
        QElapsedTimer clock;
        clock.start();
        std::optional<QRect> found = FindWindow(xwininfo_, title, environment, 10);
        while (found.has_value() != shown && clock.elapsed() < timeout && viewer.state() == QProcess::Running) {
            QThread::msleep(100);
            found = FindWindow(xwininfo_, title, environment, 10);
        }
        return found;
    }

    // As WaitForDialog, for a window that is viewable: the program's unmapped popups may share a
    // dialog's title.
    std::optional<QRect> WaitForViewableWindow(const QString& title, bool shown, int timeout)
    {
        QElapsedTimer clock;
        clock.start();
        std::optional<QRect> found = FindViewableWindow(xwininfo_, title, environment);
        while (found.has_value() != shown && clock.elapsed() < timeout && viewer.state() == QProcess::Running) {
            QThread::msleep(100);
            found = FindViewableWindow(xwininfo_, title, environment);
        }
        return found;
    }

    // Opens the top-level menu of `letter` from the keyboard and waits until it shows (its popup
    // bears the program's title): a key pressed before it shows goes to the window instead.
    bool OpenMenu(const char* letter)
    {
        return XTest({"keys", "Alt_L", letter}, environment) &&
               WaitForViewableWindow("Moxs Image Viewer for Windows", true, 5000).has_value();
    }

    // Opens the submenu of `letter` in the menu that OpenMenu opened and waits until it shows.
    bool OpenSubMenu(const char* letter)
    {
        if (!XTest({"keys", letter}, environment))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (CountViewableWindows(xwininfo_, "Moxs Image Viewer for Windows", environment) < 2) {
            if (clock.elapsed() > 5000)
                return false;
            QThread::msleep(100);
        }
        return true;
    }

    void StorePlacement(const Placement& placement) const
    {
        QSettings settings(SettingsPath(), QSettings::IniFormat);
        settings.setValue("Pos", true);
        for (std::size_t i = 0; i < placement.size(); ++i)
            settings.setValue(kPlacementNames[i], placement[i]);
    }

    // Starts the viewer with `switches` (English unless told) and `arguments`, or through
    // `launcher` (a program such as nohup that runs the program named after it); call through
    // ASSERT_NO_FATAL_FAILURE.
    void StartViewer(const QStringList& arguments, const QStringList& switches = {"/US"},
                     const QString& launcher = {})
    {
        viewer.setProcessEnvironment(environment);
        viewer.setWorkingDirectory(work.path());
        viewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (launcher.isEmpty())
            viewer.start(program_, switches + arguments);
        else
            viewer.start(launcher, QStringList{program_} + switches + arguments);
        ASSERT_TRUE(viewer.waitForStarted(5000));
    }

    // Writes a generated image of the sample's defaults as `name` in the folder; call through
    // ASSERT_NO_FATAL_FAILURE.
    void WriteImage(const QString& name, int lineCount, const std::vector<samplegen::SampleBand>& bands)
    {
        samplegen::MoxSampleOptions options;
        options.lineCount = lineCount;
        options.bands = bands;
        image = work.filePath(name);
        ASSERT_TRUE(samplegen::WriteMoxSample(image.toStdString(), options));
    }

    // Starts the viewer with `switches` on the image at the placement the image tests share and
    // waits for the image's window; call through ASSERT_NO_FATAL_FAILURE.
    void OpenImage(const QStringList& switches = {"/US"})
    {
        StorePlacement({20, 20, 720, 900});
        ASSERT_NO_FATAL_FAILURE(StartViewer({image}, switches));
        ASSERT_TRUE(WaitForWindow("[scale] - " + image, 30000)) << "the window of the opened image did not appear";
    }

    // Starts the viewer on the image as a user of `locale` (a LANG value) starts it, with no
    // language switch, and waits for the image's window; call through ASSERT_NO_FATAL_FAILURE.
    void OpenImageAsUserOf(const QString& locale)
    {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(name);
        environment.insert("LANG", locale);
        ASSERT_NO_FATAL_FAILURE(OpenImage({}));
    }

    // Polls for the window titled `title` while the viewer runs, for at most `timeout` ms.
    bool WaitForWindow(const QString& title, int timeout)
    {
        title_ = title;
        QElapsedTimer clock;
        clock.start();
        while (!window && clock.elapsed() < timeout && viewer.state() == QProcess::Running) {
            QThread::msleep(200);
            window = FindWindow(xwininfo_, title, environment);
        }
        return window.has_value();
    }

    // The whole screen, with the window found again where it is now; null if the capture failed.
    QImage Screen()
    {
        window = FindWindow(xwininfo_, title_, environment).value_or(*window);
        const QString shot = work.filePath("screen.png");
        RunTool(import_, {"-window", "root", shot}, environment);
        return QImage(shot);
    }

    // Where `colour` shows within the window; nowhere on a failed capture.
    Extent FindInWindow(const QImage& screen, QRgb colour) const
    {
        return screen.isNull() ? Extent{} : FindColour(screen, window->intersected(screen.rect()), colour);
    }

    // Looks until all of `colours` show in the window in one capture, for at most `timeout` ms;
    // the extents of the last capture.
    std::vector<Extent> WaitForColours(const std::vector<QRgb>& colours, int timeout)
    {
        std::vector<Extent> found(colours.size());
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeout) {
            const QImage screen = Screen();
            for (std::size_t i = 0; i < colours.size(); ++i)
                found[i] = FindInWindow(screen, colours[i]);
            if (std::ranges::all_of(found, [](const Extent& extent) { return extent.top >= 0; }))
                break;
            QThread::msleep(200);
        }
        return found;
    }

    // Presses the keys, then looks until the band of `colour` is `rows` high, for at most
    // `timeout` ms; the band of the last capture (top -1 when it is not on the screen).
    Extent BandAfterKeys(const QStringList& keys, QRgb colour, int rows, int timeout = 5000)
    {
        EXPECT_TRUE(XTest(QStringList{"keys"} + keys, environment));
        Extent band;
        QElapsedTimer clock;
        clock.start();
        do {
            band = FindInWindow(Screen(), colour);
        } while ((band.top < 0 || band.bottom - band.top != rows) && clock.elapsed() < timeout);
        return band;
    }

    // The viewer's next starts get the termination signals at their default action, as from a
    // terminal, whatever this test program was started with (nohup, a script's background job).
    void StartLikeATerminal()
    {
        viewer.setChildProcessModifier([] {
            for (const int signal : {SIGTERM, SIGINT, SIGHUP})
                std::signal(signal, SIG_DFL);
        });
    }

    // The X id of the window found last; empty when it is gone.
    QString WindowId() const { return FindWindowId(xwininfo_, title_, environment); }

    // Ends the viewer as a session manager would; call through ASSERT_NO_FATAL_FAILURE.
    void TerminateViewer()
    {
        viewer.terminate();
        ASSERT_TRUE(viewer.waitForFinished(10000));
    }

private:
    XServer server_;  // outlives the viewer and its folder

protected:
    QTemporaryDir work;
    QProcessEnvironment environment;
    QProcess viewer;
    std::optional<QRect> window;
    QString image;

private:
    const QString program_ = QCoreApplication::applicationDirPath() + "/sorbix32";
    QString xwininfo_;
    QString import_;
    QString title_;
};

bool HasPython()
{
    return !QStandardPaths::findExecutable("python3").isEmpty();
}

// Whether the process has ended: gone, or a zombie waiting to be reaped.
bool Ended(pid_t pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    const qsizetype state = fields.lastIndexOf(')') + 2;
    return state >= 2 && state < fields.size() && fields[state] == 'Z';
}

// A document of `imageFileName` over start..end m without records or picture entry, with the
// text `line` of its sample made `replacement`.
bool WriteRecordlessDocument(const QString& path, const std::string& imageFileName, double start, double end,
                             const std::string& line, const std::string& replacement)
{
    samplegen::DocumentSampleOptions document;
    document.imageFileName = imageFileName;
    document.startDepth = start;
    document.endDepth = end;
    document.discontinuities = document.widths = document.comments = document.links = 0;
    document.mxwEntry = false;
    std::string text = samplegen::MakeDocumentSample(document);
    const std::size_t at = text.find(line);
    if (at == std::string::npos)
        return false;
    text.replace(at, line.size(), replacement);
    return samplegen::WriteSampleFile(path.toStdString(), text);
}

}  // namespace

TEST_F(Smoke, ProgramShowsItsMainWindowAndClosesCleanly)
{
    // A stored placement: kept whether the close comes during the logo (nothing read yet, so
    // nothing written) or after the window took it.
    const Placement stored = {40, 30, 600, 700};
    StorePlacement(stored);
    ASSERT_NO_FATAL_FAILURE(StartViewer({}));
    ASSERT_TRUE(WaitForWindow("MOXS Image Viewer32", 20000)) << "the main window did not appear";

    // A window that shows anything is not one flat colour; look until it has painted.
    const auto coloursShown = [&] {
        const QImage screen = Screen();
        if (screen.isNull())
            return 0;
        const QImage area = screen.copy(window->intersected(screen.rect()));
        QSet<QRgb> colours;
        for (int y = 0; y < area.height(); y += 3)
            for (int x = 0; x < area.width(); x += 3)
                colours.insert(area.pixel(x, y));
        return static_cast<int>(colours.size());
    };
    int colours = coloursShown();
    QElapsedTimer clock;
    clock.start();
    while (colours <= 20 && clock.elapsed() < 10000) {
        QThread::msleep(200);
        colours = coloursShown();
    }
    EXPECT_GT(colours, 20);

    ASSERT_NO_FATAL_FAILURE(TerminateViewer());
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viewer.exitCode(), 0);
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    EXPECT_TRUE(settings.value("Pos").toBool());
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(settings.value(kPlacementNames[i]).toInt(), stored[i]) << kPlacementNames[i];
}

TEST_F(Smoke, ATerminationSignalEndsTheProgramCleanlyWhileABoxIsOpen)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    StartLikeATerminal();
    QProcess clickWithoutFocus;
    // Each way opens its box over the viewer and gives the title of the window that shows the
    // box is up; none when it could not.
    using OpenBox = std::function<std::optional<QString>(const QStringList& switches)>;
    const OpenBox brokenDocument = [&](const QStringList& switches) -> std::optional<QString> {
        // A document whose interpretation section is renamed cannot be loaded.
        QFile document(work.filePath(samplegen::kBoreholeDocumentName));
        if (!document.open(QIODevice::ReadWrite))
            return std::nullopt;
        QByteArray text = document.readAll();
        text.replace("[MoxAnalysis]", "[MoxAnalysisX]");
        document.resize(0);
        document.write(text);
        document.close();
        StartViewer({image}, switches);
        return "Error";
    };
    const OpenBox unreadablePicture = [&](const QStringList& switches) -> std::optional<QString> {
        QFile picture(work.filePath(samplegen::kBoreholePictureName));
        if (!picture.open(QIODevice::WriteOnly) || picture.write(QByteArray(3000, '\xd2')) != 3000)
            return std::nullopt;
        picture.close();
        StartViewer({image}, switches);
        if (!WaitForWindow("[scale] - " + image, 30000))
            return std::nullopt;
        // Option > Show cutting line brings the joint's label and its link button.
        XTest({"click", QString::number(window->left() + 12), QString::number(window->top() + 8), "Right", "Right", "u"},
              environment);
        std::optional<QPoint> button;
        QElapsedTimer clock;
        clock.start();
        while (!button && clock.elapsed() < 10000) {
            const QImage screen = Screen();
            if (!screen.isNull())
                button = FindLinkGlyph(screen, window->adjusted(300, 0, 0, 0).intersected(screen.rect()));
        }
        if (!button)
            return std::nullopt;
        // The error box then has no window of the viewer's as its owner.
        clickWithoutFocus.setProcessEnvironment(environment);
        clickWithoutFocus.start("python3", {"-c", kClickWithoutFocusScript, QString::number(button->x()),
                                            QString::number(button->y())});
        // The picture window keeps its first caption while its error box is up (the menus'
        // windows share the box's caption, so the box itself cannot be told by it).
        return "ImagePlayerForm";
    };
    const OpenBox noBox = [&](const QStringList& switches) -> std::optional<QString> {
        StartViewer({image}, switches);
        return "[scale] - " + image;
    };
    struct Case {
        const char* name;
        int signal;
        QStringList switches;
        OpenBox openBox;
        // Ctrl+C pressed over and over after the signal, until the program has ended.
        bool repeated = false;
    };
    const Case cases[] = {
        {"SIGTERM over a document that fails to load", SIGTERM, {"/US"}, brokenDocument},
        {"SIGINT over a picture that cannot be read", SIGINT, {"/JP"}, unreadablePicture},
        {"SIGHUP (the terminal closed) over a document that fails to load", SIGHUP, {"/JP"}, brokenDocument},
        {"SIGHUP with nothing open over the image", SIGHUP, {"/US"}, noBox},
        {"SIGTERM, then SIGINT every millisecond until the end", SIGTERM, {"/US"}, brokenDocument, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        window.reset();
        // 3 m of the borehole from 5 m with its document, picture and clip beside it, and a
        // placement without the monitor values that only the close writes.
        samplegen::MoxSampleOptions options;
        options.topDepth = 5.0;
        options.lineCount = 3000;
        image = work.filePath("HOLE1.MOX");
        ASSERT_TRUE(samplegen::WriteMoxSample(image.toStdString(), options));
        ASSERT_TRUE(samplegen::WriteBoreholeDocumentFiles(work.path().toStdString(), "HOLE1.MOX",
                                                          samplegen::SampleHeaderRecord(options)));
        QFile::remove(SettingsPath());
        StorePlacement({20, 20, 720, 900});
        const std::optional<QString> box = row.openBox(row.switches);
        ASSERT_TRUE(box.has_value()) << "the box could not be opened";
        ASSERT_TRUE(WaitForDialog(*box, true, 15000).has_value()) << "the box did not appear";
        QThread::msleep(1000);

        const auto pid = static_cast<pid_t>(viewer.processId());
        ASSERT_EQ(::kill(pid, row.signal), 0);
        QElapsedTimer clock;
        clock.start();
        while (row.repeated && !Ended(pid) && clock.elapsed() < 10000) {
            ::kill(pid, SIGINT);
            QThread::usleep(1000);
        }
        const bool ended = viewer.waitForFinished(10000);
        clickWithoutFocus.kill();
        clickWithoutFocus.waitForFinished(2000);
        if (!ended) {
            viewer.kill();
            viewer.waitForFinished(5000);
        }
        ASSERT_TRUE(ended) << "the viewer ran on";
        EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(viewer.exitCode(), 0);
        QSettings settings(SettingsPath(), QSettings::IniFormat);
        EXPECT_TRUE(settings.contains("Gamma")) << "the settings were not written";
    }
}

// A borehole folder copied through a USB stick, a share or a converting unpacker has UTF-8 names,
// while its document names its picture %MXEDIR%\写真\現場.JPG in code page 932: the link button
// opens the picture all the same, also where folders of either encoding stand above each other,
// where the unpacker read the names with the JIS table (iconv -f SHIFT_JIS, convmv), where a
// name is stored decomposed, and where the image stands in UTF-8 beside its code page 932
// document.
TEST_F(Smoke, LinkButtonOpensAPictureWhoseNamesArrivedInUtf8)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    const std::string photos = "\x8e\xca\x90\x5e";  // 写真
    const std::string site = "\x8c\xbb\x8f\xea";    // 現場
    const std::string front = "\x95\x5c";             // 表, whose second byte is a backslash's
    const std::string boring = "\x83\x7b\x81\x5b\x83\x8a\x83\x93\x83\x4f";  // ボーリング
    const struct {
        const char* label;
        std::string reference;  // after %MXEDIR%\, in code page 932
        std::string stored;     // the picture's path below the document's folder
        const char* shown;      // as the picture window's caption ends
        const char* image = "HOLE1.MOX";
        std::string document = samplegen::kBoreholeDocumentName;
    } rows[] = {
        {"UTF-8 names", photos + "\\" + site + ".JPG", "写真/現場.JPG", "/写真/現場.JPG"},
        {"a code page 932 folder between UTF-8 names", photos + "\\" + front + "\\" + site + ".JPG",
         "写真/" + front + "/現場.JPG", "/写真/表/現場.JPG"},
        {"names read with the JIS table", "\x8d\x45" "1\x81\x60" "3.JPG", "孔1\u301C3.JPG", "/孔1\u301C3.JPG"},
        {"a decomposed name beside a UTF-8 image with its code page 932 document", photos + "\\" + boring + ".JPG",
         "写真/\u30DB\u3099ーリング.JPG", "/写真/\u30DB\u3099ーリング.JPG", "ボーリング.MOX", boring + ".MXE"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        window.reset();
        const QString folder = work.filePath(QString::fromUtf8("ボーリング") + QString::number(&row - rows));
        const std::string bytes = folder.toStdString();
        std::filesystem::create_directories(platform::DirectoryOf(bytes + "/" + row.stored));
        samplegen::MoxSampleOptions options;
        options.topDepth = 5.0;
        options.lineCount = 3000;
        ASSERT_TRUE(samplegen::WriteMoxSample(bytes + "/" + row.image, options));
        ASSERT_TRUE(samplegen::WriteBoreholeDocumentFiles(bytes, row.image, samplegen::SampleHeaderRecord(options)));
        std::filesystem::rename(bytes + "/" + samplegen::kBoreholePictureName, bytes + "/" + row.stored);
        const std::string documentPath = bytes + "/" + row.document;
        std::filesystem::rename(bytes + "/" + samplegen::kBoreholeDocumentName, documentPath);
        std::ifstream documentFile(documentPath, std::ios::binary);
        std::string document((std::istreambuf_iterator<char>(documentFile)), std::istreambuf_iterator<char>());
        const std::string written = std::string("%MXEDIR%\\") + samplegen::kBoreholePictureName;
        for (std::size_t at; (at = document.find(written)) != std::string::npos;)
            document.replace(at, written.size(), "%MXEDIR%\\" + row.reference);
        ASSERT_TRUE(samplegen::WriteSampleFile(documentPath, document));

        StorePlacement({20, 20, 720, 900});
        const QString image = folder + "/" + QString::fromUtf8(row.image);
        ASSERT_NO_FATAL_FAILURE(StartViewer({image}));
        ASSERT_TRUE(WaitForWindow("[scale] - " + image, 30000));
        // The joint with the picture link is the only overlay with a link on the first screen.
        std::optional<QPoint> button;
        QElapsedTimer clock;
        clock.start();
        while (!button && clock.elapsed() < 10000) {
            const QImage screen = Screen();
            if (!screen.isNull())
                button = FindLinkGlyph(screen, window->adjusted(300, 0, 0, 0).intersected(screen.rect()));
        }
        ASSERT_TRUE(button.has_value()) << "no link button on the screen";
        ASSERT_TRUE(XTest({"click", QString::number(button->x()), QString::number(button->y())}, environment));
        const std::optional<QRect> picture = WaitForDialog(folder + QString::fromUtf8(row.shown), true, 10000);
        ASSERT_TRUE(picture.has_value()) << "the picture window did not open";
        EXPECT_EQ(picture->size(), QSize(640, 480));

        ASSERT_NO_FATAL_FAILURE(TerminateViewer());
        EXPECT_EQ(viewer.exitCode(), 0);
        // Qt cannot remove names that are not UTF-8.
        std::filesystem::remove_all(bytes);
    }
}

// "sorbix32 lnk/../A.MOX", where lnk leads to a folder elsewhere: ".." means what it means to
// the system, so the image beside the link's target opens, and the title names it there.
TEST_F(Smoke, CommandLinePathThroughALinkedFolderAndDotDotOpensTheImage)
{
    const QString root = QFileInfo(work.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(root).mkpath("elsewhere/deep/target"));
    ASSERT_TRUE(QFile::link("elsewhere/deep/target", root + "/lnk"));
    ASSERT_NO_FATAL_FAILURE(WriteImage("elsewhere/deep/A.MOX", 1000, {{10.10, 10.12, {250, 0, 250}}}));
    StorePlacement({20, 20, 720, 900});
    ASSERT_NO_FATAL_FAILURE(StartViewer({"lnk/../A.MOX"}));
    EXPECT_TRUE(WaitForWindow("[scale] - " + root + "/elsewhere/deep/A.MOX", 30000)) << "the image did not open";
    ASSERT_NO_FATAL_FAILURE(TerminateViewer());
    EXPECT_EQ(viewer.exitCode(), 0);
}

// File > Open image file with a name typed in a folder that does not exist: one box says that
// the image's information could not be read, and no second box follows it, in either language.
TEST_F(Smoke, OpeningANameInAFolderThatDoesNotExistShowsOneBox)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    const auto keys = [&](const QStringList& chord) { return XTest(QStringList{"keys"} + chord, environment); };
    const QString box = "Moxs Image Viewer for Windows";
    // File > Open image file: the File menu opens on it; in English its letter is the data file's
    // item's as well.
    const std::pair<const char*, const char*> languages[] = {{"/US", "Return"}, {"/JP", "i"}};
    for (const auto& [language, openItem] : languages) {
        SCOPED_TRACE(language);
        window.reset();
        ASSERT_NO_FATAL_FAILURE(WriteImage("START.MOX", 1000, {{10.10, 10.12, {250, 0, 250}}}));
        ASSERT_NO_FATAL_FAILURE(OpenImage({language}));
        ASSERT_GE(WaitForColours({qRgb(250, 0, 250)}, 15000)[0].top, 0) << "the image is not on the screen";
        ASSERT_TRUE(XTest({"click", QString::number(window->left() + 80), QString::number(window->top() + 300)},
                          environment));
        ASSERT_TRUE(OpenMenu("f")) << "the menu did not open";
        ASSERT_TRUE(keys({openItem}));
        QThread::msleep(1500);
        // none/bhole.mox, in the dialog's folder, which holds no folder "none".
        const char* const typed[] = {"n", "o", "n", "e", "slash", "b", "h", "o",
                                     "l", "e", "period", "m", "o", "x", "Return"};
        for (const char* key : typed)
            ASSERT_TRUE(keys({key}));
        ASSERT_TRUE(WaitForDialog(box, true, 10000).has_value()) << "no box told of the failed open";
        ASSERT_TRUE(keys({"Return"}));
        EXPECT_FALSE(WaitForDialog(box, false, 10000).has_value()) << "the box stayed";
        EXPECT_FALSE(WaitForDialog(box, true, 3000).has_value()) << "a second box followed";
        ASSERT_NO_FATAL_FAILURE(TerminateViewer());
        EXPECT_EQ(viewer.exitCode(), 0);
    }
}

// File > Open image file in Japanese, "lnk/../A.MOX" typed key by key beside an A.MOX of its
// own, lnk leading to a folder elsewhere: the image above the link's target opens, as the command
// line opens it, not the one beside the link that the dialog's list selects for the name.
TEST_F(Smoke, NameTypedThroughALinkedFolderAndDotDotOpensWhatTheCommandLineOpens)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    const QString root = QFileInfo(work.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(root).mkpath("real/inner"));
    ASSERT_TRUE(QDir(root).mkpath("hole"));
    ASSERT_TRUE(QFile::link("../real/inner", root + "/hole/lnk"));
    for (const char* name : {"real/A.MOX", "hole/A.MOX", "hole/START.MOX"})
        ASSERT_NO_FATAL_FAILURE(WriteImage(name, 1000, {{10.10, 10.12, {250, 0, 250}}}));
    image = root + "/hole/START.MOX";
    ASSERT_NO_FATAL_FAILURE(OpenImage({"/JP"}));
    ASSERT_GE(WaitForColours({qRgb(250, 0, 250)}, 15000)[0].top, 0) << "the image is not on the screen";
    ASSERT_TRUE(XTest({"click", QString::number(window->left() + 80), QString::number(window->top() + 300)},
                      environment));
    ASSERT_TRUE(OpenMenu("f")) << "the menu did not open";
    ASSERT_TRUE(XTest({"keys", "i"}, environment));
    QThread::msleep(1500);
    QList<QStringList> keys;
    for (const QChar character : QString("lnk/../A.MOX")) {
        if (character == '/')
            keys.append({"slash"});
        else if (character == '.')
            keys.append({"period"});
        else if (character.isUpper())
            keys.append({"Shift_L", character.toLower()});
        else
            keys.append({character});
    }
    keys.append({"Return"});
    for (const QStringList& chord : keys)
        ASSERT_TRUE(XTest(QStringList{"keys"} + chord, environment));
    window.reset();
    EXPECT_TRUE(WaitForWindow("[scale] - " + root + "/real/A.MOX", 15000)) << "the image above the target did not open";
    ASSERT_NO_FATAL_FAILURE(TerminateViewer());
    EXPECT_EQ(viewer.exitCode(), 0);
}

// Started through nohup, so that closing the terminal leaves it running: SIGHUP stays ignored,
// and SIGTERM still ends the program cleanly.
TEST_F(Smoke, UnderNohupTheTerminalClosingLeavesTheProgramRunning)
{
    const QString nohup = QStandardPaths::findExecutable("nohup");
    if (nohup.isEmpty())
        GTEST_SKIP() << "nohup is not installed";
    ASSERT_NO_FATAL_FAILURE(WriteImage("HOLE1.MOX", 2000, {}));
    StorePlacement({20, 20, 720, 900});
    StartLikeATerminal();
    ASSERT_NO_FATAL_FAILURE(StartViewer({image}, {"/US"}, nohup));
    ASSERT_TRUE(WaitForWindow("[scale] - " + image, 30000)) << "the window of the opened image did not appear";

    const auto pid = static_cast<pid_t>(viewer.processId());
    ASSERT_EQ(::kill(pid, SIGHUP), 0);
    EXPECT_FALSE(viewer.waitForFinished(2000)) << "the viewer ended on SIGHUP";
    EXPECT_TRUE(WaitForDialog("[scale] - " + image, true, 1000).has_value());

    ASSERT_NO_FATAL_FAILURE(TerminateViewer());
    EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viewer.exitCode(), 0);
    EXPECT_TRUE(QSettings(SettingsPath(), QSettings::IniFormat).contains("Gamma")) << "the settings were not written";
}

// A picture that cannot be read in a folder whose path is about 3,850 characters long: its error
// box, nearly all path, stays on the screen with its OK button, which Return presses.
TEST_F(Smoke, TheBoxOfAPictureInAFolderOf3850CharactersFitsTheScreen)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    QString folder = work.path();
    for (int level = 0; folder.size() < 3800; ++level)
        folder += QString("/FieldCopyOfBorehole%1").arg(level, 2, 10, QChar('0')) + QString(200, 'e');
    ASSERT_TRUE(QDir().mkpath(folder));
    samplegen::MoxSampleOptions options;
    options.topDepth = 5.0;
    options.lineCount = 3000;
    image = folder + "/HOLE1.MOX";
    ASSERT_TRUE(samplegen::WriteMoxSample(image.toStdString(), options));
    ASSERT_TRUE(samplegen::WriteBoreholeDocumentFiles(folder.toStdString(), "HOLE1.MOX",
                                                      samplegen::SampleHeaderRecord(options)));
    QFile picture(folder + "/" + samplegen::kBoreholePictureName);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    ASSERT_EQ(picture.write(QByteArray(3000, '\xd2')), 3000);
    picture.close();
    StorePlacement({20, 20, 720, 900});
    ASSERT_NO_FATAL_FAILURE(StartViewer({image}));
    ASSERT_TRUE(WaitForWindow("[scale] - " + image, 30000)) << "the window of the opened image did not appear";
    // Option > Show cutting line brings the joint's label and its link button.
    XTest({"click", QString::number(window->left() + 12), QString::number(window->top() + 8), "Right", "Right", "u"},
          environment);
    std::optional<QPoint> button;
    QElapsedTimer clock;
    clock.start();
    while (!button && clock.elapsed() < 10000) {
        const QImage screen = Screen();
        if (!screen.isNull())
            button = FindLinkGlyph(screen, window->adjusted(300, 0, 0, 0).intersected(screen.rect()));
    }
    ASSERT_TRUE(button.has_value()) << "no link button";
    XTest({"click", QString::number(button->x()), QString::number(button->y())}, environment);

    // The box has the program's name as its title.
    const QString boxTitle = "Moxs Image Viewer for Windows";
    const std::optional<QRect> box = WaitForViewableWindow(boxTitle, true, 15000);
    ASSERT_TRUE(box.has_value()) << "the box did not appear";
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(*box))
        << box->x() << ", " << box->y() << ", " << box->width() << " x " << box->height();
    // The focus into the box, on its text: nothing else gives it without a window manager.
    XTest({"click", QString::number(box->left() + 100), QString::number(box->top() + 20)}, environment);
    XTest({"keys", "Return"}, environment);
    EXPECT_FALSE(WaitForViewableWindow(boxTitle, false, 5000).has_value()) << "Return left the box open";
    ASSERT_NO_FATAL_FAILURE(TerminateViewer());
    EXPECT_EQ(viewer.exitCode(), 0);
}

TEST_F(Smoke, ProgramShowsTheBandsOfAnImageWhereTheLayoutPutsThem)
{
    // 1 m from 10 m at 1 mm a line: a magenta band from 10.10 to 10.12 m, a cyan one from
    // 10.20 to 10.22 m. At 1/1 a metre is 2000 rows and the 360 degrees 360 columns.
    ASSERT_NO_FATAL_FAILURE(
        WriteImage("BANDS.MOX", 1000, {{10.10, 10.12, {250, 0, 250}}, {10.20, 10.22, {0, 250, 250}}}));
    ASSERT_NO_FATAL_FAILURE(OpenImage());

    const std::vector<Extent> bands = WaitForColours({qRgb(250, 0, 250), qRgb(0, 250, 250)}, 15000);
    const Extent& magenta = bands[0];
    const Extent& cyan = bands[1];
    ASSERT_GE(magenta.top, 0) << "the magenta band is not on the screen";
    ASSERT_GE(cyan.top, 0) << "the cyan band is not on the screen";

    // The picture starts where the layout puts it into the view, whose silver (with the scale's
    // ink) begins right of the column's splitter; the column is as wide as its texts, at least
    // its design's 170 pixels and the 3 of the splitter.
    const QImage screen = Screen();
    const int row = (magenta.top + magenta.bottom) / 2;
    int viewLeft = magenta.left;
    while (viewLeft > window->left() && qGray(screen.pixel(viewLeft - 1, row)) <= 192)
        --viewLeft;
    EXPECT_EQ(magenta.left - viewLeft, ComputeLayout(TViewChoices{}, DefaultMoxImageHeader()).ImageLeft);
    EXPECT_GE(viewLeft - window->left(), 173);
    for (const Extent& band : {magenta, cyan}) {
        EXPECT_EQ(band.left, magenta.left);
        EXPECT_EQ(band.right, magenta.left + 360);
        EXPECT_EQ(band.bottom - band.top, 40);
    }
    EXPECT_EQ(cyan.top - magenta.top, 200);
    // 0.10 m below the view's top margin of 30 rows, under the menu bar.
    const int menuBar = magenta.top - window->top() - 30 - 200;
    EXPECT_GT(menuBar, 10);
    EXPECT_LT(menuBar, 50);

    ASSERT_NO_FATAL_FAILURE(TerminateViewer());
    EXPECT_EQ(viewer.exitCode(), 0);
}

// A window made narrow and wide again leaves the splitter between the column and the view where
// a drag takes it: the picture follows a drag as it did before the narrow window.
TEST_F(Smoke, SplitterFollowsTheDragAfterANarrowWindow)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_NO_FATAL_FAILURE(WriteImage("BANDS.MOX", 1000, {{10.10, 10.12, {250, 0, 250}}}));
    ASSERT_NO_FATAL_FAILURE(OpenImage());
    const QRgb magenta = qRgb(250, 0, 250);
    const Extent band = WaitForColours({magenta}, 15000)[0];
    ASSERT_GE(band.top, 0) << "the band is not on the screen";
    const QString id = WindowId();
    ASSERT_FALSE(id.isEmpty());
    const int wide = window->width();
    const int row = (band.top + band.bottom) / 2;

    // Where the band's left edge settles, looked for until it stands `expected` pixels from the
    // window's left edge, for at most five seconds.
    const auto bandLeftAt = [&](int expected) {
        int left = -1;
        QElapsedTimer clock;
        clock.start();
        do {
            left = FindInWindow(Screen(), magenta).left - window->left();
        } while (left != expected && clock.elapsed() < 5000);
        return left;
    };
    // Drags the seam left of the view by `dx` pixels, the band's left edge standing `from`
    // pixels from the window's.
    const auto drag = [&](int from, int dx) {
        const int seam = window->left() + from - ComputeLayout(TViewChoices{}, DefaultMoxImageHeader()).ImageLeft - 2;
        EXPECT_TRUE(XTest({"drag", QString::number(seam), QString::number(row), QString::number(dx)}, environment));
    };
    const auto resize = [&](int width) {
        ASSERT_TRUE(XTest({"resize", id, QString::number(width), QString::number(window->height())}, environment));
        QElapsedTimer clock;
        clock.start();
        while (window->width() != width && clock.elapsed() < 5000) {
            QThread::msleep(100);
            Screen();
        }
        ASSERT_EQ(window->width(), width);
    };

    const int left = band.left - window->left();
    drag(left, 150);
    EXPECT_EQ(bandLeftAt(left + 150), left + 150) << "before a narrow window";
    drag(left + 150, -150);
    ASSERT_EQ(bandLeftAt(left), left);
    ASSERT_NO_FATAL_FAILURE(resize(300));
    ASSERT_NO_FATAL_FAILURE(resize(wide));
    EXPECT_EQ(bandLeftAt(left), left) << "the column came back to its width";
    drag(left, 150);
    EXPECT_EQ(bandLeftAt(left + 150), left + 150) << "after a window 300 pixels wide";

    ASSERT_NO_FATAL_FAILURE(TerminateViewer());
    EXPECT_EQ(viewer.exitCode(), 0);
}

TEST_F(Smoke, CuttingLinesShowTheDocumentsTraceWhereTheDrawerPutsIt)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    // 1 m from 10 m at 1 mm a line with a magenta band from 10.10 m: the mark the rows are
    // counted from. The document holds one red solid trace: centre 10.2 m, amplitude 0.03 m,
    // phase 0, so its lowest point (-90 degrees) lies at 10.17 m.
    ASSERT_NO_FATAL_FAILURE(WriteImage("TRACE.MOX", 1000, {{10.10, 10.12, {250, 0, 250}}}));
    samplegen::DocumentSampleOptions document;
    document.imageFileName = "TRACE.MOX";
    document.startDepth = 10.0;
    document.endDepth = 10.4;
    document.discontinuities = 1;
    document.widths = 0;
    document.comments = 0;
    document.links = 0;
    ASSERT_TRUE(samplegen::WriteSampleFile(work.filePath("TRACE.MXE").toStdString(),
                                           samplegen::MakeDocumentSample(document)));
    ASSERT_NO_FATAL_FAILURE(OpenImage());

    const QRgb red = qRgb(255, 0, 0);
    const Extent band = WaitForColours({qRgb(250, 0, 250)}, 15000)[0];
    ASSERT_GE(band.top, 0) << "the magenta band is not on the screen";
    // The lowest point's column, 90 degrees from the picture's left edge (where the band starts)
    // at one pixel a degree; the label's leader starts at 0 degrees and runs right, away from it.
    const int column = band.left + 90;
    const QRect traceColumn(column - 2, window->top(), 5, window->height());
    EXPECT_LT(FindColour(Screen(), traceColumn, red).top, 0) << "no trace before the cutting lines are on";

    // Option > Show cutting line: the File menu (the menu bar's first title), two menus to the
    // right, and the item's mnemonic.
    ASSERT_TRUE(XTest({"click", QString::number(window->left() + 12), QString::number(window->top() + 8), "Right",
                       "Right", "u"},
                      environment));
    Extent trace;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && trace.top < 0) {
        const QImage shown = Screen();
        if (!shown.isNull())
            trace = FindColour(shown, QRect(column, window->top(), 1, window->height()), red);
        QThread::msleep(200);
    }
    ASSERT_GE(trace.top, 0) << "the trace is not on the screen";
    // trunc((10.17 - 10.0) x 2000) = 340 rows below the view's top, 140 below the band's first row.
    EXPECT_NEAR(trace.top - band.top, 140, 1);
    EXPECT_LE(trace.bottom - trace.top, 2) << "the trace is flat at its lowest point";

    ASSERT_NO_FATAL_FAILURE(TerminateViewer());
    EXPECT_EQ(viewer.exitCode(), 0);
}

TEST_F(Smoke, AutoScrollMovesTheViewDownTheBoreholeUntilAClick)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    // 2 m from 10 m at 1 mm a line with a magenta band from 10.10 to 10.12 m.
    ASSERT_NO_FATAL_FAILURE(WriteImage("SCROLL.MOX", 2000, {{10.10, 10.12, {250, 0, 250}}}));
    ASSERT_NO_FATAL_FAILURE(OpenImage());

    const QRgb magenta = qRgb(250, 0, 250);
    const Extent band = WaitForColours({magenta}, 15000)[0];
    const int still = band.top;
    ASSERT_GE(still, 0) << "the band is not on the screen";

    // View > Automatic Scroll from the keyboard, the pointer (and so the focus) on the window.
    ASSERT_TRUE(XTest({"click", QString::number(window->left() + 80), QString::number(window->top() + 300)},
                      environment));
    ASSERT_TRUE(OpenMenu("v")) << "the menu did not open";
    // "S" first reaches Automatic Scroll (Speed shares the letter), Return runs it.
    ASSERT_TRUE(XTest({"keys", "s"}, environment));
    ASSERT_TRUE(XTest({"keys", "Return"}, environment));
    // Moving down the borehole, the band rises on the screen and leaves the view.
    int moved = still;
    QElapsedTimer clock;
    clock.start();
    while (moved >= still - 20 && moved >= 0 && clock.elapsed() < 20000)
        moved = FindInWindow(Screen(), magenta).top;
    EXPECT_TRUE(moved < still - 20) << "the view did not move down the borehole";

    // A click on the view (the band spans the picture) stops it: the screen settles on the
    // static view.
    ASSERT_TRUE(XTest({"click", QString::number(band.left + 100), QString::number(window->top() + 400)}, environment));
    QImage previous;
    bool settled = false;
    clock.restart();
    while (!settled && clock.elapsed() < 15000) {
        const QImage screen = Screen().copy(*window);
        settled = !previous.isNull() && screen == previous;
        previous = screen;
    }
    EXPECT_TRUE(settled) << "the view kept moving after the click";

    ASSERT_NO_FATAL_FAILURE(TerminateViewer());
    EXPECT_EQ(viewer.exitCode(), 0);
}

TEST_F(Smoke, KeypadPlusAndMinusZoomInEitherLanguage)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    // Keys pressed through the X server as a keyboard sends them; the band's height on the
    // screen tells the zoom: 0.02 m are 40 rows at 1/1 and 20 rows at 1/2.
    const QRgb magenta = qRgb(250, 0, 250);
    // Looks until the band shows `expected` rows, for at most `timeout` ms; a key that must not
    // zoom is given a shorter look, as a zoom shows at once.
    const auto heightAfter = [&](const QStringList& keys, int expected, int timeout = 5000) {
        const Extent band = BandAfterKeys(keys, magenta, expected, timeout);
        return band.top < 0 ? -1 : band.bottom - band.top;
    };
    const auto click = [&](int x, int y) {
        ASSERT_TRUE(XTest({"click", QString::number(x), QString::number(y)}, environment));
    };

    for (const char* locale : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_NO_FATAL_FAILURE(WriteImage("BANDS.MOX", 1000, {{10.10, 10.12, {250, 0, 250}}}));
        ASSERT_NO_FATAL_FAILURE(OpenImageAsUserOf(locale));
        ASSERT_GE(WaitForColours({magenta}, 15000)[0].top, 0) << "the band is not on the screen";

        // The focus in the file list, below its only entry.
        ASSERT_NO_FATAL_FAILURE(click(window->left() + 60, window->top() + 420));
        EXPECT_EQ(heightAfter({"KP_Subtract"}, 20), 20) << "keypad minus did not zoom out";
        // The main keyboard's minus and plus leave the zoom alone.
        EXPECT_EQ(heightAfter({"minus"}, 10, 1500), 20);
        EXPECT_EQ(heightAfter({"Shift_L", "equal"}, 40, 1500), 20);
        EXPECT_EQ(heightAfter({"KP_Add"}, 40), 40) << "keypad plus did not zoom in";
        // The pointer on the view's background: the keys still zoom.
        ASSERT_NO_FATAL_FAILURE(click(window->right() - 40, window->bottom() - 40));
        EXPECT_EQ(heightAfter({"KP_Add"}, 80), 80) << "keypad plus did not zoom in";

        ASSERT_NO_FATAL_FAILURE(TerminateViewer());
        EXPECT_EQ(viewer.exitCode(), 0);
        window.reset();
    }
}

// Zooming moves the picture only along the hole: from 2/1 to 1/5 the picture's left edge stands
// still, on an image at 10 m and on one ending at 9,999.95 m (whose depth scale reads past
// 10,000 m at 1/5), in either language.
TEST_F(Smoke, ZoomingMovesThePictureOnlyAlongTheHole)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    // A metre at 1 mm a line with a magenta band 0.10 to 0.12 m below its top: the band's rows
    // tell the zoom, 80 at 2/1, 40 at 1/1, 20 at 1/2 and 8 at 1/5.
    const QRgb magenta = qRgb(250, 0, 250);
    const auto bandAfter = [&](const char* key, int rows) {
        const Extent band = BandAfterKeys({key}, magenta, rows);
        EXPECT_EQ(band.bottom - band.top, rows) << key;
        return band.left;
    };
    for (const double top : {10.0, 9998.95}) {
        for (const char* language : {"/US", "/JP"}) {
            SCOPED_TRACE(std::to_string(top) + " m " + language);
            samplegen::MoxSampleOptions options;
            options.topDepth = top;
            options.lineCount = 1001;
            options.bands = {{top + 0.10, top + 0.12, {250, 0, 250}}};
            image = work.filePath("METRE.MOX");
            ASSERT_TRUE(samplegen::WriteMoxSample(image.toStdString(), options));
            ASSERT_NO_FATAL_FAILURE(OpenImage({language}));
            const int left = WaitForColours({magenta}, 15000)[0].left;
            ASSERT_GE(left, 0) << "the band is not on the screen";
            // The focus on the view's background, where the keys zoom.
            ASSERT_TRUE(XTest({"click", QString::number(window->right() - 40), QString::number(window->bottom() - 40)},
                              environment));
            EXPECT_EQ(bandAfter("KP_Add", 80), left) << "2/1";
            EXPECT_EQ(bandAfter("KP_Subtract", 40), left) << "1/1";
            EXPECT_EQ(bandAfter("KP_Subtract", 20), left) << "1/2";
            EXPECT_EQ(bandAfter("KP_Subtract", 8), left) << "1/5";
            ASSERT_NO_FATAL_FAILURE(TerminateViewer());
            EXPECT_EQ(viewer.exitCode(), 0);
            window.reset();
        }
    }
}

// The picture moves sideways only when another image opens: on 2 mm lines from 9,990 to
// 9,999.998 m, whose document's elevations run wider than its depths, the picture's left edge
// stands still in the outer view, in pixel mode, with the elevations shown and at each height the
// window's bottom edge is dragged to (some of them only show the readings past 10,000 m), in
// either language.
TEST_F(Smoke, ThePictureStandsStillThroughModesDepthModesAndHeights)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    const QRgb magenta = qRgb(250, 0, 250);
    const QRgb teal = qRgb(0, 128, 128);
    for (const char* language : {"/US", "/JP"}) {
        SCOPED_TRACE(language);
        samplegen::MoxSampleOptions options;
        options.topDepth = 9990.0;
        options.encPrec = 2.0;
        options.lineCount = 5000;
        options.bands = {{9990.10, 9990.12, {250, 0, 250}}};
        image = work.filePath("DEEP.MOX");
        ASSERT_TRUE(samplegen::WriteMoxSample(image.toStdString(), options));
        ASSERT_TRUE(WriteRecordlessDocument(work.filePath("DEEP.MXE"), "DEEP.MOX", 9990.0, 9999.998, "Height, 100.5",
                                            "Height, -12345.5"));
        ASSERT_NO_FATAL_FAILURE(OpenImage({language}));
        const Extent opened = WaitForColours({magenta}, 15000)[0];
        ASSERT_GE(opened.top, 0) << "the band is not on the screen";
        const int left = opened.left - window->left();
        const int middle = (opened.left + opened.right) / 2;
        // The picture's lowest row, from the window's bottom edge: it follows the window's height.
        const auto pictureFoot = [&](const QImage& screen) {
            int y = window->bottom();
            while (y > opened.bottom && qGray(screen.pixel(middle, y)) == 192)
                --y;
            return window->bottom() - y;
        };
        const int foot = pictureFoot(Screen());
        // The picture's left edge from the window's, once `shown` holds for a capture (for at
        // most five seconds): on the band's middle row, where the silver left of it ends (the
        // cylinder shades the band towards its edges).
        const QRgb silver = qRgb(192, 192, 192);
        const auto leftWhen = [&](const std::function<bool(const QImage&, const Extent&)>& shown, const char* what) {
            QElapsedTimer clock;
            clock.start();
            QImage screen;
            Extent band;
            do {
                screen = Screen();
                band = FindInWindow(screen, magenta);
            } while (!(band.top >= 0 && shown(screen, band)) && clock.elapsed() < 5000);
            EXPECT_TRUE(band.top >= 0 && shown(screen, band)) << what << " did not show";
            const int row = (band.top + band.bottom) / 2;
            int x = band.left;
            while (x > window->left() && (screen.pixel(x - 1, row) & 0xFFFFFF) != (silver & 0xFFFFFF))
                --x;
            return x - window->left();
        };
        // The focus on the view's background, where the keys reach the menus' shortcuts.
        const auto focusView = [&] {
            return XTest({"click", QString::number(window->right() - 40), QString::number(window->bottom() - 40)},
                         environment);
        };
        const auto menuItem = [&](std::initializer_list<const char*> letters) {
            ASSERT_TRUE(focusView());
            ASSERT_TRUE(OpenMenu("o")) << "the menu did not open";
            const std::vector<const char*> keys(letters);
            for (std::size_t i = 0; i + 1 < keys.size(); ++i)
                ASSERT_TRUE(OpenSubMenu(keys[i])) << "the submenu did not open";
            ASSERT_TRUE(XTest({"keys", keys.back()}, environment));
        };
        const auto bandWidth = [](int width) {
            return [width](const QImage&, const Extent& band) { return band.right - band.left == width; };
        };
        const auto bandRows = [](int rows) {
            return [rows](const QImage&, const Extent& band) { return band.bottom - band.top == rows; };
        };
        const auto showsTeal = [&](bool shows) {
            return [&, shows](const QImage& screen, const Extent&) { return (FindInWindow(screen, teal).top >= 0) == shows; };
        };

        ASSERT_TRUE(focusView());
        ASSERT_TRUE(XTest({"keys", "Control_L", "u"}, environment));
        const auto cylinder = [](const QImage&, const Extent& band) { return band.right - band.left < 360; };
        EXPECT_EQ(leftWhen(cylinder, "the outer view"), left) << "the outer view";
        ASSERT_TRUE(XTest({"keys", "Control_L", "e"}, environment));
        EXPECT_EQ(leftWhen(bandWidth(360), "the flat view"), left) << "the flat view";
        ASSERT_NO_FATAL_FAILURE(menuItem({"p", "p"}));
        EXPECT_EQ(leftWhen(bandRows(10), "pixel mode"), left) << "pixel mode";
        ASSERT_NO_FATAL_FAILURE(menuItem({"p", "m"}));
        EXPECT_EQ(leftWhen(bandRows(40), "scale mode"), left) << "scale mode";
        ASSERT_NO_FATAL_FAILURE(menuItem({"e"}));
        EXPECT_EQ(leftWhen(showsTeal(true), "the elevations"), left) << "Record & Elevation";
        ASSERT_NO_FATAL_FAILURE(menuItem({"r"}));
        EXPECT_EQ(leftWhen(showsTeal(false), "the record depths"), left) << "Record depth only";

        // The bottom edge dragged up a pixel at a time over 40 pixels, the depth scale's step.
        const QString id = WindowId();
        ASSERT_FALSE(id.isEmpty());
        const int tall = window->height();
        for (int height = tall - 1; height >= tall - 40; --height) {
            ASSERT_TRUE(XTest({"resize", id, QString::number(window->width()), QString::number(height)}, environment));
            const auto resized = [&](const QImage& screen, const Extent&) {
                return window->height() == height && pictureFoot(screen) == foot;
            };
            EXPECT_EQ(leftWhen(resized, "the lower window"), left) << height << " pixels high";
        }

        ASSERT_NO_FATAL_FAILURE(TerminateViewer());
        EXPECT_EQ(viewer.exitCode(), 0);
        window.reset();
    }
}

// A header shown and the same header opened fit the column alike: a click on a file in the file
// list puts the view where opening that file leaves it, in either language: a deep file, a shallow
// one after it, and one whose document fixes pixel mode and the zoom at 1/2.
TEST_F(Smoke, AClickedFileFitsTheColumnAsOpeningItDoes)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    const QRgb selection = qRgb(0x30, 0x8c, 0xc6);
    const QRgb silver = qRgb(192, 192, 192);
    // Where the view's silver starts on the row, right of the column, from the window's left
    // edge; looked for until `done` holds, for at most five seconds.
    const auto viewLeftWhen = [&](int row, const std::function<bool(int)>& done) {
        int left = -1;
        QElapsedTimer clock;
        clock.start();
        do {
            const QRect strip(window->left() + 100, row, window->width() - 100, 1);
            left = FindColour(Screen(), strip, silver).left - window->left();
        } while (!done(left) && clock.elapsed() < 5000);
        return left;
    };
    for (const char* language : {"/US", "/JP"}) {
        SCOPED_TRACE(language);
        samplegen::MoxSampleOptions deep;
        deep.topDepth = 9990.0;
        deep.encPrec = 2.0;
        deep.lineCount = 1001;
        ASSERT_TRUE(samplegen::WriteMoxSample(work.filePath("DEEP.MOX").toStdString(), deep));
        samplegen::MoxSampleOptions fine;
        fine.encPrec = 0.25;
        fine.lineCount = 4001;
        ASSERT_TRUE(samplegen::WriteMoxSample(work.filePath("ZOOMED.MOX").toStdString(), fine));
        ASSERT_TRUE(WriteRecordlessDocument(work.filePath("ZOOMED.MXE"), "ZOOMED.MOX", 10.0, 11.0, "Code, SAMPLE",
                                            "Code, PIXEL_PIXEL2"));
        ASSERT_NO_FATAL_FAILURE(WriteImage("SHALLOW.MOX", 1000, {{10.10, 10.12, {250, 0, 250}}}));
        ASSERT_NO_FATAL_FAILURE(OpenImage({language}));
        ASSERT_GE(WaitForColours({qRgb(250, 0, 250)}, 15000)[0].top, 0) << "the image is not on the screen";
        const int row = window->bottom() - 60;
        const int opened = viewLeftWhen(row, [](int) { return true; });
        // The list holds DEEP.MOX above the open SHALLOW.MOX, which it shows selected (as the
        // folder tree below it shows its folder).
        const QImage screen = Screen();
        const int listTop = FindInWindow(screen, selection).top;
        ASSERT_GE(listTop, 0) << "the file list shows no selection";
        const Extent selected = FindColour(screen, QRect(window->left(), listTop, window->width(), 40), selection);
        ASSERT_TRUE(XTest({"click", QString::number(selected.left + 20),
                           QString::number(selected.top - (selected.bottom - selected.top) / 2)},
                          environment));
        const int clicked = viewLeftWhen(row, [&](int left) { return left != opened; });
        EXPECT_GT(clicked, opened) << "the deep file's header did not widen the column";
        ASSERT_TRUE(XTest({"keys", "Return"}, environment));
        window.reset();
        ASSERT_TRUE(WaitForWindow("[scale] - " + work.filePath("DEEP.MOX"), 15000));
        EXPECT_EQ(viewLeftWhen(row, [&](int left) { return left == clicked; }), clicked)
            << "opening the clicked file moved the view";

        // The list's keys click the files below and above; Return opens the one clicked.
        const auto selectionTop = [&] { return FindInWindow(Screen(), selection).top; };
        const auto clickByKey = [&](const char* key, int rows) {
            const int from = selectionTop();
            EXPECT_TRUE(XTest({"keys", key}, environment));
            QElapsedTimer clock;
            clock.start();
            while (selectionTop() != from + rows * (selected.bottom - selected.top) && clock.elapsed() < 5000)
                QThread::msleep(50);
            return viewLeftWhen(row, [](int) { return true; });
        };
        const auto openedLeft = [&](const QString& title, int clickedLeft) {
            EXPECT_TRUE(XTest({"keys", "Return"}, environment));
            window.reset();
            EXPECT_TRUE(WaitForWindow(title, 15000)) << title.toStdString();
            return viewLeftWhen(row, [&](int left) { return left == clickedLeft; });
        };
        const int shallow = clickByKey("Down", 1);
        EXPECT_EQ(openedLeft("[scale] - " + work.filePath("SHALLOW.MOX"), shallow), shallow)
            << "opening the shallow file after the deep one moved the view";
        const int locked = clickByKey("Down", 1);
        EXPECT_EQ(openedLeft("[pixel] - " + work.filePath("ZOOMED.MOX"), locked), locked)
            << "opening the file whose document fixes the zoom moved the view";
        ASSERT_NO_FATAL_FAILURE(TerminateViewer());
        EXPECT_EQ(viewer.exitCode(), 0);
        window.reset();
    }
}

TEST_F(Smoke, ReturnPressesTheFocusedDialogButtonInBothLanguages)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    // 1 m from 10 m at 1 mm a line with a magenta band from 10.10 m.
    ASSERT_NO_FATAL_FAILURE(WriteImage("KEYS.MOX", 1000, {{10.10, 10.12, {250, 0, 250}}}));
    const QRgb magenta = qRgb(250, 0, 250);
    auto keys = [&](const QStringList& chord) { return XTest(QStringList{"keys"} + chord, environment); };
    auto click = [&](int x, int y) { return XTest({"click", QString::number(x), QString::number(y)}, environment); };
    // File > Save Image has its own letter in each language.
    const std::pair<const char*, const char*> languages[] = {{"/US", "i"}, {"/JP", "b"}};
    for (const auto& [language, saveImageKey] : languages) {
        SCOPED_TRACE(language);
        window.reset();
        ASSERT_NO_FATAL_FAILURE(OpenImage({language}));
        const int still = WaitForColours({magenta}, 15000)[0].top;
        ASSERT_GE(still, 0) << "the band is not on the screen";
        // The focus back on the main window after a dialog: nothing else gives it back without
        // a window manager.
        auto focusWindow = [&] { return click(window->left() + 80, window->top() + 300); };

        // View > Depth, 10.05 typed into the field, then Tab to a button and Return.
        auto depthDialog = [&](int tabs) {
            ASSERT_TRUE(focusWindow());
            ASSERT_TRUE(OpenMenu("v")) << "the menu did not open";
            ASSERT_TRUE(keys({"d"}));
            const std::optional<QRect> dialog = WaitForDialog("Depth...", true, 10000);
            ASSERT_TRUE(dialog.has_value()) << "the depth dialog did not appear";
            ASSERT_TRUE(click(dialog->left() + 40, dialog->top() + 18));
            ASSERT_TRUE(keys({"End"}));
            ASSERT_TRUE(keys({"Shift_L", "Home"}));
            for (const char* key : {"1", "0", "period", "0", "5"})
                ASSERT_TRUE(keys({key}));
            for (int tab = 0; tab < tabs; ++tab)
                ASSERT_TRUE(keys({"Tab"}));
            ASSERT_TRUE(keys({"Return"}));
            EXPECT_FALSE(WaitForDialog("Depth...", false, 10000).has_value()) << "the depth dialog stayed open";
        };
        // Two tabs: Cancel. The view stays.
        ASSERT_NO_FATAL_FAILURE(depthDialog(2));
        QThread::msleep(1000);
        EXPECT_EQ(FindInWindow(Screen(), magenta).top, still) << "Return on Cancel moved the view";
        // One tab: OK. The view moves about 0.05 m (100 rows) down the borehole.
        ASSERT_NO_FATAL_FAILURE(depthDialog(1));
        int moved = still;
        QElapsedTimer clock;
        clock.start();
        while (moved == still && clock.elapsed() < 10000)
            moved = FindInWindow(Screen(), magenta).top;
        // The view stands on its depth grid at or above 10.05 m.
        EXPECT_GE(still - moved, 50) << "Return on OK did not move the view to the typed depth";
        EXPECT_LE(still - moved, 100);

        // Option > Monitor setting > Gamma, past its advice; the bar moved right, then Tab to a
        // button and Return.
        auto gammaDialog = [&](int rights, int tabs) {
            ASSERT_TRUE(focusWindow());
            ASSERT_TRUE(OpenMenu("o")) << "the menu did not open";
            ASSERT_TRUE(keys({"m"}));
            // The submenu opens on its first item, Gamma.
            ASSERT_TRUE(keys({"Return"}));
            QThread::msleep(1500);
            ASSERT_TRUE(keys({"Return"}));
            const std::optional<QRect> dialog = WaitForDialog("Gamma setting", true, 10000);
            ASSERT_TRUE(dialog.has_value()) << "the gamma dialog did not appear";
            ASSERT_TRUE(click(dialog->left() + 70, dialog->top() + 70));
            for (int right = 0; right < rights; ++right)
                ASSERT_TRUE(keys({"Right"}));
            for (int tab = 0; tab < tabs; ++tab)
                ASSERT_TRUE(keys({"Tab"}));
            ASSERT_TRUE(keys({"Return"}));
            EXPECT_FALSE(WaitForDialog("Gamma setting", false, 10000).has_value()) << "the gamma dialog stayed open";
        };
        // Two tabs: Abort keeps the gamma of 2.2; one tab: Set takes the bar's 2.2 + 0.2.
        ASSERT_NO_FATAL_FAILURE(gammaDialog(1, 2));
        ASSERT_NO_FATAL_FAILURE(gammaDialog(2, 1));

        // File > Save Image as view.jpg in the current folder, then in the quality dialog Tab
        // from the bar to a button and Return.
        const QString saved = work.filePath("view.jpg");
        auto jpegDialog = [&](int tabs) {
            ASSERT_TRUE(focusWindow());
            ASSERT_TRUE(OpenMenu("f")) << "the menu did not open";
            ASSERT_TRUE(keys({saveImageKey}));
            QThread::msleep(1500);
            for (const char* key : {"v", "i", "e", "w", "period", "j", "p", "g", "Return"})
                ASSERT_TRUE(keys({key}));
            const std::optional<QRect> dialog = WaitForDialog("Jpeg compress dlg", true, 10000);
            ASSERT_TRUE(dialog.has_value()) << "the quality dialog did not appear";
            for (int tab = 0; tab < tabs; ++tab)
                ASSERT_TRUE(keys({"Tab"}));
            ASSERT_TRUE(keys({"Return"}));
            EXPECT_FALSE(WaitForDialog("Jpeg compress dlg", false, 10000).has_value())
                << "the quality dialog stayed open";
        };
        // Two tabs: Cancel saves nothing; one tab: OK saves the picture.
        ASSERT_NO_FATAL_FAILURE(jpegDialog(2));
        QThread::msleep(500);
        EXPECT_FALSE(QFile::exists(saved)) << "Return on Cancel saved the picture";
        ASSERT_NO_FATAL_FAILURE(jpegDialog(1));
        QElapsedTimer written;
        written.start();
        while (!QFile::exists(saved) && written.elapsed() < 5000)
            QThread::msleep(100);
        EXPECT_TRUE(QFile::exists(saved)) << "Return on OK did not save the picture";
        QFile::remove(saved);

        ASSERT_NO_FATAL_FAILURE(TerminateViewer());
        EXPECT_EQ(viewer.exitCode(), 0);
        QSettings settings(SettingsPath(), QSettings::IniFormat);
        EXPECT_DOUBLE_EQ(settings.value("Gamma").toDouble(), 2.4);
        QFile::remove(SettingsPath());
    }
}

// Help > Contents, opened from the keyboard, shows the help of the language in the program's own
// window; Contents again keeps that one window, and Esc closes it.
TEST_F(Smoke, HelpContentsFromTheKeyboardShowsTheHelpOfTheLanguage)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_NO_FATAL_FAILURE(WriteImage("HELP.MOX", 1000, {{10.10, 10.12, {250, 0, 250}}}));
    const QString xwininfo = QStandardPaths::findExecutable("xwininfo");
    auto keys = [&](const QStringList& chord) { return XTest(QStringList{"keys"} + chord, environment); };
    const std::pair<const char*, QString> languages[] = {{"/US", "MOXS Image Viewer32 Help"},
                                                         {"/JP", QString::fromUtf8("MOXS Image Viewer32 ヘルプ")}};
    for (const auto& [language, title] : languages) {
        SCOPED_TRACE(language);
        window.reset();
        ASSERT_NO_FATAL_FAILURE(OpenImage({language}));
        ASSERT_GE(WaitForColours({qRgb(250, 0, 250)}, 15000)[0].top, 0) << "the image is not on the screen";
        // A point of the main window's left column that the help, centred over the window, leaves free.
        const QPoint free(window->left() + 80, window->top() + 300);
        auto contents = [&] {
            // The focus on the main window: nothing else gives it back without a window manager.
            ASSERT_TRUE(XTest({"click", QString::number(free.x()), QString::number(free.y())}, environment));
            // The Help menu's popup, of two items, is smaller than the ones OpenMenu waits for.
            ASSERT_TRUE(keys({"Alt_L", "h"}));
            QElapsedTimer clock;
            clock.start();
            while (!FindViewableWindow(xwininfo, "Moxs Image Viewer for Windows", environment, 10) &&
                   clock.elapsed() < 5000)
                QThread::msleep(100);
            ASSERT_TRUE(FindViewableWindow(xwininfo, "Moxs Image Viewer for Windows", environment, 10))
                << "the menu did not open";
            ASSERT_TRUE(keys({"c"}));
            const std::optional<QRect> help = WaitForViewableWindow(title, true, 10000);
            ASSERT_TRUE(help.has_value()) << "the help did not appear";
            EXPECT_FALSE(help->contains(free)) << "the help covers the point that gives the main window the focus";
        };
        ASSERT_NO_FATAL_FAILURE(contents());
        ASSERT_NO_FATAL_FAILURE(contents());
        const QString tree = RunTool(xwininfo, {"-root", "-tree"}, environment);
        EXPECT_EQ(tree.count("\"" + title + "\":"), 1) << "Contents opened a second help window";
        ASSERT_TRUE(keys({"Escape"}));
        EXPECT_FALSE(WaitForViewableWindow(title, false, 10000).has_value()) << "Esc did not close the help";
        ASSERT_NO_FATAL_FAILURE(TerminateViewer());
        EXPECT_EQ(viewer.exitCode(), 0);
    }
}

TEST_F(Smoke, SavesUnderAFileSizeLimitFailWithAMessageAndKeepEverything)
{
    if (!HasPython())
        GTEST_SKIP() << "python3 is not installed";
    // An old picture larger than the limit that a shell's "ulimit -f 50" sets, and the viewer
    // started from such a shell: the signal of the limit at its default action, which ends a
    // process.
    ASSERT_NO_FATAL_FAILURE(WriteImage("LIMIT.MOX", 1000, {{10.10, 10.12, {250, 0, 250}}}));
    const QString picture = work.filePath("view.bmp");
    const QByteArray old(200000, 'o');
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    constexpr rlim_t kShellLimit = 50 * 1024;
    viewer.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{kShellLimit, kShellLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_NO_FATAL_FAILURE(OpenImage());
    const Extent band = WaitForColours({qRgb(250, 0, 250)}, 15000)[0];
    ASSERT_GE(band.top, 0) << "the band is not on the screen";
    const auto keys = [&](const QStringList& chord) { return XTest(QStringList{"keys"} + chord, environment); };
    const auto typeName = [&](const char* const* letters) {
        for (; *letters; ++letters)
            ASSERT_TRUE(keys({*letters}));
    };
    const auto folderHolds = [&] {
        return QDir(work.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = folderHolds();
    const QString box = "Moxs Image Viewer for Windows";
    // The state as of now: without an event loop it is taken only when asked for.
    const auto viewerRuns = [&] {
        viewer.waitForFinished(0);
        return viewer.state() == QProcess::Running;
    };
    // The focus back on the main window after a box: nothing else gives it back without a window
    // manager.
    const auto openFileMenu = [&] {
        ASSERT_TRUE(XTest({"click", QString::number(window->left() + 80), QString::number(window->top() + 300)},
                          environment));
        ASSERT_TRUE(OpenMenu("f")) << "the menu did not open";
    };

    // Two clicks on the picture fix a pair, the image's pop-up records it.
    const int imageLeft = band.left;
    for (const int y : {200, 260})
        ASSERT_TRUE(XTest({"click", QString::number(imageLeft + 100), QString::number(window->top() + y)}, environment));
    ASSERT_TRUE(XTest({"rightclick", QString::number(imageLeft + 100), QString::number(window->top() + 260), "r"},
                      environment));

    // File > Save Image over the old picture, the overwrite confirmed: the bitmap of the view is
    // larger than the limit allows.
    ASSERT_NO_FATAL_FAILURE(openFileMenu());
    ASSERT_TRUE(keys({"i"}));
    QThread::msleep(1500);
    const char* const pictureName[] = {"v", "i", "e", "w", "period", "b", "m", "p", "Return", nullptr};
    ASSERT_NO_FATAL_FAILURE(typeName(pictureName));
    QThread::msleep(1000);
    ASSERT_TRUE(keys({"y"}));
    EXPECT_TRUE(WaitForDialog(box, true, 10000).has_value()) << "no message told of the failed save";
    ASSERT_TRUE(viewerRuns()) << "the viewer died of the file size limit";
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == old) << "the old picture was not kept whole";
    }
    EXPECT_EQ(folderHolds(), before) << "a file was left beside the picture";
    ASSERT_TRUE(keys({"Return"}));
    ASSERT_FALSE(WaitForDialog(box, false, 10000).has_value());

    // File > Save point data under a limit too small for one line: the pairs stay, and once the
    // limit is the shell's again the next try writes them.
    const auto limitViewer = [&](rlim_t bytes) {
        const rlimit limit{bytes, kShellLimit};
        return ::prlimit(static_cast<pid_t>(viewer.processId()), RLIMIT_FSIZE, &limit, nullptr) == 0;
    };
    const char* const pointsName[] = {"p", "o", "i", "n", "t", "s", "period", "t", "x", "t", "Return", nullptr};
    const auto savePoints = [&] {
        ASSERT_NO_FATAL_FAILURE(openFileMenu());
        ASSERT_TRUE(keys({"s"}));
        QThread::msleep(1500);
        ASSERT_NO_FATAL_FAILURE(typeName(pointsName));
    };
    ASSERT_TRUE(limitViewer(10));
    ASSERT_NO_FATAL_FAILURE(savePoints());
    EXPECT_TRUE(WaitForDialog(box, true, 10000).has_value()) << "no message told of the failed save";
    ASSERT_TRUE(viewerRuns()) << "the viewer died of the file size limit";
    EXPECT_EQ(folderHolds(), before) << "a file was left beside the pictures";
    ASSERT_TRUE(keys({"Return"}));
    ASSERT_FALSE(WaitForDialog(box, false, 10000).has_value());

    ASSERT_TRUE(limitViewer(kShellLimit));
    ASSERT_NO_FATAL_FAILURE(savePoints());
    const QString points = work.filePath("points.txt");
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(points) && clock.elapsed() < 5000)
        QThread::msleep(100);
    QFile file(points);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the pairs were not kept for another try";
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 2) << "one pair and its line feed";
    EXPECT_EQ(lines[0].split(',').size(), 4);

    // The signal is caught, not ignored: a program the viewer starts would then get it at its
    // default action instead of inheriting an ignored signal.
    QFile status(QString("/proc/%1/status").arg(viewer.processId()));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QString dispositions = QString::fromLatin1(status.readAll());
    const auto signalSet = [&](const char* field) {
        const QRegularExpressionMatch line = QRegularExpression(QString("^%1:\\s*([0-9a-f]+)$").arg(field),
                                                                QRegularExpression::MultilineOption)
                                                 .match(dispositions);
        return line.hasMatch() ? line.captured(1).toULongLong(nullptr, 16) : 0ull;
    };
    constexpr unsigned long long kFileSizeSignal = 1ull << (SIGXFSZ - 1);
    EXPECT_NE(signalSet("SigCgt") & kFileSizeSignal, 0u) << "the viewer does not catch SIGXFSZ";
    EXPECT_EQ(signalSet("SigIgn") & kFileSizeSignal, 0u) << "the viewer ignores SIGXFSZ";

    ASSERT_NO_FATAL_FAILURE(TerminateViewer());
    EXPECT_EQ(viewer.exitCode(), 0);
}
