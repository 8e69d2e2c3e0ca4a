// The about box and the logo window, called through libCorvana.so as the program binds it.
// Every call runs a modal dialog; a watcher acts on it once it is shown and closes it after a
// time limit, so a dialog that fails to close fails the test instead of blocking it.
#include "platform/system/Library.h"
#include "tests/support/TestInLocale.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

__attribute__((used, section(".moxs_version"))) static const char kOwnBlock[] =
    "ProductName=Moxs Test Viewer for Testing\0"
    "ProductVersion=2.70.4.0\0"
    "LegalCopyright=(C) Tests \x83\x65\x83\x58\x83\x67\0";

namespace {

using AboutFunction = int (*)(const char*, int, void*, QWidget*, void*);
using LogoFunction = int (*)(int, int, const char*, void*, QWidget*, void*);

constexpr int kTimeLimitMs = 5000;
constexpr int kFrame = 3;  // the logo's own frame around its client area
const QColor kPanelColor(18, 142, 142);

// Runs `action` once on the modal dialog when it shows; ends the dialog at the time limit.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QDialog&)> action) : action_(std::move(action))
    {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start();
        limit_.setSingleShot(true);
        QObject::connect(&limit_, &QTimer::timeout, [this] { GiveUp(); });
        limit_.start(kTimeLimitMs);
    }

    bool Shown() const { return shown_; }
    bool TimedOut() const { return timedOut_; }

private:
    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || shown_ || !dialog->isVisible())
            return;
        shown_ = true;
        poll_.stop();
        if (action_)
            action_(*dialog);
    }
    void GiveUp()
    {
        timedOut_ = true;
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(0);
    }

    std::function<void(QDialog&)> action_;
    QTimer poll_;
    QTimer limit_;
    bool shown_ = false;
    bool timedOut_ = false;
};

QString LabelText(const QDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QStringLiteral("<missing>");
}

// The number of pixels of `color` in a rectangle of the logo's client area.
int CountPixels(const QImage& image, const QRect& client, const QColor& color)
{
    int count = 0;
    for (int y = client.top(); y <= client.bottom(); ++y)
        for (int x = client.left(); x <= client.right(); ++x)
            count += image.pixelColor(x + kFrame, y + kFrame) == color ? 1 : 0;
    return count;
}

class CorvanaDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        module_ = platform::LoadLibrary("Corvana.DLL");
        ASSERT_NE(module_, nullptr) << platform::LibraryPathFor("Corvana.DLL");
        about_ = reinterpret_cast<AboutFunction>(platform::FindSymbol(module_, "vnShowMoxsAboutDialog"));
        logo_ = reinterpret_cast<LogoFunction>(platform::FindSymbol(module_, "vnShowCorvanaDialog"));
        ASSERT_NE(about_, nullptr);
        ASSERT_NE(logo_, nullptr);
    }
    void TearDown() override { platform::FreeLibrary(module_); }

    int ShowAbout(const std::string& path, QWidget* parent = nullptr)
    {
        return about_(path.c_str(), 9, nullptr, parent, module_);
    }
    int ShowLogo(int milliseconds, int language, const std::string& path, QWidget* parent = nullptr)
    {
        return logo_(milliseconds, language, path.c_str(), nullptr, parent, module_);
    }

    // A file that is no program, so it carries no version block.
    std::string PlainFile()
    {
        const std::string path = "/tmp/corvana-dialogs-" + std::to_string(::getpid()) + ".txt";
        std::ofstream(path) << "ProductName=Not a program\n";
        plainFile_ = path;
        return path;
    }
    ~CorvanaDialogs() override
    {
        if (!plainFile_.empty())
            ::unlink(plainFile_.c_str());
    }

    const std::string programPath_ = platform::ProgramPath();
    void* module_ = nullptr;
    AboutFunction about_ = nullptr;
    LogoFunction logo_ = nullptr;
    std::string plainFile_;
};

TEST_F(CorvanaDialogs, LogoClosesWhenItsTimeRunsOut)
{
    QWidget owner;
    bool modalChildOfOwner = false;
    ModalWatcher watcher([&](QDialog& dialog) {
        modalChildOfOwner = dialog.isModal() && dialog.parentWidget() == &owner;
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ShowLogo(150, 9, programPath_, &owner), 1);
    EXPECT_GE(clock.elapsed(), 140);
    EXPECT_TRUE(watcher.Shown());
    EXPECT_FALSE(watcher.TimedOut());
    EXPECT_TRUE(modalChildOfOwner);
}

TEST_F(CorvanaDialogs, LogoClosesOnAClick)
{
    ModalWatcher watcher([](QDialog& dialog) {
        auto* frame = dialog.findChild<QWidget*>(QStringLiteral("logoFrame"));
        ASSERT_NE(frame, nullptr);
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(200, 100));
    });
    EXPECT_EQ(ShowLogo(60000, 9, programPath_), 1);
    EXPECT_TRUE(watcher.Shown());
    EXPECT_FALSE(watcher.TimedOut());
}

