// The message box sink: buttons shown, answers returned, captions; how every box, the exception
// box too, fits its text, and that a box left open does nothing. Driven by a timer that presses a
// button of the open box, so nothing blocks.
#include "platform/ui/MessageBoxes.h"

#include "platform/ui/ExceptionBox.h"
#include "platform/ui/QtStrings.h"
#include "tests/support/MessageBoxLines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

using namespace platform;

namespace {

struct SeenBox {
    QString title;
    QString text;
    std::vector<MessageAnswer> buttons;
    MessageIcon icon = MessageIcon::None;
};

struct Answered {
    MessageAnswer answer;
    SeenBox seen;
};

// Runs `open`, which shows a modal box, while a timer waits for the box, records it and lets
// `act` close it.
SeenBox WhileOpen(const std::function<void()>& open, const std::function<void(MessageBoxWindow&)>& act)
{
    auto seen = std::make_shared<SeenBox>();
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, seen, act] {
        auto* box = qobject_cast<MessageBoxWindow*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        *seen = {box->windowTitle(), box->Text(), box->Answers(), box->Icon()};
        act(*box);
    });
    poll->start();
    open();
    return *seen;
}

// Shows the message through the sink.
Answered ShowAndAct(const Message& message, const std::function<void(MessageBoxWindow&)>& act)
{
    MessageAnswer answer{};
    const SeenBox seen = WhileOpen([&] { answer = QtMessageSink().Show(message); }, act);
    return {answer, seen};
}

std::function<void(MessageBoxWindow&)> Press(MessageAnswer button)
{
    return [button](MessageBoxWindow& box) { box.Button(button)->click(); };
}

std::function<void(MessageBoxWindow&)> PressKey(Qt::Key key)
{
    return [key](MessageBoxWindow& box) { QTest::keyClick(&box, key); };
}

// Moves the focus to the button, as Tab does, and presses Return there.
std::function<void(MessageBoxWindow&)> ReturnOn(MessageAnswer button)
{
    return [button](MessageBoxWindow& box) {
        QAbstractButton* focused = box.Button(button);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Return);
    };
}

// Counts the layout requests that reach the object it watches.
class LayoutRequestCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

// Lets what showing `widget` set going run out, however slowly a loaded machine runs it: true
// once a few passes of the event loop in a row bring it no layout request, within 20 s.
bool Settled(QWidget& widget)
{
    constexpr int kQuietPasses = 5;
    LayoutRequestCounter counter;
    widget.installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    int quiet = 0;
    while (quiet < kQuietPasses && clock.elapsed() < 20000) {
        counter.count = 0;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        quiet = counter.count == 0 ? quiet + 1 : 0;
    }
    widget.removeEventFilter(&counter);
    return quiet == kQuietPasses;
}

// The layout requests `widget` gets while it sits open for `milliseconds`.
int LayoutRequestsWhileOpen(QWidget& widget, int milliseconds)
{
    LayoutRequestCounter counter;
    widget.installEventFilter(&counter);
    QTest::qWait(milliseconds);
    widget.removeEventFilter(&counter);
    return counter.count;
}

}  // namespace

struct ButtonCase {
    const char* name;
    MessageButtons buttons;
    std::function<void(MessageBoxWindow&)> press;
    MessageAnswer expected;
};

void PrintTo(const ButtonCase& row, std::ostream* out)
{
    *out << row.name;
}

class MessageSinkButtons : public testing::TestWithParam<ButtonCase> {};

