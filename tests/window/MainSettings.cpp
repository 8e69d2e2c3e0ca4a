// The window placement and monitor settings: written on close, read at the first show, values
// out of range ignored; and the settings key itself.
#include "MainFormFixture.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/ExceptionBox.h"
#include "platform/ui/QtStrings.h"
#include "platform/ui/Settings.h"
#include "tests/support/JapaneseLocale.h"
#include "viewer/document/VirtualList.h"
#include "viewer/window/FormControls.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QScreen>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/BlockWatchdog.h"

namespace {

// Makes the parent folders of path, then writes text as the whole file, replacing any earlier
// content because WriteOnly truncates. The QFile closes when it leaves scope, so the bytes are on
// disk before the caller's form reads them. A failed ASSERT here only returns from this helper,
// and the calling test goes on.
void WriteSettingsFile(const std::string& path, const char* text)
{
    QFileInfo info(QString::fromStdString(path));
    ASSERT_TRUE(QDir().mkpath(info.absolutePath()));
    QFile file(info.absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

TEST_F(MainFormTest, SettingsRoundTripThroughCloseAndShow)
{
    QRect bounds;
    {
        // The first form lives only inside this block, so its close has written the settings
        // before the second form reads them.
        const auto form = MakeForm();
        ShowAndSettle(*form);
        form->SetDirectoryTreeHeight(0);
        form->setGeometry(40, 30, 500, 560);
        // The outer frame, not the rectangle given to setGeometry, is what the reloaded form must
        // match exactly.
        bounds = form->frameGeometry();
        // Choosing momAdj2 is expected to set MonitorSet to 3, as checked after the reload; the
        // gamma set afterwards is the value that must come back.
        form->SelectMonitorItem(form->MenuItem("momAdj2"));
        form->Display.Monitor.SetGamma(1.8);
        form->close();
    }
    // The file has to exist by the time the first form is gone, or the second form would show the
    // default placement.
    ASSERT_TRUE(QFile::exists(QString::fromStdString(SettingsFile())));
    const auto form = MakeForm();
    ShowAndSettle(*form);
    EXPECT_EQ(form->frameGeometry(), bounds);
    EXPECT_EQ(form->Display.MonitorSet, 3);
    EXPECT_TRUE(form->MenuItem("momAdj2")->isChecked());
    EXPECT_EQ(form->Display.Monitor.GetGamma(), 1.8);
    // The preset's ratios replace those that were stored.
    double red = 0, green = 0, blue = 0;
    form->Display.Monitor.GetRatio(red, green, blue);
    EXPECT_EQ(red, 0.95);
    EXPECT_EQ(blue, 1.1);
    // The directory tree follows the restored outer height: about 560, so about 140 (a shorter window leaves the tree less than this rule).
    EXPECT_EQ(form->DirectoryTreeHeight(),
              static_cast<int>(std::trunc((bounds.height() - 480) * 0.5 + 100)));
}

TEST_F(MainFormTest, WithoutStoredSettingsTheWindowTakesTheDefaultPlacement)
{
    const auto form = MakeForm();
    ShowAndSettle(*form);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The default height is the screen height minus 20, except on screens under 600 px tall, which
    // get their full height: a 1080 px screen gives 1060, and a 500 px screen gives 500.
    const int height = screen.height() < 600 ? screen.height() : screen.height() - 20;
    EXPECT_EQ(form->frameGeometry().top(), 10);
    EXPECT_EQ(form->frameGeometry().width(), std::min(780, screen.width()));
    EXPECT_EQ(form->frameGeometry().height(), height);
    EXPECT_EQ(form->Display.MonitorSet, 0);
    // Reading never creates the settings file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(SettingsFile())));
}

// A stored placement that fails the checks gives the default placement (not the design size
// at the origin), and a close then stores that.
TEST_F(MainFormTest, StoredValuesOutOfRangeAreIgnored)
{
    // Each placement value fails a check: the top is far above any screen, the height is far too
    // tall, and the width is far too narrow. MonitorSet 9, gamma -1 and a NaN red ratio are
    // rejected too, so they fall back to 0, 2.2 and 1.0.
    WriteSettingsFile(SettingsFile(), "[General]\nPos=true\nTop=-100000\nLeft=20\nHeight=30000\n"
                                      "Width=5\nMonitorSet=9\nGamma=-1\nRedRatio=nan\n"
                                      "GreenRatio=1\nBlueRatio=1\n");
    auto form = MakeForm();
    ShowAndSettle(*form);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QRect placed = form->frameGeometry();
    EXPECT_EQ(placed.top(), 10);
    EXPECT_EQ(placed.width(), std::min(780, screen.width()));
    EXPECT_EQ(placed.height(), screen.height() < 600 ? screen.height() : screen.height() - 20);
    EXPECT_EQ(form->Display.MonitorSet, 0);
    EXPECT_TRUE(form->MenuItem("momNone")->isChecked());
    EXPECT_EQ(form->Display.Monitor.GetGamma(), 2.2);
    double red = 0, green = 0, blue = 0;
    form->Display.Monitor.GetRatio(red, green, blue);
    EXPECT_EQ(red, 1.0);
    // Closing stores the default placement the form fell back to, so the next form opens at
    // exactly the same rectangle.
    form->close();
    form = MakeForm();
    ShowAndSettle(*form);
    EXPECT_EQ(form->frameGeometry(), placed);
}

// Placements at an int's limits (a file edited by hand, or by another program): no arithmetic
// on them overflows, and each would put the window off every screen, so it takes the default
// placement.
TEST_F(MainFormTest, PlacementsAtTheLimitsOfAnIntGiveTheDefaultPlacement)
{
    const char* const placements[] = {
        "Top=2147483647\nLeft=20\nHeight=500\nWidth=600\n",
        "Top=20\nLeft=2147483647\nHeight=500\nWidth=600\n",
        // Its title strip would end past the largest int, which wraps round to the screen.
        "Top=20\nLeft=2147483547\nHeight=500\nWidth=600\n",
        "Top=20\nLeft=20\nHeight=2147483647\nWidth=2147483647\n",
        "Top=-2147483648\nLeft=-2147483648\nHeight=500\nWidth=600\n",
        "Top=20\nLeft=-2147483648\nHeight=500\nWidth=2147483647\n",
    };
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    for (const char* placement : placements) {
        SCOPED_TRACE(placement);
        // Each case rewrites the whole file, so nothing from an earlier case or an earlier form's
        // close carries into this one.
        WriteSettingsFile(SettingsFile(), (std::string("[General]\nPos=true\n") + placement).c_str());
        const auto form = MakeForm();
        ShowAndSettle(*form);
        const QRect placed = form->frameGeometry();
        EXPECT_EQ(placed.top(), 10);
        EXPECT_EQ(placed.width(), std::min(780, screen.width()));
        EXPECT_EQ(placed.height(), screen.height() < 600 ? screen.height() : screen.height() - 20);
    }
}

TEST_F(MainFormTest, AMissingValueEndsTheReadingButKeepsWhatWasRead)
{
    // Top and Left are read before the unreadable Height and are kept. Width, MonitorSet and Gamma
    // come after it and are not applied, so the form shows MonitorSet 0 and gamma 2.2 rather than
    // the file's 3 and 1.5.
    WriteSettingsFile(SettingsFile(), "[General]\nPos=true\nTop=50\nLeft=60\nHeight=oops\n"
                                      "Width=400\nMonitorSet=3\nGamma=1.5\n");
    const auto form = MakeForm();
    ShowAndSettle(*form);
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(60, 50));
    EXPECT_EQ(form->Display.MonitorSet, 0);
    EXPECT_EQ(form->Display.Monitor.GetGamma(), 2.2);

    // "Pos" false (or unreadable) means the default placement.
    WriteSettingsFile(SettingsFile(), "[General]\nPos=maybe\nTop=50\n");
    const auto other = MakeForm();
    ShowAndSettle(*other);
    EXPECT_EQ(other->frameGeometry().top(), 10);
}

// A FIFO where the settings file stands (made by mistake, or by another program) would block
// a read until someone wrote to it: the first show takes the default placement, and the close
// ends at once without writing, leaving the FIFO as it was.
TEST_F(MainFormTest, ASettingsFileThatIsAFifoBlocksNeitherTheShowNorTheClose)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(SettingsFile())).absolutePath()));
    // mkfifo makes a named pipe at the exact path of the settings file; opening it for reading
    // would wait for a writer.
    ASSERT_EQ(::mkfifo(SettingsFile().c_str(), 0600), 0);
    // The watchdog is given this description and a 30-second limit for the show and close that
    // follow.
    const BlockWatchdog watchdog("showing and closing over a FIFO at the settings path", std::chrono::seconds(30));
    auto form = MakeForm();
    ShowAndSettle(*form);
    EXPECT_EQ(form->frameGeometry().top(), 10);
    form->close();
    // Destroying the form makes sure that anything done at close or destruction has finished
    // before the path is examined.
    form.reset();
    struct stat status {};
    // stat follows the path itself, so S_ISFIFO confirms that nothing replaced the pipe with a
    // regular file.
    ASSERT_EQ(::stat(SettingsFile().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(MainFormTest, DirectoryTreeStaysInsideTheColumn)
{
    const auto form = MakeForm();
    ShowAndSettle(*form);
    // A negative height clamps to 0. A huge one clamps to a positive height that, together with
    // Panel2, still fits in Panel1.
    form->SetDirectoryTreeHeight(-50);
    EXPECT_EQ(form->DirectoryTreeHeight(), 0);
    form->SetDirectoryTreeHeight(100000);
    EXPECT_GT(form->DirectoryTreeHeight(), 0);
    EXPECT_LE(form->DirectoryTreeHeight() + form->Panel2->height(), form->Panel1->height());
}

// The tallest tree ends inside the column, the file list above it keeping its least height,
// also in a column so narrow that the tool bar takes more rows.
TEST_F(MainFormTest, TheTallestDirectoryTreeEndsInsideTheColumn)
{
    const auto form = MakeForm();
    ShowAndSettle(*form);
    // The tool bar height at the default width is the baseline that the narrow width must exceed
    // at the end.
    const int twoRows = form->ToolBar1->height();
    // The second width is the form's smallest hinted width, narrow enough to make the tool bar
    // wrap onto more rows.
    for (const int width : {form->width(), form->minimumSizeHint().width()}) {
        form->resize(width, 600);
        QApplication::processEvents();
        form->SetDirectoryTreeHeight(100000);
        // Several passes let the layouts that follow the tree height change and the tool bar wrap
        // settle before measuring.
        for (int pass = 0; pass < 5; ++pass)
            QApplication::processEvents();
        // This is the bottom edge of Panel5 in Panel1's coordinates, which must not pass Panel1's
        // own height.
        const int treeFoot = form->Panel5->mapTo(form->Panel1, QPoint(0, form->Panel5->height())).y();
        EXPECT_LE(treeFoot, form->Panel1->height()) << "window " << width << " px wide";
    }
    EXPECT_GT(form->ToolBar1->height(), twoRows) << "the tool bar did not wrap";
}

// One frame rectangle and whether IsPlacementOnScreen is expected to accept it against the screens
// below.
struct PlacementCase {
    QRect frame;
    bool onScreen;
};

TEST(MainFormPlacement, TheTitleStripMustLieOnAScreen)
{
    // There are two screens side by side: 1024x768 at the origin and 800x600 starting at x 1024.
    // In the cases, a frame at x -700 and 780 wide reaches x 80 and is accepted. At x -770 it
    // reaches only x 10 and is refused. A top of 760 lies inside the first screen's 768 rows, but
    // a top of -5 does not. A width of 50 and a height of 20000 are refused outright.
    const QList<QRect> screens{QRect(0, 0, 1024, 768), QRect(1024, 0, 800, 600)};
    const PlacementCase cases[] = {
        {QRect(10, 10, 780, 748), true},
        {QRect(1100, 50, 600, 500), true},
        {QRect(-700, 10, 780, 500), true},
        {QRect(-770, 10, 780, 500), false},
        {QRect(10, -5, 780, 500), false},
        {QRect(10, 760, 780, 500), true},
        {QRect(10, 2000, 780, 500), false},
        {QRect(10, 10, 50, 500), false},
        {QRect(10, 10, 780, 20000), false},
    };
    for (const PlacementCase& row : cases)
        EXPECT_EQ(IsPlacementOnScreen(row.frame, screens), row.onScreen)
            << row.frame.x() << "," << row.frame.y() << " " << row.frame.width() << "x"
            << row.frame.height();
}

// Points XDG_CONFIG_HOME at a fresh temporary folder for each test, so the backslash-separated key
// resolves to a file under it that disappears with the folder.
class SettingsKeyTest : public testing::Test {
protected:
    void SetUp() override { qputenv("XDG_CONFIG_HOME", folder.path().toUtf8()); }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }
    QTemporaryDir folder;
    const std::string key = "Software\\Maker\\Program";
};

TEST_F(SettingsKeyTest, OpeningForReadingCreatesNothing)
{
    EXPECT_EQ(platform::SettingsKey::FileFor(key), folder.path().toStdString() + "/Maker/Program.conf");
    // With no file present, OpenExisting returns null and must not create even the Maker folder on
    // the way.
    EXPECT_EQ(platform::SettingsKey::OpenExisting(key), nullptr);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Maker")));
    auto written = platform::SettingsKey::OpenOrCreate(key);
    ASSERT_NE(written, nullptr);
    written->WriteInteger("Top", 7);
    // Flush reports success only once the value is stored, after which OpenExisting finds the
    // file.
    EXPECT_TRUE(written->Flush());
    EXPECT_NE(platform::SettingsKey::OpenExisting(key), nullptr);
}

// What stands where the file or its lock should be and is no regular file: nothing is read or
// written through it, and nothing waits for it.
TEST_F(SettingsKeyTest, AFileOrLockThatIsNotARegularFileIsLeftAlone)
{
    const std::string file = platform::SettingsKey::FileFor(key);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(QString::fromStdString(file)).absolutePath()));
    // Each case names what is made, where it is made, how it is made (returning 0 on success), and
    // whether reading is still expected to work.
    struct Case {
        const char* name;
        std::string path;
        std::function<int(const std::string&)> make;
        bool readable;  // the key opens for reading
    };
    const auto fifo = [](const std::string& path) { return ::mkfifo(path.c_str(), 0600); };
    const auto folder = [](const std::string& path) { return ::mkdir(path.c_str(), 0700); };
    // Makes a FIFO beside path with a .fifo suffix and a symbolic link at path pointing to it; it
    // returns -1 if the FIFO cannot be made.
    const auto linkToFifo = [fifo](const std::string& path) {
        return fifo(path + ".fifo") == 0 ? ::symlink((path + ".fifo").c_str(), path.c_str()) : -1;
    };
    const Case cases[] = {
        {"a FIFO as the file", file, fifo, false},
        {"a link to a FIFO as the file", file, linkToFifo, false},
        {"a folder as the file", file, folder, false},
        {"a FIFO as the lock", file + ".lock", fifo, true},
        {"a link to a FIFO as the lock", file + ".lock", linkToFifo, true},
    };
    const BlockWatchdog watchdog("settings over files that are not regular files", std::chrono::seconds(30));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // For the lock cases a real settings file holding Top=5 exists, so reading must succeed
        // even though writing cannot.
        if (row.readable)
            WriteSettingsFile(file, "[General]\nTop=5\n");
        ASSERT_EQ(row.make(row.path), 0);
        const auto read = platform::SettingsKey::OpenExisting(key);
        EXPECT_EQ(read != nullptr, row.readable);
        if (read != nullptr) {
            EXPECT_EQ(read->ReadInteger("Top"), 5);
        }
        // OpenOrCreate may refuse and return null. If it does open, the write must fail at Flush
        // rather than block or replace the entry.
        if (auto written = platform::SettingsKey::OpenOrCreate(key)) {
            written->WriteInteger("Top", 7);
            EXPECT_FALSE(written->Flush());
        }
        // The failed flush must leave the stored value at 5.
        if (row.readable) {
            EXPECT_EQ(platform::SettingsKey::OpenExisting(key)->ReadInteger("Top"), 5);
        }
        // remove_all also clears the folder case, and the .fifo target and settings file are
        // removed so the next case starts from an empty folder.
        std::filesystem::remove_all(row.path);
        std::filesystem::remove(row.path + ".fifo");
        std::filesystem::remove(file);
    }
}

