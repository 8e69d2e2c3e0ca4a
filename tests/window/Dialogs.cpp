// The viewer's dialogs: captions in both languages, layouts, ranges, the depth field's Enter
// key, the track bars and the gamma test's grey levels, each also through its one-call entry.
#include "viewer/controls/NumEdit.h"
#include "viewer/imaging/KnMonitorA.h"
#include "viewer/window/CmpJpegDlg.h"
#include "viewer/window/DepthDlg.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/MonSet.h"
#include "viewer/window/PropDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Language values the dialogs take: kJapanese gives the Japanese captions, and kEnglish, 0 and
// 1041, the other values tried here, all give the English ones.
constexpr int kJapanese = 17;
constexpr int kEnglish = 9;

// Runs `action` on the modal dialog once the caller's exec has shown it, with the dialog active.
// The action must end the dialog.
template <class Dialog>
void WhenShown(std::function<void(Dialog&)> action)
{
    // The zero-delay timer fires only once the caller's event loop turns, which happens inside the
    // modal exec that follows WhenShown. So WhenShown must be called before the call that shows
    // the dialog. The body then polls up to 5 s for the active modal widget.
    QTimer::singleShot(0, [action] {
        QWidget* shown = nullptr;
        const bool appeared = QTest::qWaitFor(
            [&] { return (shown = QApplication::activeModalWidget()) != nullptr; }, 5000);
        // A modal widget of another type yields a null cast. The test then records a failure and
        // rejects what is shown, so that the caller's exec still returns instead of hanging.
        auto* dialog = qobject_cast<Dialog*>(shown);
        if (!appeared || dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog of the expected kind";
            if (shown)
                qobject_cast<QDialog*>(shown)->reject();
            return;
        }
        // Activating the dialog makes the action's key clicks reach its focus widget rather than
        // another window.
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        action(*dialog);
        // If the dialog is still visible 5 s after the action, the failure is recorded and the
        // dialog rejected. The caller's blocked exec then returns and the next test can run.
        if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 5000)) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        }
    });
}

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

tagMoxImageHeader SampleHeader()
{
    // Value-initialised, so every field not set below is zero and the char arrays stay terminated
    // after strcpy.
    tagMoxImageHeader header{};
    std::strcpy(header.Date, "99/03/15");
    std::strcpy(header.Time, "10:20:30");
    std::strcpy(header.Locality, "\x92n\x96\xbc <b>A</b>");  // 地名 and markup-like text
    std::strcpy(header.Boring, "B-12");
    // The numbers show each formatting: 70 reads "70.0mm", 12.5 "12.500m", 0.25 "0.250mm", -3
    // "-3(deg)" or "-3度", and 720 "720 ﾋﾟｸｾﾙ/ﾗｲﾝ".
    header.Diameter = 70;
    header.RecStart = 12.5;
    header.RecEnd = 57.318;
    header.ProbeInc = -3;
    // With the Japanese texts, DirCtrlMode 0 shows as ｺﾝﾊﾟｽ, ScanDir 1 as 孔底方向 and ExpandMode 0 as
    // 360度.
    header.DirCtrlMode = 0;
    header.ScanDir = 1;
    header.ExpandMode = 0;
    header.EncPrec = 0.25;
    header.PixelLine = 720;
    return header;
}

