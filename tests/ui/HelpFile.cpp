// The help file beside the program: found and handed to the desktop's opener by the bytes of its
// path, whatever the encoding of the folders it lies in.
#include "platform/ui/HelpFile.h"

#include "tests/support/RecordingSink.h"
#include "tools/TempFolder.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

// The bytes of the local file an opener is handed.
std::string LocalFileBytes(const QUrl& url)
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

TEST(HelpFile, FoundAndOpenedByThePathsOwnBytes)
{
    const struct {
        const char* label;
        std::string folder;
    } rows[] = {
        {"UTF-8", "ダウンロード/地表"},
        // 表ソ copied from Windows: each character ends in the byte of a backslash.
        {"code page 932", "\x95\x5c\x83\x5c"},
        {"code page 932 under UTF-8", "ダウンロード/\x95\x5c\x83\x5c"},
        {"characters a URL reserves", "50% #1?"},
    };
    samplegen::TempFolder root;
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "Open");
    for (const auto& row : rows) {
        const std::string folder = root.File(row.folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/sorbix32e.hlp") << "help";
        const RecordingSink messages;
        recorder.urls.clear();
        platform::HelpFile help;
        help.SetPath(folder + "/Sorbix32E.HLP");
        EXPECT_TRUE(help.ShowContents(9)) << row.label;
        EXPECT_TRUE(messages.shown.empty()) << row.label;
        ASSERT_EQ(recorder.urls.size(), 1) << row.label;
        EXPECT_EQ(recorder.urls[0].scheme(), "file") << row.label;
        EXPECT_EQ(LocalFileBytes(recorder.urls[0]), folder + "/sorbix32e.hlp") << row.label;
    }
    QDesktopServices::unsetUrlHandler("file");
}

}  // namespace

#include "HelpFile.moc"