// A lock that no writer holds any more (its writer killed just after it made the lock, which is
// then empty) is no reason to wait; one that a live writer holds is waited for, not broken.
TEST_F(SettingsKeyTest, OnlyALockThatItsWriterStillHoldsIsWaitedFor)
{
    const std::string file = platform::SettingsKey::FileFor(key);
    WriteSettingsFile(file, "[General]\nTop=5\n");
    const QString lock = QString::fromStdString(file + ".lock");
    {
        // A plain QFile makes an empty lock that records no owner, like one left by a writer
        // killed right after creating it.
        QFile left(lock);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    {
        const BlockWatchdog watchdog("a flush behind a lock that no writer holds", std::chrono::seconds(20));
        auto written = platform::SettingsKey::OpenOrCreate(key);
        written->WriteInteger("Top", 7);
        EXPECT_TRUE(written->Flush());
    }
    EXPECT_EQ(platform::SettingsKey::OpenExisting(key)->ReadInteger("Top"), 7);
    // The flush clears the abandoned lock once it is done with it.
    EXPECT_FALSE(QFile::exists(lock));

    auto held = std::make_unique<QLockFile>(lock);
    // QLockFile records this live process as the owner, so the lock must be treated as held.
    ASSERT_TRUE(held->tryLock());
    std::atomic<bool> flushed{false};
    std::thread writer([&] {
        auto written = platform::SettingsKey::OpenOrCreate(key);
        written->WriteInteger("Top", 9);
        flushed = written->Flush();
    });
    // If the writer thread had ignored the held lock, 300 ms would be ample for its flush to
    // finish.
    QTest::qWait(300);
    EXPECT_FALSE(flushed.load()) << "the flush went past a live writer's lock";
    // Read as bytes: the settings of this process wait for the writer meanwhile.
    QFile stored(QString::fromStdString(file));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("Top=7"));
    // Releasing the lock lets the waiting flush go through; it is given up to 20 seconds.
    held.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return flushed.load(); }, 20000));
    writer.join();
    EXPECT_EQ(platform::SettingsKey::OpenExisting(key)->ReadInteger("Top"), 9);
}

