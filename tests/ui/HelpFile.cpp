// The help file: its HTML shown in the program's own help window, one window at a time, found in
// any letter case below folders named in code page 932; a file that is missing or cannot be
// read is said in a box and opens nothing.
#include "platform/ui/HelpFile.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/QtStrings.h"
#include "tests/support/RecordingSink.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using platform::HelpFile;
using platform::HelpWindow;

namespace {

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    ASSERT_TRUE(file.good());
}

std::string Page(const std::string& title, const std::string& body)
{
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body + "</body></html>";
}

class HelpFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(work.isValid()); }
    void TearDown() override
    {
        // By bytes: Qt cannot name the folder of code page 932 bytes.
        std::error_code ignored;
        std::filesystem::remove_all(work.path().toStdString(), ignored);
    }

    std::string Folder() const { return work.path().toStdString(); }

    QTemporaryDir work;
    QWidget owner;
    const RecordingSink messages;
};

}  // namespace

// Below a folder copied from Windows (表ソ in code page 932), a file stored in lower case: the
// window, centred over its owner, shows its UTF-8 text and takes the document's title.
TEST_F(HelpFileTest, ShowsTheFilesHtmlInAWindowOverTheOwner)
{
    const std::string folder = Folder() + "/\x95\x5c\x83\x5c";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_NO_FATAL_FAILURE(WriteBytes(folder + "/sorbix32j.hlp", Page("目次", "<p>深度指定(D)... は Ctrl+F</p>")));
    HelpFile help;
    help.SetPath(folder + "/Sorbix32J.HLP");
    owner.setGeometry(100, 50, 1000, 900);
    ASSERT_TRUE(help.ShowContents(17, &owner));
    HelpWindow* window = help.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &owner);
    EXPECT_LE((window->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 20)
        << "not centred over its owner";
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("目次"));
    EXPECT_EQ(window->Browser()->toPlainText(), QString::fromUtf8("深度指定(D)... は Ctrl+F"));
    EXPECT_TRUE(messages.shown.empty());
}

// While the window is open, Contents raises it; once it is closed (Esc), the next Contents reads
// the file again into a new window.
TEST_F(HelpFileTest, OneWindowAtATimeClosedByEscape)
{
    const std::string path = Folder() + "/Sorbix32E.HLP";
    ASSERT_NO_FATAL_FAILURE(WriteBytes(path, Page("Help", "<p>first</p>")));
    HelpFile help;
    help.SetPath(path);
    ASSERT_TRUE(help.ShowContents(9, &owner));
    const QPointer<HelpWindow> first = help.Window();
    first->hide();
    ASSERT_NO_FATAL_FAILURE(WriteBytes(path, Page("Help", "<p>second</p>")));
    ASSERT_TRUE(help.ShowContents(9, &owner));
    EXPECT_EQ(help.Window(), first);
    EXPECT_EQ(owner.findChildren<HelpWindow*>().size(), 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Browser()->toPlainText(), "first");

    first->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    QTest::keyClick(first->Browser(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000)) << "Esc did not close the window";
    EXPECT_EQ(help.Window(), nullptr);

    ASSERT_TRUE(help.ShowContents(9, &owner));
    ASSERT_NE(help.Window(), nullptr);
    EXPECT_EQ(help.Window()->Browser()->toPlainText(), "second");
}

// The contents' links lead to the help's own sections: the view moves there and the text stays.
TEST_F(HelpFileTest, LinksLeadToTheHelpsOwnSections)
{
    std::string body = "<p><a href=\"#end\">To the end</a></p>";
    for (int line = 0; line < 200; ++line)
        body += "<p>line " + std::to_string(line) + "</p>";
    body += "<h2><a name=\"end\"></a>End</h2>";
    const std::string path = Folder() + "/Sorbix32E.HLP";
    ASSERT_NO_FATAL_FAILURE(WriteBytes(path, Page("Help", body)));
    HelpFile help;
    help.SetPath(path);
    ASSERT_TRUE(help.ShowContents(9, &owner));
    QTextBrowser* browser = help.Window()->Browser();
    const QString text = browser->toPlainText();
    ASSERT_EQ(browser->verticalScrollBar()->value(), 0);
    browser->setSource(QUrl("#end"));
    EXPECT_GT(browser->verticalScrollBar()->value(), 0) << "the link did not move the view";
    EXPECT_EQ(browser->toPlainText(), text);
}

// Nothing opens where there is no help to show; the box names the file looked for, in the
// window's language.
TEST_F(HelpFileTest, MissingOrUnreadableFilesAreSaidInABox)
{
    const std::string folder = Folder();
    ASSERT_TRUE(std::filesystem::create_directory(folder + "/Sorbix32E.HLP"));
    // One byte past the limit, in a file with a hole.
    const std::string huge = folder + "/Huge.HLP";
    ASSERT_NO_FATAL_FAILURE(WriteBytes(huge, ""));
    std::filesystem::resize_file(huge, (4 << 20) + 1);
    struct Case {
        std::string path;
        int language;
        const char* text;
    };
    const Case cases[] = {
        {folder + "/Sorbix32J.HLP", 17, "ヘルプファイルが見つかりません。"},
        {folder + "/Sorbix32J.HLP", 9, "The help file was not found."},
        {folder + "/Sorbix32E.HLP", 9, "The help file was not found."},
        {"", 9, "The help file was not found."},
        {huge, 9, "The help file cannot be read."},
        {huge, 17, "ヘルプファイルを読み込めません。"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.path + " " + std::to_string(row.language));
        const RecordingSink recorder;
        HelpFile help;
        help.SetPath(row.path);
        EXPECT_FALSE(help.ShowContents(row.language, &owner));
        EXPECT_EQ(help.Window(), nullptr);
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(platform::ToQString(recorder.shown[0].text),
                  QString::fromUtf8(row.text) + "\n" + QString::fromStdString(row.path));
    }
    EXPECT_TRUE(owner.findChildren<HelpWindow*>().isEmpty());
}