QString LabelText(const QWidget& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(name);
    // A missing label gives a "<missing name>" text instead of a null dereference, so the
    // comparison fails with the label's name in its message.
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

TEST(PropertyDialog, JapaneseCaptionsAndValues)
{
    TPropertyDlg dialog(nullptr);
    dialog.SetLanguage(kJapanese);
    dialog.SetProperty(SampleHeader());
    // SetLanguage comes before SetProperty here, so both the captions and the value texts are
    // built in Japanese.
    EXPECT_EQ(dialog.windowTitle(), Utf8("画像のﾌﾟﾛﾊﾟﾃｨ"));
    EXPECT_EQ(LabelText(dialog, "DateLabel"), Utf8("日付"));
    EXPECT_EQ(LabelText(dialog, "RecEndDepth"), Utf8("記録終了深度"));
    EXPECT_EQ(LabelText(dialog, "PixelLineLabel"), Utf8("ﾋﾟｸｾﾙ/ﾗｲﾝ"));
    EXPECT_EQ(LabelText(dialog, "Locality"), Utf8("地名 <b>A</b>"));
    EXPECT_EQ(LabelText(dialog, "ProbeInc"), Utf8("-3度"));
    EXPECT_EQ(LabelText(dialog, "DirCtrlMode"), Utf8("ｺﾝﾊﾟｽ"));
    EXPECT_EQ(LabelText(dialog, "ScanDir"), Utf8("孔底方向"));
    EXPECT_EQ(LabelText(dialog, "ExpandMode"), Utf8("360度"));
    EXPECT_EQ(LabelText(dialog, "PixelLine"), Utf8("720 ﾋﾟｸｾﾙ/ﾗｲﾝ"));
    EXPECT_TRUE(dialog.font().families().contains("IPAPGothic"));
    EXPECT_EQ(dialog.font().pixelSize(), 12);
}

TEST(PropertyDialog, EnglishForOtherLanguagesAndTheLanguageIsKept)
{
    // Each value other than kJapanese yields the same English captions and value formats as
    // kEnglish.
    for (int language : {kEnglish, 0, 1041}) {
        TPropertyDlg dialog(nullptr);
        dialog.SetLanguage(language);
        dialog.SetProperty(SampleHeader());
        EXPECT_EQ(dialog.windowTitle(), "Image Property");
        EXPECT_EQ(LabelText(dialog, "BoringLabel"), "B. No.");
        EXPECT_EQ(LabelText(dialog, "OpNameLabel"), "Oparator");
        EXPECT_EQ(LabelText(dialog, "Diameter"), "70.0mm");
        EXPECT_EQ(LabelText(dialog, "EncPrec"), "0.250mm");
        EXPECT_EQ(LabelText(dialog, "ProbeInc"), "-3(deg)");
        EXPECT_EQ(LabelText(dialog, "RecStart"), "12.500m");
    }
    // The value texts follow the language set last, also in a later dialog.
    TPropertyDlg(nullptr).SetLanguage(kJapanese);
    // This dialog is given no language, so its Japanese ScanDir text can only come from the
    // language the temporary dialog above set.
    TPropertyDlg later(nullptr);
    later.SetProperty(SampleHeader());
    EXPECT_EQ(LabelText(later, "ScanDir"), Utf8("孔底方向"));
}

TEST(PropertyDialog, Layout)
{
    // The Japanese captions fit the design's column: every position as designed.
    TPropertyDlg dialog(nullptr);
    dialog.SetLanguage(kJapanese);
    dialog.SetProperty(SampleHeader());
    // 281 wide: the 82-pixel bevel holding the captions plus the 199-pixel panel holding the
    // values, both the full 364 pixels high.
    EXPECT_EQ(dialog.size(), QSize(281, 364));
    EXPECT_EQ(dialog.Bevel1->geometry(), QRect(0, 0, 82, 364));
    EXPECT_EQ(dialog.Panel1->geometry(), QRect(82, 0, 199, 364));
    // One top per row, 18 in all, stepping 19 or 20 pixels from 8 to 344. Caption and value share
    // each top, and the value sits 8 pixels into the panel.
    const int tops[] = {8,   28,  48,  67,  87,  107, 127, 146, 166,
                        186, 206, 225, 245, 265, 285, 304, 324, 344};
    for (std::size_t row = 0; row < kPropertyRowCount; ++row) {
        const QRect caption = dialog.CaptionLabels[row]->geometry();
        EXPECT_EQ(caption.topLeft(), QPoint(0, tops[row])) << row;
        EXPECT_EQ(caption.width(), 80) << row;
        EXPECT_TRUE(dialog.CaptionLabels[row]->alignment() & Qt::AlignHCenter) << row;
        EXPECT_EQ(dialog.ValueLabels[row]->parentWidget(), dialog.Panel1) << row;
        EXPECT_EQ(dialog.ValueLabels[row]->pos(), QPoint(8, tops[row])) << row;
    }
    // The free-text values take 185 of the panel's 199 pixels from x 8; the pixel count takes 100.
    EXPECT_EQ(dialog.findChild<QLabel*>("Locality")->width(), 185);
    EXPECT_EQ(dialog.findChild<QLabel*>("Boring")->width(), 185);
    EXPECT_EQ(dialog.findChild<QLabel*>("PixelLine")->width(), 100);
    // Date and time fit their texts.
    const QLabel* date = dialog.findChild<QLabel*>("moxDate");
    // The date label is checked against its own text's advance, so the check holds in any font as
    // long as the label widens to fit.
    EXPECT_GE(date->width(), date->fontMetrics().horizontalAdvance(date->text()));
    EXPECT_EQ(dialog.BitBtn1->geometry(), QRect(112, 8, 75, 25));
    EXPECT_EQ(dialog.BitBtn1->text(), "OK");
}

TEST(PropertyDialog, CaptionColumnGrowsByWhatTheWidestCaptionNeeds)
{
    TPropertyDlg dialog(nullptr);
    dialog.SetLanguage(kEnglish);
    const QLabel* widest = dialog.findChild<QLabel*>("ExpandModeLabel");  // "Projection mode"
    // The needed width is measured in the running font. A caption needing 95 pixels gives grow =
    // 95 + 4 - 80 = 19: captions 99 wide, the panel at x 101 and the dialog 300 wide.
    const int needed = widest->fontMetrics().horizontalAdvance(widest->text());
    // With a font that sets the caption within 80 pixels there is no growth to check, so the test
    // fails here with that message.
    ASSERT_GT(needed, 80) << "this font sets the caption within the design's column";
    const int grow = needed + 4 - 80;
    for (const QLabel* caption : dialog.CaptionLabels)
        EXPECT_EQ(caption->width(), 80 + grow) << caption->objectName().toStdString();
    EXPECT_EQ(dialog.Bevel1->geometry(), QRect(0, 0, 82 + grow, 364));
    EXPECT_EQ(dialog.Panel1->geometry(), QRect(82 + grow, 0, 199, 364));
    EXPECT_EQ(dialog.size(), QSize(281 + grow, 364));
    // Back to the design's column when the captions fit it again.
    dialog.SetLanguage(kJapanese);
    EXPECT_EQ(dialog.size(), QSize(281, 364));
    EXPECT_EQ(dialog.Panel1->x(), 82);
}

// Header texts come from files: markup in them shows as typed, in the label and in its hint.
TEST(PropertyDialog, HeaderTextsAreNeverMarkup)
{
    TPropertyDlg dialog(nullptr);
    dialog.SetLanguage(kEnglish);
    dialog.SetProperty(SampleHeader());
    const QLabel* locality = dialog.findChild<QLabel*>("Locality");
    // PlainText format keeps the label itself from rendering the markup-like Locality of the
    // header.
    EXPECT_EQ(locality->textFormat(), Qt::PlainText);
    // The tooltip is parsed as HTML here, so getting the raw text back shows the dialog escaped
    // it. Unescaped, the <b> tags would vanish from the plain text.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(locality->toolTip()).toPlainText(),
              Utf8("地名 <b>A</b>"));
    EXPECT_EQ(QTextDocumentFragment::fromHtml(dialog.findChild<QLabel*>("Boring")->toolTip())
                  .toPlainText(),
              "B-12");
}