TEST_F(SettingsKeyTest, TypedReadsReportMissingAndMistypedValues)
{
    // Booleans accept only true and false. Integers reject a fraction and a comma list. Floats
    // accept integer text but reject trailing characters and words. A missing key and a mistyped
    // value both read as nullopt.
    WriteSettingsFile(platform::SettingsKey::FileFor(key),
                      "[General]\nFlag=true\nOff=false\nCount=-12\nText=abc\nList=1,2\n"
                      "Ratio=1.25\nHalf=12.5x\n");
    const auto read = platform::SettingsKey::OpenExisting(key);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ReadBool("Flag"), true);
    EXPECT_EQ(read->ReadBool("Off"), false);
    EXPECT_EQ(read->ReadBool("Text"), std::nullopt);
    EXPECT_EQ(read->ReadBool("Missing"), std::nullopt);
    EXPECT_EQ(read->ReadInteger("Count"), -12);
    EXPECT_EQ(read->ReadInteger("Ratio"), std::nullopt);
    EXPECT_EQ(read->ReadInteger("List"), std::nullopt);
    EXPECT_EQ(read->ReadFloat("Ratio"), 1.25);
    EXPECT_EQ(read->ReadFloat("Count"), -12.0);
    EXPECT_EQ(read->ReadFloat("Half"), std::nullopt);
    EXPECT_EQ(read->ReadFloat("Text"), std::nullopt);
}