// Neither dialog ends on Escape or a request to close its window: the logo ends on its timer, a
// click or Enter, the about box only on OK or Enter (the main keyboard's or the keypad's).
TEST_F(CorvanaDialogs, DialogsIgnoreEscapeAndCloseRequestsButCloseOnEnter)
{
    const struct {
        const char* name;
        std::function<int()> show;
        Qt::Key enter;
    } dialogs[] = {
        {"logo", [this] { return ShowLogo(60000, 9, programPath_); }, Qt::Key_Return},
        {"about box", [this] { return ShowAbout(programPath_); }, Qt::Key_Enter},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        bool openAfterEscape = false;
        bool openAfterClose = false;
        ModalWatcher watcher([&](QDialog& dialog) {
            // Both requests are handled as they are delivered; what they post is delivered too.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents();
            openAfterEscape = dialog.isVisible();
            dialog.close();
            QCoreApplication::sendPostedEvents();
            openAfterClose = dialog.isVisible();
            QTest::keyClick(&dialog, d.enter);
        });
        EXPECT_EQ(d.show(), 1);
        EXPECT_TRUE(openAfterEscape);
        EXPECT_TRUE(openAfterClose);
        EXPECT_FALSE(watcher.TimedOut());
    }
}

// Client-area places of a logo 564 x 224 pixels outside: the top panel runs from (225, 10) to
// (549, 89); the name is drawn white from (240, 15); the notice rows lie between 122 and 156.
const QRect kNameArea(240, 15, 300, 30);
const QRect kPanelCorner(228, 80, 8, 8);
const QRect kNoticeRows(230, 120, 320, 36);

QImage GrabLogo(const std::function<int(const std::function<void(QDialog&)>&)>& show)
{
    QImage picture;
    show([&](QDialog& dialog) {
        picture = dialog.grab().toImage();
        dialog.done(0);
    });
    return picture;
}

TEST_F(CorvanaDialogs, LogoPaintsPanelsAlwaysAndTheNameOnlyFromAVersionBlock)
{
    struct Case {
        const char* label;
        std::string path;
        bool nameDrawn;
    };
    const Case cases[] = {{"own program", programPath_, true}, {"plain file", PlainFile(), false},
                          {"missing file", "/nonexistent/program", false}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        const QImage picture = GrabLogo([&](const std::function<void(QDialog&)>& action) {
            ModalWatcher watcher(action);
            return ShowLogo(60000, 9, testCase.path);
        });
        ASSERT_EQ(picture.size(), QSize(564, 224));
        EXPECT_EQ(CountPixels(picture, kPanelCorner, kPanelColor), kPanelCorner.width() * kPanelCorner.height());
        EXPECT_EQ(CountPixels(picture, kNameArea, Qt::white) > 0, testCase.nameDrawn);
    }
}

TEST_F(CorvanaDialogs, LogoNoticeFollowsTheLanguage)
{
    const auto grabIn = [&](int language) {
        return GrabLogo([&](const std::function<void(QDialog&)>& action) {
            ModalWatcher watcher(action);
            return ShowLogo(60000, language, programPath_);
        });
    };
    const QImage english = grabIn(9);
    const QImage japanese = grabIn(17);
    const QImage otherLanguage = grabIn(7);
    const QRect rows = kNoticeRows.translated(kFrame, kFrame);
    EXPECT_GT(CountPixels(english, kNoticeRows, Qt::black), 0);
    EXPECT_GT(CountPixels(japanese, kNoticeRows, Qt::black), 0);
    EXPECT_NE(english.copy(rows), japanese.copy(rows));
    EXPECT_EQ(english, otherLanguage);
}

TEST_F(CorvanaDialogs, AboutBoxShowsTheProgramsTextsInACaptionedBox)
{
    QStringList texts;
    QString title;
    Qt::WindowFlags flags;
    ModalWatcher watcher([&](QDialog& dialog) {
        title = dialog.windowTitle();
        flags = dialog.windowFlags();
        for (const char* name : {"nameText", "subtitleText", "versionText", "legalText"})
            texts << LabelText(dialog, name);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_EQ(ShowAbout(programPath_), 1);
    EXPECT_FALSE(watcher.TimedOut());
    EXPECT_EQ(title, "About ...");
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint)) << "the window manager is asked for no close button";
    EXPECT_EQ(texts, QStringList({"Moxs Test Viewer", "for Testing", "Version 2.70  Beta4",
                                  QString::fromUtf8("(C) Tests \u30c6\u30b9\u30c8")}));
}