// Each set of buttons shows in its order; a click, Return on the default (first) button, Return on
// the focused one, Escape and the close of the window each answer.
TEST_P(MessageSinkButtons, ShowsTheButtonsAndAnswersWithThePressedOne)
{
    const ButtonCase& row = GetParam();
    const std::map<MessageButtons, std::vector<MessageAnswer>> shown = {
        {MessageButtons::Ok, {MessageAnswer::Ok}},
        {MessageButtons::YesNo, {MessageAnswer::Yes, MessageAnswer::No}},
        {MessageButtons::OkCancel, {MessageAnswer::Ok, MessageAnswer::Cancel}},
        {MessageButtons::YesNoCancel, {MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel}},
    };
    Message message;
    message.text = ScreenText::FromCp932("Save?");
    message.buttons = row.buttons;
    const Answered result = ShowAndAct(message, row.press);
    EXPECT_EQ(result.seen.buttons, shown.at(row.buttons));
    EXPECT_EQ(result.answer, row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageSinkButtons,
    testing::Values(
        ButtonCase{"OkClicked", MessageButtons::Ok, Press(MessageAnswer::Ok), MessageAnswer::Ok},
        ButtonCase{"OkEscaped", MessageButtons::Ok, PressKey(Qt::Key_Escape), MessageAnswer::Ok},
        ButtonCase{"YesClicked", MessageButtons::YesNo, Press(MessageAnswer::Yes), MessageAnswer::Yes},
        ButtonCase{"NoClicked", MessageButtons::YesNo, Press(MessageAnswer::No), MessageAnswer::No},
        ButtonCase{"YesNoEscaped", MessageButtons::YesNo, PressKey(Qt::Key_Escape), MessageAnswer::No},
        ButtonCase{"ReturnOnTheDefaultYes", MessageButtons::YesNo, PressKey(Qt::Key_Return), MessageAnswer::Yes},
        ButtonCase{"ReturnOnAFocusedNo", MessageButtons::YesNo, ReturnOn(MessageAnswer::No), MessageAnswer::No},
        ButtonCase{"CancelClicked", MessageButtons::OkCancel, Press(MessageAnswer::Cancel), MessageAnswer::Cancel},
        ButtonCase{"OkCancelEscaped", MessageButtons::OkCancel, PressKey(Qt::Key_Escape), MessageAnswer::Cancel},
        ButtonCase{"OkCancelClosed", MessageButtons::OkCancel, [](MessageBoxWindow& box) { box.close(); },
                   MessageAnswer::Cancel},
        ButtonCase{"NoOfThreeClicked", MessageButtons::YesNoCancel, Press(MessageAnswer::No), MessageAnswer::No},
        ButtonCase{"ReturnOnAFocusedCancel", MessageButtons::YesNoCancel, ReturnOn(MessageAnswer::Cancel),
                   MessageAnswer::Cancel},
        ButtonCase{"YesNoCancelEscaped", MessageButtons::YesNoCancel, PressKey(Qt::Key_Escape),
                   MessageAnswer::Cancel}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST(MessageSink, ConvertsCodePage932TextAndCaption)
{
    Message message;
    message.text = ScreenText::FromCp932("\x89\xE6\x91\x9C\x8F\xEE\x95\xF1\x8E\xE6\x93\xBE\x8E\xB8\x94\x73\x81\x42");
    message.caption = ScreenText::FromCp932("Sorbix");
    message.icon = MessageIcon::Error;
    const Answered result = ShowAndAct(message, Press(MessageAnswer::Ok));
    EXPECT_EQ(result.seen.text, QString::fromUtf8("画像情報取得失敗。"));
    EXPECT_EQ(result.seen.title, QStringLiteral("Sorbix"));
    EXPECT_EQ(result.seen.icon, MessageIcon::Error);
}

TEST(MessageSink, DefaultCaptionIsTheApplicationsName)
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Moxs Image Viewer for Windows"));
    Message message;
    message.text = ScreenText::FromCp932("x");
    message.caption = ScreenText::FromCp932("ignored");
    message.defaultCaption = true;
    const Answered result = ShowAndAct(message, Press(MessageAnswer::Ok));
    EXPECT_EQ(result.seen.title, QStringLiteral("Moxs Image Viewer for Windows"));
}

TEST(MessageSink, InstalledSinkServesTheCodeBelowTheWindows)
{
    QtMessageSink sink;
    MessageSink* previous = InstallMessageSink(&sink);
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (auto* box = qobject_cast<MessageBoxWindow*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            box->Button(MessageAnswer::No)->click();
        }
    });
    poll->start();
    Message message;
    message.text = ScreenText::FromCp932("Continue?");
    message.buttons = MessageButtons::YesNo;
    EXPECT_EQ(ShowMessage(message), MessageAnswer::No);
    InstallMessageSink(previous);
}