// The values include the extremes, a negative zero and subnormals such as 4.9e-324 and 1e-310.
// Only an exact round trip of the stored text brings all of them back.
TEST_F(SettingsKeyTest, DoublesKeepEveryBit)
{
    const double values[] = {2.2, 0.1 + 0.2, 1.0 / 3, DBL_MAX, DBL_MIN, 4.9e-324, -0.0, 1e-310,
                             123456789.123456789};
    {
        auto written = platform::SettingsKey::OpenOrCreate(key);
        for (std::size_t i = 0; i < std::size(values); ++i)
            written->WriteFloat("V" + std::to_string(i), values[i]);
        ASSERT_TRUE(written->Flush());
    }
    const auto read = platform::SettingsKey::OpenExisting(key);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const auto value = read->ReadFloat("V" + std::to_string(i));
        ASSERT_TRUE(value.has_value()) << i;
        // memcmp compares bits, so -0.0 coming back as 0.0 fails here, though the two compare
        // equal with ==.
        EXPECT_EQ(std::memcmp(&*value, &values[i], sizeof(double)), 0) << values[i];
    }
}

TEST(ExceptionBox, AnExceptionLeavingAHandlerIsReportedAndStopsThere)
{
    std::vector<QString> reported;
    const auto report = [&](const platform::ScreenText& text) { reported.push_back(platform::ToQString(text)); };
    // RunGuarded returns true when the callable returns normally and false when it throws, passing
    // the message to report.
    EXPECT_TRUE(platform::RunGuarded([] {}, report));
    EXPECT_FALSE(platform::RunGuarded([] { throw std::runtime_error("Drive C: is not ready"); }, report));
    // A message that already ends in a full stop gets no second one.
    EXPECT_FALSE(platform::RunGuarded([] { throw std::runtime_error("Done."); }, report));
    EXPECT_FALSE(platform::RunGuarded([] { throw EListError(kListFull); }, report));
    // "画像" in code page 932 gets its full stop too.
    EXPECT_FALSE(platform::RunGuarded([] { throw std::runtime_error("\x89\xe6\x91\x9c"); }, report));
    // Only the four throwing calls report; the call that returns normally adds nothing.
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported[0], "Drive C: is not ready.");
    EXPECT_EQ(reported[1], "Done.");
    EXPECT_EQ(reported[2], "The record list is full.");
    EXPECT_EQ(reported[3], QString::fromUtf8("画像."));
}