TEST_F(CorvanaDialogs, AboutBoxWithoutVersionBlockShowsEmptyTexts)
{
    QStringList texts;
    ModalWatcher watcher([&](QDialog& dialog) {
        for (const char* name : {"nameText", "subtitleText", "versionText", "legalText"})
            texts << LabelText(dialog, name);
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(ShowAbout(PlainFile()), 1);
    EXPECT_FALSE(watcher.TimedOut());
    EXPECT_EQ(texts, QStringList({"", "", "", ""}));
}

TEST_F(CorvanaDialogs, AboutBoxDrawsTheProgramsIconAndBelongsToItsWindow)
{
    QWidget owner;
    QPixmap red(32, 32);
    red.fill(Qt::red);
    owner.setWindowIcon(QIcon(red));
    QImage picture;
    bool modalChildOfOwner = false;
    ModalWatcher watcher([&](QDialog& dialog) {
        modalChildOfOwner = dialog.isModal() && dialog.parentWidget() == &owner;
        picture = dialog.grab().toImage();
        dialog.done(0);
    });
    EXPECT_EQ(ShowAbout(programPath_, &owner), 1);
    EXPECT_TRUE(modalChildOfOwner);
    EXPECT_EQ(picture.pixelColor(5 + 16, 5 + 16), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(5 + 40, 5 + 16), QColor(Qt::red));
}

// The address range of a loaded library's image.
struct ImageRange {
    std::uintptr_t start = 0;
    std::size_t length = 0;
};

ImageRange ImageOf(void* module)
{
    link_map* map = nullptr;
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return {};
    struct Search {
        std::uintptr_t base;
        ImageRange range;
    } search{map->l_addr, {}};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* found = static_cast<Search*>(data);
            if (info->dlpi_addr != found->base)
                return 0;
            std::uintptr_t first = UINTPTR_MAX;
            std::uintptr_t end = 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD)
                    continue;
                first = std::min<std::uintptr_t>(first, info->dlpi_addr + segment.p_vaddr);
                end = std::max<std::uintptr_t>(end, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
            }
            const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
            first &= ~(page - 1);
            found->range = {first, (end - first + page - 1) & ~(page - 1)};
            return 1;
        },
        &search);
    return search.range;
}

// The program unloads the library after each call: what the logo leaves in the program's caches
// must not point into the library's image. Its old place is kept unreadable while the library,
// loaded again elsewhere, shows the about box, which looks up the same fonts.
TEST_F(CorvanaDialogs, AboutBoxAfterTheLogoOfAnUnloadedLibrary)
{
    {
        ModalWatcher logo([](QDialog& dialog) { dialog.done(0); });
        EXPECT_EQ(ShowLogo(60000, 17, programPath_), 1);
    }
    const ImageRange image = ImageOf(module_);
    ASSERT_NE(image.length, 0u);
    platform::FreeLibrary(module_);
    module_ = nullptr;
    void* guard = ::mmap(reinterpret_cast<void*>(image.start), image.length, PROT_NONE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(guard, reinterpret_cast<void*>(image.start)) << "the library stayed loaded";
    module_ = platform::LoadLibrary("Corvana.DLL");
    ASSERT_NE(module_, nullptr);
    about_ = reinterpret_cast<AboutFunction>(platform::FindSymbol(module_, "vnShowMoxsAboutDialog"));
    QStringList texts;
    ModalWatcher about([&](QDialog& dialog) {
        texts << LabelText(dialog, "versionText");
        dialog.done(0);
    });
    EXPECT_EQ(ShowAbout(programPath_), 1);
    EXPECT_EQ(texts, QStringList{"Version 2.70  Beta4"});
    ::munmap(guard, image.length);
}

// Whether a font sets Latin letters in widths of their own: a monospaced Gothic gives "i" the
// width of "W" (Qt does not call IPA Gothic fixed pitch, its Japanese letters being twice as wide).
bool Proportional(const QFont& font)
{
    const QFontMetrics metrics(font);
    return !QFontInfo(font).fixedPitch() && metrics.horizontalAdvance("iiii") < metrics.horizontalAdvance("WWWW");
}

// The texts that stand in Arial, in the locale the test runs in: the about box's statics and
// button, and the logo's font, from which its name, version, legal and English notice are made.
TEST_F(CorvanaDialogs, ArialTextsAreProportionalInThisLocale)
{
    QStringList fixed;
    ModalWatcher about([&](QDialog& dialog) {
        for (const char* name : {"nameText", "subtitleText", "versionText", "legalText"})
            if (!Proportional(dialog.findChild<QLabel*>(QString::fromLatin1(name))->font()))
                fixed << name;
        if (!Proportional(dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->font()))
            fixed << "okButton";
        dialog.done(0);
    });
    EXPECT_EQ(ShowAbout(programPath_), 1);
    for (const int language : {9, 17}) {
        ModalWatcher logo([&](QDialog& dialog) {
            if (!Proportional(dialog.font()))
                fixed << "logo " + QString::number(language) + ": " + QFontInfo(dialog.font()).family();
            dialog.done(0);
        });
        EXPECT_EQ(ShowLogo(60000, language, programPath_), 1);
    }
    EXPECT_TRUE(fixed.isEmpty()) << fixed.join(", ").toStdString();
}

// Under a Japanese locale fontconfig gives the monospaced IPA Gothic for a missing Arial; the
// texts stay proportional there as in English. Each locale is the process's own from its start,
// as a user's is: the check above runs in a copy of this test program.
TEST_F(CorvanaDialogs, ArialTextsAreProportionalInJapaneseAndEnglish)
{
    for (const char* locale : {"ja_JP.UTF-8", "C.UTF-8"}) {
        ExpectTestPassesInLocale("CorvanaDialogs.ArialTextsAreProportionalInThisLocale", locale, 30000);
    }
}

}  // namespace