struct ShownBox {
    TextLines text;
    QRect geometry;
    SeenBox seen;
};

ShownBox ShowAndMeasure(const std::function<void()>& open)
{
    ShownBox shown;
    shown.seen = WhileOpen(open, [&shown](MessageBoxWindow& box) {
        EXPECT_TRUE(Settled(box));
        shown.text = LinesOf(box);
        shown.geometry = box.geometry();
        box.Button(MessageAnswer::Ok)->click();
    });
    return shown;
}

// Words of the application's font, at least `pixels` wide.
std::string WordsAtLeast(int pixels)
{
    std::string words = "wrapping";
    while (TextWidth(QString::fromStdString(words)) < pixels)
        words += " words";
    return words;
}

// A sentence of double-byte characters a little over 500 pixels, like the gamma advice.
std::string DoubleByteSentence()
{
    std::string sentence;
    for (int i = 0; i < 45; ++i)
        sentence += "\x82\xa0";  // あ
    return sentence;
}

// A text of two lines whose second, a path without a space, is about 600 pixels wide.
std::string MissingFileNotice()
{
    std::string path = "/home";
    while (TextWidth(QString::fromStdString(path)) < 600)
        path += "/sorbix";
    return "The help file was not found.\n" + path + "/SORBIX.HLP";
}

int ScreenWidth()
{
    return QApplication::primaryScreen()->availableGeometry().width();
}

// Texts from a little over Qt's wrap width to twice the screen's width: no box grows past its
// screen, every text shows whole, and once a text is too wide for one line every wider one
// wraps too.
TEST(MessageSink, BoxesStayWithinTheScreenAsTheirTextsGrow)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    int oneLine = 0;
    bool wrapped = false;
    for (int width = 520; width <= 2 * screen.width(); width += 60) {
        Message message;
        message.text = ScreenText::FromCp932(WordsAtLeast(width));
        const ShownBox shown = ShowAndMeasure([&] { QtMessageSink().Show(message); });
        EXPECT_LE(shown.geometry.width(), screen.width()) << width;
        EXPECT_TRUE(shown.text.whole) << width;
        if (wrapped) {
            EXPECT_GE(shown.text.lines, 2) << width;
        }
        wrapped = wrapped || shown.text.lines >= 2;
        oneLine += shown.text.lines == 1 ? 1 : 0;
    }
    EXPECT_GT(oneLine, 0);
    EXPECT_TRUE(wrapped);
}

TEST(ExceptionBox, ShowsItsTextOnOneLineAsEveryBoxDoes)
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Moxs Image Viewer for Windows"));
    const QString text = QString::fromStdString(WordsAtLeast(540)) + '.';
    const ShownBox shown = ShowAndMeasure([&] { ShowExceptionBox(ScreenText::FromUtf8(text.toStdString())); });
    EXPECT_EQ(shown.seen.text, text);
    EXPECT_EQ(shown.seen.title, QStringLiteral("Moxs Image Viewer for Windows"));
    EXPECT_EQ(shown.seen.icon, MessageIcon::Error);
    EXPECT_EQ(shown.text.lines, 1);
    EXPECT_TRUE(shown.text.whole);
}

struct RestCase {
    const char* name;
    std::function<std::string()> text;
    int minLines;
    int maxLines;
};

void PrintTo(const RestCase& rest, std::ostream* out)
{
    *out << rest.name;
}

class MessageBoxAtRest : public testing::TestWithParam<RestCase> {};

