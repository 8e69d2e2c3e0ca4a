// The message box sink: buttons shown, answers returned, captions; driven by a timer that
// presses a button of the open box, so nothing blocks.
#include "platform/ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform;

namespace {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

struct Answered {
    MessageAnswer answer;
    SeenBox seen;
};

// Shows the message through the sink while a timer waits for the box, records it and lets
// `act` close it.
Answered ShowAndAct(const Message& message, const std::function<void(QMessageBox&)>& act)
{
    auto seen = std::make_shared<SeenBox>();
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, seen, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        *seen = {box->windowTitle(), box->text(), box->standardButtons(), box->icon()};
        act(*box);
    });
    poll->start();
    QtMessageSink sink;
    const MessageAnswer answer = sink.Show(message);
    return {answer, *seen};
}

std::function<void(QMessageBox&)> Press(QMessageBox::StandardButton button)
{
    return [button](QMessageBox& box) { box.button(button)->click(); };
}

std::function<void(QMessageBox&)> PressEscape()
{
    return [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
}

}  // namespace

struct ButtonCase {
    MessageButtons buttons;
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton pressed;  // NoButton: Escape
    MessageAnswer expected;
};

class MessageSinkButtons : public testing::TestWithParam<ButtonCase> {};

TEST_P(MessageSinkButtons, ShowsTheButtonsAndAnswersWithThePressedOne)
{
    const ButtonCase c = GetParam();
    Message message;
    message.text = "Save?";
    message.buttons = c.buttons;
    const Answered result = ShowAndAct(
        message, c.pressed == QMessageBox::NoButton ? PressEscape() : Press(c.pressed));
    EXPECT_EQ(result.seen.buttons, c.shown);
    EXPECT_EQ(result.answer, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageSinkButtons,
    testing::Values(
        ButtonCase{MessageButtons::Ok, QMessageBox::Ok, QMessageBox::Ok, MessageAnswer::Ok},
        ButtonCase{MessageButtons::Ok, QMessageBox::Ok, QMessageBox::NoButton, MessageAnswer::Ok},
        ButtonCase{MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                   MessageAnswer::Yes},
        ButtonCase{MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                   MessageAnswer::No},
        ButtonCase{MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::NoButton, MessageAnswer::No},
        ButtonCase{MessageButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::Cancel, MessageAnswer::Cancel},
        ButtonCase{MessageButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel,
                   QMessageBox::NoButton, MessageAnswer::Cancel},
        ButtonCase{MessageButtons::YesNoCancel,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No,
                   MessageAnswer::No},
        ButtonCase{MessageButtons::YesNoCancel,
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                   QMessageBox::NoButton, MessageAnswer::Cancel}));

TEST(MessageSink, ConvertsCodePage932TextAndCaption)
{
    Message message;
    message.text = "\x89\xE6\x91\x9C\x8F\xEE\x95\xF1\x8E\xE6\x93\xBE\x8E\xB8\x94\x73\x81\x42";
    message.caption = "Sorbix";
    message.icon = MessageIcon::Error;
    const Answered result = ShowAndAct(message, Press(QMessageBox::Ok));
    EXPECT_EQ(result.seen.text, QString::fromUtf8("画像情報取得失敗。"));
    EXPECT_EQ(result.seen.title, QStringLiteral("Sorbix"));
    EXPECT_EQ(result.seen.icon, QMessageBox::Critical);
}

TEST(MessageSink, DefaultCaptionIsTheApplicationsName)
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Moxs Image Viewer for Windows"));
    Message message;
    message.text = "x";
    message.caption = "ignored";
    message.defaultCaption = true;
    const Answered result = ShowAndAct(message, Press(QMessageBox::Ok));
    EXPECT_EQ(result.seen.title, QStringLiteral("Moxs Image Viewer for Windows"));
}

TEST(MessageSink, InstalledSinkServesTheCodeBelowTheWindows)
{
    QtMessageSink sink;
    MessageSink* previous = InstallMessageSink(&sink);
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            box->button(QMessageBox::No)->click();
        }
    });
    poll->start();
    Message message;
    message.text = "Continue?";
    message.buttons = MessageButtons::YesNo;
    EXPECT_EQ(ShowMessage(message), MessageAnswer::No);
    InstallMessageSink(previous);
}

// How many lines the box's text takes, and whether it shows whole in the box's label.
struct TextLines {
    int lines = 0;
    bool whole = false;
};

TextLines LinesOfBox(const std::string& text)
{
    Message message;
    message.text = text;
    auto seen = std::make_shared<TextLines>();
    ShowAndAct(message, [seen](QMessageBox& box) {
        QApplication::processEvents();
        const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        const QFontMetrics metrics = label->fontMetrics();
        const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        const QRect needed = metrics.boundingRect(label->contentsRect(), flags, label->text());
        seen->lines = qRound(static_cast<double>(needed.height()) / metrics.lineSpacing());
        seen->whole = label->contentsRect().contains(needed) && box.rect().contains(label->geometry());
        box.button(QMessageBox::Ok)->click();
    });
    return *seen;
}

TEST(MessageSink, TextSomewhatWiderThanQtsWrapWidthStaysOnOneLine)
{
    // Like the gamma advice: a sentence of double-byte characters a little over 500 pixels.
    std::string advice;
    for (int i = 0; i < 45; ++i)
        advice += "\x82\xa0";  // あ
    ASSERT_GT(QFontMetrics(QApplication::font()).horizontalAdvance(QString(45, QChar(0x3042))), 500);
    const TextLines shown = LinesOfBox(advice);
    EXPECT_EQ(shown.lines, 1);
    EXPECT_TRUE(shown.whole);
}

TEST(MessageSink, TextWiderThanTheLimitStillWraps)
{
    const int limit = MessageBoxWidthLimit(QApplication::primaryScreen()->availableGeometry().width());
    std::string words;
    while (QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(words)) < 2 * limit)
        words += "wrapping words ";
    const TextLines shown = LinesOfBox(words);
    EXPECT_GE(shown.lines, 2);
    EXPECT_TRUE(shown.whole);
}

TEST(MessageSink, WidthLimitFollowsTheScreen)
{
    EXPECT_EQ(MessageBoxWidthLimit(800), 800);
    EXPECT_EQ(MessageBoxWidthLimit(1024), 1024);
    EXPECT_EQ(MessageBoxWidthLimit(1280), 800);
    EXPECT_EQ(MessageBoxWidthLimit(1920), 1000);
}