// A system error's text is the system's, in the locale's encoding: here Japanese in UTF-8.
TEST(ExceptionBox, ASystemErrorShowsInTheUsersLocale)
{
    const JapaneseLocale japanese;
    // The test is skipped whenever the Japanese locale helper reports that it is not active.
    if (!japanese.Active())
        GTEST_SKIP() << "the ja_JP.UTF-8 locale is not installed (scripts/setup makes it)";
    std::vector<QString> reported;
    const auto report = [&](const platform::ScreenText& text) { reported.push_back(platform::ToQString(text)); };
    EXPECT_FALSE(platform::RunGuarded([] { throw std::system_error(ENOTDIR, std::generic_category(), "eventfd"); },
                                      report));
    ASSERT_EQ(reported.size(), 1u);
    // The text is the system_error's prefix followed by the system's message for ENOTDIR, with the
    // full stop added.
    EXPECT_EQ(reported[0], QString::fromUtf8("eventfd: ディレクトリではありません.")) << reported[0].toStdString();
}

TEST(ExceptionBox, AnExceptionWithoutTextShowsTheDefaultText)
{
    std::vector<QString> reported;
    const auto report = [&](const platform::ScreenText& text) { reported.push_back(platform::ToQString(text)); };
    // An empty message and throws of non-exception types such as int and double each report the
    // same fallback text.
    EXPECT_FALSE(platform::RunGuarded([] { throw std::runtime_error(""); }, report));
    EXPECT_FALSE(platform::RunGuarded([] { throw 3; }, report));
    EXPECT_FALSE(platform::RunGuarded([] { throw 2.5; }, report));
    ASSERT_EQ(reported.size(), 3u);
    for (const QString& text : reported)
        EXPECT_EQ(text, "An unexpected error occurred.");
}

TEST(ScreenCursor, HourGlassAndBackToTheDefault)
{
    platform::SetScreenCursor(platform::ScreenCursor::HourGlass);
    // Setting HourGlass twice, and then Default once, must leave no override cursor at all. This
    // shows the setting is not stacked: one Default undoes both.
    platform::SetScreenCursor(platform::ScreenCursor::HourGlass);
    EXPECT_EQ(platform::CurrentScreenCursor(), platform::ScreenCursor::HourGlass);
    platform::SetScreenCursor(platform::ScreenCursor::Default);
    EXPECT_EQ(platform::CurrentScreenCursor(), platform::ScreenCursor::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