// A line of text wider than Qt's wrap width stays one line while the box fits its screen, and
// wraps beyond. Once shown and left alone, the box takes no more layout requests (each one
// costs a fit of its text) and keeps its text as it was first laid out.
TEST_P(MessageBoxAtRest, TakesNoLayoutRequestsAndKeepsItsLines)
{
    Message message;
    message.text = ScreenText::FromCp932(GetParam().text());
    int widest = 0;
    for (const QString& line : ToQString(message.text).split('\n'))
        widest = std::max(widest, TextWidth(line));
    ASSERT_GT(widest, 500);
    int requests = -1;
    TextLines before;
    TextLines after;
    ShowAndAct(message, [&](MessageBoxWindow& box) {
        EXPECT_TRUE(Settled(box));
        before = LinesOf(box);
        requests = LayoutRequestsWhileOpen(box, 1000);
        after = LinesOf(box);
        box.Button(MessageAnswer::Ok)->click();
    });
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(after.lines, before.lines);
    EXPECT_TRUE(after.whole);
    EXPECT_GE(after.lines, GetParam().minLines);
    EXPECT_LE(after.lines, GetParam().maxLines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBoxAtRest,
    testing::Values(RestCase{"OneLineOverQtsWrapWidth", DoubleByteSentence, 1, 1},
                    RestCase{"PathOverQtsWrapWidth", MissingFileNotice, 2, 2},
                    RestCase{"WiderThanTheScreen", [] { return WordsAtLeast(2 * ScreenWidth()); }, 2, 100}),
    [](const testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

namespace {

// The lines of a box's text as its label lays them out.
QStringList LaidOutLines(const MessageBoxWindow& box)
{
    const QLabel* label = &box.TextLabel();
    QString text = label->text();
    text.replace('\n', QChar::LineSeparator);
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// A path of names `name` long from "/home" until it is `length` characters long.
std::string PathOfLength(std::size_t length, const std::string& name)
{
    std::string path = "/home";
    while (path.size() + 1 + name.size() <= length)
        path += "/" + name;
    return path + "/" + std::string(length - path.size() - 1, 'x');
}

struct LongPathCase {
    const char* name;
    std::function<ScreenText()> text;
    bool exceptionBox;
    bool namesFit;  // every name of the path fits on a line of the box
};

void PrintTo(const LongPathCase& row, std::ostream* out)
{
    *out << row.name;
}

class LongPathInABox : public testing::TestWithParam<LongPathCase> {};

// A path wider than the widest box breaks over lines: at its separators while its names fit on a
// line, inside a name only where the name alone is wider than the box. Every character shows and
// the box stays on the screen.
TEST_P(LongPathInABox, BreaksAtItsSeparatorsAndShowsEveryCharacter)
{
    const LongPathCase& row = GetParam();
    const ScreenText text = row.text();
    ShownBox shown;
    QStringList lines;
    const auto measure = [&](MessageBoxWindow& box) {
        EXPECT_TRUE(Settled(box));
        shown.text = LinesOf(box);
        shown.geometry = box.geometry();
        lines = LaidOutLines(box);
        QLabel* label = &box.TextLabel();
        label->setSelection(0, static_cast<int>(label->text().size()));
        QTest::keySequence(label, QKeySequence::Copy);
        box.Button(MessageAnswer::Ok)->click();
    };
    if (row.exceptionBox) {
        shown.seen = WhileOpen([&] { ShowExceptionBox(text); }, measure);
    } else {
        Message message;
        message.text = text;
        shown.seen = WhileOpen([&] { QtMessageSink().Show(message); }, measure);
    }
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(shown.geometry.width(), screen.width());
    EXPECT_LE(shown.geometry.height(), screen.height());
    EXPECT_TRUE(shown.text.whole);
    EXPECT_GE(shown.text.lines, 3);
    QString read = shown.seen.text;
    read.remove(QChar(0x200B));
    EXPECT_EQ(read.toStdString(), text.Utf8());
    // Copied from the box, the path names its file.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text.Utf8());
    if (!row.namesFit)
        return;
    for (qsizetype at = 0; at + 1 < lines.size(); ++at) {
        QString line = lines[at];
        while (line.endsWith(QChar(0x200B)))
            line.chop(1);
        const bool brokenInAWord = !line.back().isSpace() && line.back() != QChar::LineSeparator;
        EXPECT_TRUE(!brokenInAWord || line.endsWith('/')) << line.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LongPathInABox,
    testing::Values(
        LongPathCase{"HelpFileInAFolderOf233Characters",
                     [] {
                         return ScreenText::FromCp932("The help file was not found.\n/home/user/" +
                                                      std::string(233, 'a') + "/Sorbix32E.HLP");
                     },
                     false, false},
        LongPathCase{"JapaneseHelpFileInAFolderOf233Characters",
                     [] {
                         return ScreenText::FromUtf8("ヘルプファイルが見つかりません。\n/home/ダウンロード/") +
                                ScreenText::FromPath(std::string(233, 'a') + "/\x95\x5c/Sorbix32J.HLP");
                     },
                     false, false},
        // Names of digits: no line breaks before a digit that follows a '/' by itself.
        LongPathCase{"FailedSaveUnderAPathOf814Characters",
                     [] {
                         return ScreenText::FromPath(PathOfLength(814, "20240712")) +
                                ScreenText::FromUtf8("\nNo such file or directory");
                     },
                     false, true},
        LongPathCase{"BrokenClipInTheExceptionBox",
                     [] {
                         return ScreenText::FromCp932("The file /home/user/FieldCopyOfBorehole" + std::string(200, 'e') +
                                                      "/CLIP1.AVI cannot be opened");
                     },
                     true, false}),
    [](const testing::TestParamInfo<LongPathCase>& info) { return std::string(info.param.name); });

struct TallTextCase {
    const char* name;
    std::function<ScreenText()> text;
};

void PrintTo(const TallTextCase& row, std::ostream* out)
{
    *out << row.name;
}

class TallTextInABox : public testing::TestWithParam<TallTextCase> {};

// Where the user reads the box's text: every line of it lies in its label, and the label lies in
// the box or in a scroll area of the box that scrolls over all of it.
bool TextReachable(const MessageBoxWindow& box)
{
    const QLabel* label = &box.TextLabel();
    const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
    const QRect needed = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
    if (!label->contentsRect().contains(needed))
        return false;
    const auto* scroll = qobject_cast<const QScrollArea*>(label->parentWidget()->parentWidget());
    if (scroll == nullptr)
        return false;
    const QRect scrollIn(scroll->mapTo(&box, QPoint(0, 0)), scroll->size());
    return scroll->widget() == label && box.rect().contains(scrollIn) &&
           std::max(scroll->verticalScrollBar()->maximum(), 0) ==
               std::max(label->height() - scroll->viewport()->height(), 0) &&
           scroll->viewport()->width() >= label->width();
}

// A text taller than the screen's free area at Qt's wrap width: a long path, some paths beyond
// the system's 4096 bytes, a list of many lines. The box stays on the screen, its OK button on
// it; its text wraps wider, and scrolls where it is still too tall; every line is reachable and
// the user's copy names the file. Left alone it takes no layout requests; in a larger font it
// fits again.
TEST_P(TallTextInABox, StaysOnTheScreenWithItsTextReachableAndItsButtonOnIt)
{
    const ScreenText text = GetParam().text();
    QRect box;
    QRect button;
    bool reachable = false;
    bool buttonShown = false;
    int requests = -1;
    QString copied;
    bool refitted = false;
    QRect refittedBox;
    Message message;
    message.text = text;
    ShowAndAct(message, [&](MessageBoxWindow& shown) {
        EXPECT_TRUE(Settled(shown));
        box = shown.frameGeometry();
        const QAbstractButton* ok = shown.Button(MessageAnswer::Ok);
        button = QRect(ok->mapTo(&shown, QPoint(0, 0)), ok->size());
        buttonShown = ok->isVisible() && shown.rect().contains(button);
        reachable = TextReachable(shown);
        requests = LayoutRequestsWhileOpen(shown, 500);
        QLabel* label = &shown.TextLabel();
        label->setSelection(0, static_cast<int>(label->text().size()));
        QTest::keySequence(label, QKeySequence::Copy);
        copied = QGuiApplication::clipboard()->text();
        // Fitted again for a larger font, as for another screen.
        QFont larger = shown.font();
        larger.setPixelSize(QFontInfo(larger).pixelSize() + 4);
        shown.setFont(larger);
        EXPECT_TRUE(Settled(shown));
        refitted = TextReachable(shown) && shown.rect().contains(QRect(ok->mapTo(&shown, QPoint(0, 0)), ok->size()));
        refittedBox = shown.frameGeometry();
        QTest::keyClick(&shown, Qt::Key_Return);
    });
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box)) << box.x() << ", " << box.y() << ", " << box.width() << " x " << box.height();
    EXPECT_TRUE(buttonShown);
    EXPECT_TRUE(reachable);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(copied.toStdString(), text.Utf8());
    EXPECT_TRUE(refitted);
    EXPECT_TRUE(screen.contains(refittedBox));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TallTextInABox,
    testing::Values(
        TallTextCase{"PathOf3850Characters",
                     [] { return ScreenText::FromPath(PathOfLength(3850, "FieldCopyOfBorehole")); }},
        TallTextCase{"JapanesePathOf3850Bytes",
                     [] {
                         return ScreenText::FromUtf8("ファイルが見つかりません。\n") +
                                ScreenText::FromPath(PathOfLength(3850, "\x95\x5c\x83\x5c\x92\xb2\x8d\xb8"));
                     }},
        TallTextCase{"ThreePathsOver4096Bytes",
                     [] {
                         const std::string path = PathOfLength(4200, "20240712");
                         return ScreenText::FromPath(path + "\n" + path + "\n" + path);
                     }},
        TallTextCase{"ListOf150Lines",
                     [] {
                         std::string lines = "Missing pictures:";
                         for (int i = 1; i <= 150; ++i)
                             lines += "\nPHOTO" + std::to_string(i) + ".BMP";
                         return ScreenText::FromCp932(lines);
                     }}),
    [](const testing::TestParamInfo<TallTextCase>& info) { return std::string(info.param.name); });

// While a box is open, text that another program puts on the clipboard stays as it was put there,
// zero-width spaces and other formats included, even while the box's text is selected; what the
// user copies from the box loses the breaks that the box added.
TEST(MessageSink, CleansOnlyItsOwnCopyOnTheClipboard)
{
    const std::string path = PathOfLength(814, "20240712");
    const QString foreign = QString::fromUtf8("copied\u200Belsewhere");
    bool foreignKept = false;
    bool formatsKept = false;
    QString ownCopy;
    Message message;
    message.text = ScreenText::FromPath(path);
    ShowAndAct(message, [&](MessageBoxWindow& box) {
        EXPECT_TRUE(Settled(box));
        QLabel* label = &box.TextLabel();
        ASSERT_TRUE(label->text().contains(QChar(0x200B)));
        label->setSelection(0, static_cast<int>(label->text().size()));
        auto* data = new QMimeData;
        data->setText(foreign);
        data->setHtml("<b>" + foreign + "</b>");
        QGuiApplication::clipboard()->setMimeData(data);
        QApplication::processEvents();
        const QMimeData* held = QGuiApplication::clipboard()->mimeData();
        foreignKept = held == data && held->text() == foreign;
        formatsKept = held->hasHtml();
        QTest::keySequence(label, QKeySequence::Copy);
        QApplication::processEvents();
        ownCopy = QGuiApplication::clipboard()->text();
        box.Button(MessageAnswer::Ok)->click();
    });
    EXPECT_TRUE(foreignKept);
    EXPECT_TRUE(formatsKept);
    EXPECT_EQ(ownCopy.toStdString(), path);
}

}  // namespace