TEST(PropertyDialog, ShowImagePropertyClosesWithOk)
{
    // seen shows the action ran inside ShowImageProperty's exec. ShowImageProperty returning after
    // it shows the OK click ended that exec.
    bool seen = false;
    WhenShown<TPropertyDlg>([&](TPropertyDlg& dialog) {
        seen = true;
        EXPECT_EQ(dialog.windowTitle(), Utf8("画像のﾌﾟﾛﾊﾟﾃｨ"));
        // RecEnd 57.318 keeps its three decimals.
        EXPECT_EQ(LabelText(dialog, "RecEnd"), "57.318m");
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    QWidget owner;
    ShowImageProperty(&owner, kJapanese, SampleHeader());
    EXPECT_TRUE(seen);
}

TEST(DepthDialog, FormRangeLabelAndCancelCaption)
{
    TDepthSetDlg dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Depth...");
    EXPECT_EQ(dialog.size(), QSize(254, 73));
    EXPECT_EQ(dialog.Depth->geometry(), QRect(8, 8, 121, 20));
    EXPECT_EQ(dialog.Depth->text(), "0.000");
    // Before SetDepthRange the field accepts -1e9 to 1e9 and shows 0 with three decimals.
    EXPECT_EQ(dialog.Depth->Min(), -1e9);
    EXPECT_EQ(dialog.Depth->Max(), 1e9);
    EXPECT_EQ(dialog.BitBtn1->geometry(), QRect(168, 8, 75, 25));
    EXPECT_EQ(dialog.CancelButton->geometry(), QRect(168, 40, 75, 25));

    // The arguments are end, start and current. The label shows start first, "12.500m ->57.318m",
    // and 14.25 becomes the field's value "14.250".
    dialog.SetDepthRange(57.318, 12.5, 14.25);
    EXPECT_EQ(dialog.DepthRangeLabel->text(), "12.500m ->57.318m");
    EXPECT_EQ(dialog.DepthRangeLabel->pos(), QPoint(8, 40));
    EXPECT_EQ(dialog.Depth->Real(), 14.25);
    EXPECT_EQ(dialog.Depth->text(), "14.250");

    // Only the cancel caption follows the language, since OK reads the same in both; 0 falls back
    // to English.
    dialog.SetLanguage(kEnglish);
    EXPECT_EQ(dialog.CancelButton->text(), "&Cancel");
    dialog.SetLanguage(kJapanese);
    EXPECT_EQ(dialog.CancelButton->text(), Utf8("ｷｬﾝｾﾙ(&C)"));
    EXPECT_EQ(dialog.BitBtn1->text(), "OK");
    dialog.SetLanguage(0);
    EXPECT_EQ(dialog.CancelButton->text(), "&Cancel");
}

// Types `typed` into the depth field and ends with `key`.
std::optional<double> TypeDepth(const char* typed, Qt::Key key)
{
    // Focusing and selecting all makes the typed text replace the initial "14.000" instead of
    // being appended to it.
    WhenShown<TDepthSetDlg>([typed, key](TDepthSetDlg& dialog) {
        dialog.Depth->setFocus(Qt::TabFocusReason);
        dialog.Depth->selectAll();
        QTest::keyClicks(dialog.Depth, typed);
        QTest::keyClick(dialog.Depth, key);
        // Escape only resets the field; the test closes what is still open.
        if (key == Qt::Key_Escape && dialog.isVisible())
            QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
    });
    QWidget owner;
    // The range is 12.5 to 57.318, starting at 14.0. AskDepth returns an empty optional when the
    // dialog is cancelled and the depth otherwise.
    return AskDepth(&owner, kEnglish, 57.318, 12.5, 14.0);
}

TEST(DepthDialog, EnterTakesTheTypedDepthWithinTheRange)
{
    const struct {
        const char* typed;
        double expected;
    } cases[] = {{"20.5", 20.5}, {"80", 57.318}, {"3", 12.5}, {"57.318", 57.318}};
    for (const auto& row : cases) {
        const std::optional<double> depth = TypeDepth(row.typed, Qt::Key_Return);
        ASSERT_TRUE(depth.has_value()) << row.typed;
        EXPECT_DOUBLE_EQ(*depth, row.expected) << row.typed;
    }
    // Key_Enter, the keypad's key, is taken as Return is.
    EXPECT_EQ(TypeDepth("30", Qt::Key_Enter), 30.0);
}

TEST(DepthDialog, CancelAndOkButtons)
{
    WhenShown<TDepthSetDlg>([](TDepthSetDlg& dialog) {
        // Whatever the field holds after this typing, Cancel discards it and AskDepth returns no
        // value.
        QTest::keyClicks(dialog.Depth, "30");
        QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
    });
    QWidget owner;
    EXPECT_FALSE(AskDepth(&owner, kJapanese, 57.318, 12.5, 14.0).has_value());

    // A depth still being typed counts when OK is clicked.
    WhenShown<TDepthSetDlg>([](TDepthSetDlg& dialog) {
        dialog.Depth->setFocus(Qt::TabFocusReason);
        dialog.Depth->selectAll();
        QTest::keyClicks(dialog.Depth, "33.5");
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(AskDepth(&owner, kEnglish, 57.318, 12.5, 14.0), 33.5);

    // A plain click with nothing typed hands back the starting 14.0 unchanged.
    WhenShown<TDepthSetDlg>([](TDepthSetDlg& dialog) { dialog.BitBtn1->click(); });
    EXPECT_EQ(AskDepth(&owner, kEnglish, 57.318, 12.5, 14.0), 14.0);
}

// Enter presses the button that has the focus; with the focus elsewhere only a default button
// takes it (the depth dialog's OK), and the other dialogs stay open.
TEST(DialogKeys, EnterPressesTheFocusedButton)
{
    QWidget owner;
    // The key goes to QApplication::focusWidget() rather than to the widget asked for, so it
    // reaches whatever actually took the focus, as a keyboard's key would.
    auto focusAndEnter = [](QWidget* focus) {
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    for (const int language : {kEnglish, kJapanese}) {
        WhenShown<TDepthSetDlg>([&](TDepthSetDlg& dialog) { focusAndEnter(dialog.CancelButton); });
        EXPECT_FALSE(AskDepth(&owner, language, 57.318, 12.5, 14.0).has_value()) << language;
        WhenShown<TDepthSetDlg>([&](TDepthSetDlg& dialog) { focusAndEnter(dialog.BitBtn1); });
        EXPECT_EQ(AskDepth(&owner, language, 57.318, 12.5, 14.0), 14.0) << language;

        // quality gives the bar its start and is written back by AskJpegQuality; Cancel returns
        // false and OK true.
        int quality = 75;
        WhenShown<TCmpJpegDlgForm>([&](TCmpJpegDlgForm& dialog) { focusAndEnter(dialog.CancelButton); });
        EXPECT_FALSE(AskJpegQuality(&owner, language, quality)) << language;
        WhenShown<TCmpJpegDlgForm>([&](TCmpJpegDlgForm& dialog) { focusAndEnter(dialog.OkButton); });
        EXPECT_TRUE(AskJpegQuality(&owner, language, quality)) << language;
        WhenShown<TCmpJpegDlgForm>([&](TCmpJpegDlgForm& dialog) {
            // Enter on the focused slider leaves the dialog open; Cancel then ends it, so
            // AskJpegQuality returns false.
            focusAndEnter(dialog.CmpTrackBar);
            EXPECT_TRUE(dialog.isVisible()) << "Enter on the bar ended the dialog";
            dialog.CancelButton->click();
        });
        EXPECT_FALSE(AskJpegQuality(&owner, language, quality)) << language;
    }

    TKnMonitorA monitor;
    // The monitor's gamma is the dialog's start value.
    monitor.SetGamma(2.2);
    WhenShown<TMonsetForm>([&](TMonsetForm& dialog) {
        dialog.GammaBar->setValue(25);
        focusAndEnter(dialog.AbortButton);
    });
    // Abort discards the bar's move to 25, so the monitor keeps 2.2.
    EXPECT_FALSE(AskMonitorGamma(&owner, monitor));
    EXPECT_DOUBLE_EQ(monitor.GetGamma(), 2.2);
    WhenShown<TMonsetForm>([&](TMonsetForm& dialog) {
        dialog.GammaBar->setValue(25);
        focusAndEnter(dialog.GammaBar);
        EXPECT_TRUE(dialog.isVisible()) << "Enter on the bar ended the dialog";
        focusAndEnter(dialog.SetButton);
    });
    EXPECT_TRUE(AskMonitorGamma(&owner, monitor));
    // Set hands over position 25 as gamma 2.5, the bar counting tenths.
    EXPECT_DOUBLE_EQ(monitor.GetGamma(), 2.5);
}

TEST(JpegQualityDialog, Form)
{
    TCmpJpegDlgForm dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Jpeg compress dlg");
    EXPECT_EQ(dialog.size(), QSize(357, 82));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.CmpTrackBar->geometry(), QRect(0, 24, 233, 45));
    EXPECT_EQ(dialog.CmpTrackBar->minimum(), 10);
    EXPECT_EQ(dialog.CmpTrackBar->maximum(), 100);
    EXPECT_EQ(dialog.CmpTrackBar->value(), 75);
    EXPECT_EQ(dialog.CmpTrackBar->tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(dialog.CmpTrackBar->tickInterval(), 5);
    EXPECT_EQ(dialog.CmpRateBox->text(), "75%");
    EXPECT_EQ(dialog.OkButton->text(), "&Ok");
    EXPECT_EQ(dialog.CancelButton->text(), "&Cancel");
    EXPECT_EQ(dialog.OkButton->geometry(), QRect(272, 8, 75, 25));
    EXPECT_EQ(dialog.CancelButton->geometry(), QRect(272, 48, 75, 25));
    // The rate box follows the slider's value as it changes: moving to 80 reads "80%" with no
    // other call.
    dialog.CmpTrackBar->setValue(80);
    EXPECT_EQ(dialog.CmpRateBox->text(), "80%");
}

TEST(JpegQualityDialog, KeysMoveTheBarAndCancelStillHandsBackThePosition)
{
    WhenShown<TCmpJpegDlgForm>([](TCmpJpegDlgForm& dialog) {
        // CmpJpegDlgForm points at the dialog while AskJpegQuality runs it and is null again after
        // it returns.
        EXPECT_EQ(CmpJpegDlgForm, &dialog);
        EXPECT_EQ(dialog.ImgCmpLabel->text(), "Image Quality");
        EXPECT_EQ(dialog.CmpTrackBar->value(), 75);
        dialog.CmpTrackBar->setFocus();
        // The arrow keys step by one: 75, then 76, then back to 75 and 74.
        QTest::keyClick(dialog.CmpTrackBar, Qt::Key_Right);
        EXPECT_EQ(dialog.CmpTrackBar->value(), 76);
        QTest::keyClick(dialog.CmpTrackBar, Qt::Key_Left);
        QTest::keyClick(dialog.CmpTrackBar, Qt::Key_Left);
        EXPECT_EQ(dialog.CmpTrackBar->value(), 74);
        // PageUp moves by the tick interval's 5; only the distance is checked, not the direction.
        QTest::keyClick(dialog.CmpTrackBar, Qt::Key_PageUp);
        EXPECT_EQ(std::abs(dialog.CmpTrackBar->value() - 74), 5);
        dialog.CmpTrackBar->setValue(80);
        EXPECT_EQ(dialog.CmpRateBox->text(), "80%");
        QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
    });
    QWidget owner;
    int quality = 75;
    EXPECT_FALSE(AskJpegQuality(&owner, kEnglish, quality));
    // Cancel returns false yet still writes the bar's last position, 80, into quality.
    EXPECT_EQ(quality, 80);
    EXPECT_EQ(CmpJpegDlgForm, nullptr);
}

TEST(JpegQualityDialog, OkInJapaneseAndTheBarKeepsItsLimits)
{
    WhenShown<TCmpJpegDlgForm>([](TCmpJpegDlgForm& dialog) {
        EXPECT_EQ(dialog.ImgCmpLabel->text(), Utf8("保存画質"));
        EXPECT_EQ(dialog.windowTitle(), "Jpeg compress dlg");
        EXPECT_EQ(dialog.CmpTrackBar->value(), 100);
        QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    });
    QWidget owner;
    // 250 is over the slider's maximum, so the bar starts at 100 and OK hands back 100. Later, 3
    // is under the minimum and comes back as 10, even on reject.
    int quality = 250;
    EXPECT_TRUE(AskJpegQuality(&owner, kJapanese, quality));
    EXPECT_EQ(quality, 100);

    WhenShown<TCmpJpegDlgForm>([](TCmpJpegDlgForm& dialog) { dialog.reject(); });
    quality = 3;
    EXPECT_FALSE(AskJpegQuality(&owner, kEnglish, quality));
    EXPECT_EQ(quality, 10);
}

TEST(GammaDialog, FormAndStripedPattern)
{
    TMonsetForm dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Gamma setting");
    EXPECT_EQ(dialog.size(), QSize(239, 171));
    // Gamma is the bar's position in tenths over 10 to 28, that is 1.0 to 2.8, starting at 18 for
    // 1.8.
    EXPECT_EQ(dialog.GetGamma(), 1.8);
    EXPECT_EQ(dialog.GammaBar->value(), 18);
    EXPECT_EQ(dialog.GammaBar->minimum(), 10);
    EXPECT_EQ(dialog.GammaBar->maximum(), 28);
    EXPECT_EQ(dialog.GammaBar->tickPosition(), QSlider::TicksAbove);
    EXPECT_EQ(dialog.GammaBar->geometry(), QRect(8, 136, 128, 30));
    EXPECT_EQ(dialog.GrayBase->geometry(), QRect(8, 8, 128, 128));
    // The grey square is 64 pixels centred in the 128-pixel striped base: 8 + 32 = 40 on each
    // axis. It starts at grey 192.
    EXPECT_EQ(dialog.GrayImage->geometry(), QRect(40, 40, 64, 64));
    EXPECT_EQ(dialog.GrayImage->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(dialog.SetButton->text(), Utf8("設定(&S)"));
    EXPECT_EQ(dialog.AbortButton->text(), Utf8("戻る(&A)"));
    EXPECT_EQ(dialog.SetButton->geometry(), QRect(152, 16, 73, 25));
    EXPECT_EQ(dialog.AbortButton->pos(), QPoint(152, 56));

    // The base's pixmap holds one-pixel stripes, even rows white and odd rows black, checked at
    // the left, middle and right columns.
    const QImage pattern = dialog.GrayBase->pixmap().toImage();
    ASSERT_EQ(pattern.size(), QSize(128, 128));
    int white = 0;
    for (int row = 0; row < 128; ++row) {
        const QRgb expected = row % 2 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        for (int column : {0, 63, 127})
            EXPECT_EQ(pattern.pixel(column, row) & 0xFFFFFF, expected & 0xFFFFFF) << row;
        white += row % 2 == 0 ? 1 : 0;
    }
    EXPECT_EQ(white, 64);
}

TEST(GammaDialog, BarSetsGreyLevelAndCaption)
{
    TMonsetForm dialog(nullptr);
    const struct {
        int position;
        int level;
        const char* caption;
    } cases[] = {{10, 128, "1.0"}, {22, 186, "2.2"}, {28, 199, "2.8"}, {23, 189, "2.3"}};
    for (const auto& row : cases) {
        dialog.GammaBar->setValue(row.position);
        EXPECT_EQ(dialog.GrayImage->palette().color(QPalette::Window),
                  QColor(row.level, row.level, row.level))
            << row.position;
        // The caption shows the gamma with one decimal, and GetGamma follows the bar at once as
        // position × 0.1.
        EXPECT_EQ(dialog.GrayImage->Caption(), row.caption);
        EXPECT_DOUBLE_EQ(dialog.GetGamma(), row.position * 0.1);
    }
}

TEST(GammaDialog, SetGammaPutsTheBarAtItsTenthsAndShowingTakesTheBarsGamma)
{
    const struct {
        double given;
        int position;
        double shown;
    } cases[] = {{2.2, 22, 2.2}, {0.5, 10, 1.0}, {3.5, 28, 2.8}, {2.3, 23, 2.3}, {1.85, 18, 1.8}};
    for (const auto& row : cases) {
        TMonsetForm dialog(nullptr);
        dialog.SetGamma(row.given);
        EXPECT_EQ(dialog.GammaBar->value(), row.position) << row.given;
        // Before showing, GetGamma still returns the value as given, even 0.5 or 3.5, which the
        // bar cannot hold.
        EXPECT_EQ(dialog.GetGamma(), row.given);
        // Showing replaces it with the bar's gamma: 0.5 becomes 1.0, 3.5 becomes 2.8 and 1.85
        // becomes 1.8.
        dialog.show();
        EXPECT_DOUBLE_EQ(dialog.GetGamma(), row.shown) << row.given;
        EXPECT_EQ(dialog.GrayImage->Caption(), QString::number(row.shown, 'f', 1));
    }
}

TEST(GammaDialog, SetHandsTheGammaToTheMonitorAbortKeepsIt)
{
    QWidget owner;
    TKnMonitorA monitor;
    monitor.SetGamma(2.3);
    WhenShown<TMonsetForm>([](TMonsetForm& dialog) {
        // The saved 2.3 puts the bar at 23 with the focus on it, so the Right key moves it to 24;
        // Abort then discards that move.
        EXPECT_EQ(dialog.GammaBar->value(), 23);
        EXPECT_EQ(dialog.focusWidget(), dialog.GammaBar);
        QTest::keyClick(dialog.GammaBar, Qt::Key_Right);
        QTest::mouseClick(dialog.AbortButton, Qt::LeftButton);
    });
    EXPECT_FALSE(AskMonitorGamma(&owner, monitor));
    // Compared exactly: after Abort the monitor's value is left as it was, not reconverted from
    // the bar.
    EXPECT_EQ(monitor.GetGamma(), 2.3);

    // Set without touching the bar keeps the gamma a saved 2.3 stands for.
    WhenShown<TMonsetForm>(
        [](TMonsetForm& dialog) { QTest::mouseClick(dialog.SetButton, Qt::LeftButton); });
    EXPECT_TRUE(AskMonitorGamma(&owner, monitor));
    EXPECT_DOUBLE_EQ(monitor.GetGamma(), 2.3);

    WhenShown<TMonsetForm>([](TMonsetForm& dialog) {
        // Position 18 followed by Set gives the monitor gamma 1.8.
        dialog.GammaBar->setValue(18);
        QTest::mouseClick(dialog.SetButton, Qt::LeftButton);
    });
    EXPECT_TRUE(AskMonitorGamma(&owner, monitor));
    EXPECT_DOUBLE_EQ(monitor.GetGamma(), 1.8);
}

}  // namespace
