// The main window's menus, captions, tool bar and components as the form describes them.
#include "MainFormFixture.h"

#include "platform/ui/DirectoryListBox.h"
#include "platform/ui/DriveComboBox.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/HelpWindow.h"
#include "tests/support/TestInLocale.h"
#include "viewer/controls/NumEdit.h"
#include "viewer/window/FormControls.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <stdexcept>

namespace {

// One row per named control: the object name, and the caption it must show in each language,
// written as UTF-8 literals. A doubled "&" in a row is the literal ampersand that Qt shows, as in
// "Record && &Elevation".
struct CaptionCase {
    const char* name;
    const char* english;
    const char* japanese;
};

// Mixes menu items, labels and a group box. CaptionOf finds each one by object name, so one table
// can cover all three kinds.
const CaptionCase kCaptions[] = {
    {"mFile", "&File", "ﾌｧｲﾙ(&F)"},
    {"mfOpenMox", "&Open Mox file...", "画像ﾌｧｲﾙを開く(&I)..."},
    {"mfOpenData", "&Open data file...", "ﾃﾞｰﾀﾌｧｲﾙを開く(&O)..."},
    {"mfProperty", "&Property...", "ﾌﾟﾛﾊﾟﾃｨ(&P)..."},
    {"mfSaveXY", "&Save point data...", "座標ﾃﾞｰﾀの保存(&S)..."},
    {"mfCutBMP", "Save &Image...", "画像切り出し(&B)..."},
    {"Exit1", "E&xit", "終了(&X)"},
    {"mView", "&View", "表示(&V)"},
    {"mvPrevious", "&Previous", "前画面(&P)"},
    {"mvNext", "&Next", "次画面(&N)"},
    {"mvTop", "&Top", "先頭へ(&T)"},
    {"mvBottom", "&Bottom", "終端へ(&B)"},
    {"mvDepthSet", "&Depth...", "深度指定(&D)..."},
    {"mvExpandMode", "&Project Image", "展開表示(&E)"},
    {"mvOuterMode", "3D &Outside", "外壁表示(&O)"},
    {"mvInnerMode", "3D &Inside", "内壁表示(&I)"},
    {"mvRotation", "&Rotation", "回転(&R)"},
    {"mvRotDir", "Rotation dir(&C)...", "回転方向(&C)..."},
    {"mvrLeft", "&Left", "左(&L)"},
    {"mvrRight", "&Right", "右(&R)"},
    {"mvAutoRotation", "&Automatic rotation", "自動回転(&A)"},
    {"mvAutoScroll", "Automatic &Scroll", "自動ｽｸﾛｰﾙ(&S)"},
    {"mvZoom", "&Zoom...", "ｽﾞｰﾑ(&Z)..."},
    {"mvSpeed", "&Speed...", "ｽﾋﾟｰﾄﾞ(&S)..."},
    {"mvsFast", "&Fast", "速い(&F)"},
    {"mvsNormal", "&Normal", "普通(&N)"},
    {"mvsSlow", "&Slow", "遅い(&S)"},
    {"mvBrightness", "&Bright...", "明るさ(&B)..."},
    {"mvbBrightness", "&Brightness", "明るく(&B)"},
    {"mvbDefault", "D&efault", "標準(&E)"},
    {"mvbDarkness", "&Darkness", "暗く(&D)"},
    {"mvUpdateFileList", "&Update file list", "ﾌｧｲﾙﾘｽﾄの更新(&U)"},
    {"mOption", "&Option", "設定(&O)"},
    {"moRecordOnly", "&Record depth only", "記録深度のみ(&R)"},
    {"moBoth", "&Both depth", "記録+補正(&B)"},
    {"moAdjustOnly", "&Adjust depth only", "補正深度のみ(&A)"},
    {"moRecordAndElv", "Record && &Elevation", "記録+高度(&E)"},
    {"moBackGroundColor", "Back&ground color...", "背景色(&G)..."},
    {"mobGray", "&Gray", "灰色(&G)"},
    {"mobWhite", "&White", "白(&W)"},
    {"mobBlack", "&Black", "黒(&B)"},
    {"moShowData", "Show &data", "ﾃﾞｰﾀを表示(&D)"},
    {"moShowWidth", "Show &Width", "開口量を表示(&W)"},
    {"moShowCuttingLine", "Show c&uttingline", "ｶｯﾃｨﾝｸﾞﾗｲﾝ表示(&U)"},
    {"moShowComment", "Show &comment", "ｺﾒﾝﾄ表示(&C)"},
    {"moDiscontinuity", "Show d&iscontinuity...", "不連続面の表示(&I)..."},
    {"modStrikeDip", "&Strike && Dip", "走向傾斜(&S)"},
    {"modDirDip", "&DipDir/Dip)", "傾斜方位/傾斜(&D)"},
    {"modSKB", "Strike && Dip(&Right)", "走向傾斜(右落ち)(&R)"},
    {"moDispType", "Display &Pixel", "表示ﾋﾟｸｾﾙ(&P)"},
    {"moScaleType", "0.5&mm/pixel", "0.5mm/pixel (&M)"},
    {"moPixelType", "&pixel/pixel", "pixel/pixel (&P)"},
    {"moMonitorSetting", "&Monitor setting", "モニター設定(&M)"},
    {"momGamma", "&Gamma", "γ補正(&G)"},
    {"momNone", "&None", "補正なし(&N)"},
    {"momGammaOnly", "&Gamma only", "γ補正のみ(&G)"},
    {"momAdj1", "set &1", "設定(&1)"},
    {"momAdj2", "set &2", "設定(&2)"},
    {"momAdj3", "set &3", "設定(&3)"},
    {"momAdj4", "set &4", "設定(&4)"},
    {"momAdj5", "set &5", "設定(&5)"},
    {"momAdj6", "set &6", "設定(&6)"},
    {"mHelp", "&Help", "ﾍﾙﾌﾟ(&H)"},
    {"mhContents", "&Contents", "目次(&C)"},
    {"mhAbout", "About MOXS Image Viewer32...", "MOXS Image Viewer32について..."},
    {"flppOpenImage", "&Open image", "画像を開く(&O)"},
    {"flppUpdate", "&Update", "更新(&U)"},
    {"flppProperty", "&Property", "ﾌﾟﾛﾊﾟﾃｨ(&P)"},
    {"ippAddDirec", "&Record", "追加(&A)"},
    {"ippPrevious", "&Previous", "前画面(&P)"},
    {"ippNext", "&Next", "次画面(&N)"},
    {"ippTop", "&Top", "先頭へ(&T)"},
    {"ippBottom", "&Bottom", "終端へ(&B)"},
    {"ippDepthSet", "&Depth...", "深度指定(&D)..."},
    {"ippProperty", "&Property", "ﾌﾟﾛﾊﾟﾃｨ(&P)"},
    {"LocalityLabel", "Loc.:", "現場名:"},
    {"BoringLabel", "Bor.:", "孔番:"},
    {"DateLabel", "Date", "計測年月日"},
    {"TimeLabel", "Time", "開始時間"},
    {"DepthLabel", "Depth", "深度"},
    {"InformationGroup", "Information", "情報"},
    {"Loc1Label", "Loc1:", "座標1:"},
    {"Loc2Label", "Loc2:", "座標2:"},
};

// The literals here are UTF-8 bytes. Every expected caption goes through this one conversion, so
// both sides of each comparison are QStrings built the same way.
QString Screen(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Tries an action first, then a label, then a group box, and returns the first match. An unknown
// name yields the text "<missing name>", which can equal no expected caption, so the row fails
// under its own name instead of stopping on a null pointer.
QString CaptionOf(TMainForm& form, const char* name)
{
    if (auto* item = form.findChild<QAction*>(name))
        return item->text();
    if (auto* label = form.findChild<QLabel*>(name))
        return label->text();
    if (auto* group = form.findChild<QGroupBox*>(name))
        return group->title();
    return "<missing " + QString(name) + ">";
}

}  // namespace

// Builds two forms, one with the fixture's defaults and one with user language 0x0411, and checks
// every row of kCaptions against each. Then it checks the captions that both languages share, the
// headings of the details grid, and the face the second form uses.
TEST_F(MainFormTest, CaptionsFollowTheLanguage)
{
    const auto english = MakeForm();
    const auto japanese = MakeForm({}, 0x0411);
    for (const CaptionCase& row : kCaptions) {
        EXPECT_EQ(CaptionOf(*english, row.name), Screen(row.english)) << row.name;
        EXPECT_EQ(CaptionOf(*japanese, row.name), Screen(row.japanese)) << row.name;
    }
    // The captions checked here are the same in both languages.
    for (auto* form : {english.get(), japanese.get()}) {
        // The N items derive their text from the digits of their name: "N211" gives "2/1" and
        // "N151" gives "5/1". The two keypad dummies give "Zoom Up" and "Zoom Down".
        for (const char* name : {"N211", "N111", "N121", "N151", "ZoomUpDumm", "ZoomDownDumm"})
            EXPECT_EQ(form->MenuItem(name)->text(),
                      QString(name).startsWith("N")
                          ? QString("%1/%2").arg(name[1]).arg(name[2])
                          : QString(name) == "ZoomUpDumm" ? "Zoom Up" : "Zoom Down");
        EXPECT_EQ(form->RedLabel->text(), "R");
        EXPECT_EQ(form->windowTitle(), "MOXS Image Viewer32");
    }
    // These are the four column headings of the details grid, in column order, for each language.
    const QStringList englishHeadings{"File Name", "Locality", "B. No.", "Depth"};
    const QStringList japaneseHeadings{Screen("ファイル名"), Screen("現場"), Screen("孔番"),
                                       Screen("深度")};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(english->MoxMoreList->horizontalHeaderItem(column)->text(),
                  englishHeadings[column]);
        EXPECT_EQ(japanese->MoxMoreList->horizontalHeaderItem(column)->text(),
                  japaneseHeadings[column]);
    }
    // The Japanese form must list IPAGothic among its font families. The English form is not
    // checked here.
    EXPECT_TRUE(japanese->font().families().contains("IPAGothic"));
}

// One row per item: its expected shortcut, its enabled, checked and visible states, and its tag,
// all as the form first builds them.
struct MenuStateCase {
    const char* name;
    QKeySequence shortcut;
    bool enabled;
    bool checked;
    bool visible;
    int tag;  // -1: no tag
};

TEST_F(MainFormTest, MenuItemsStartInTheirStates)
{
    // This is an int, so "ctrl | Qt::Key_F" makes one combined key code that QKeySequence takes.
    const int ctrl = Qt::ControlModifier;
    // Tags are checked only where a row gives one. For example, momNone has 0, momGammaOnly 1,
    // momAdj1 2 and momAdj6 7. Of the monitor settings, only the first and last adjustment items
    // are listed.
    const MenuStateCase cases[] = {
        {"mfOpenMox", {}, true, false, true, -1},
        {"mfOpenData", {}, false, false, true, -1},
        {"mfProperty", {}, false, false, true, -1},
        {"mfSaveXY", {}, false, false, true, -1},
        {"mfCutBMP", {}, false, false, true, -1},
        {"Exit1", QKeySequence(int(Qt::AltModifier) | Qt::Key_F4), true, false, true, -1},
        {"mvPrevious", QKeySequence(Qt::Key_PageUp), false, false, true, -1},
        {"mvNext", QKeySequence(Qt::Key_PageDown), false, false, true, -1},
        {"mvTop", QKeySequence(ctrl | Qt::Key_PageUp), false, false, true, -1},
        {"mvBottom", QKeySequence(ctrl | Qt::Key_PageDown), false, false, true, -1},
        {"mvDepthSet", QKeySequence(ctrl | Qt::Key_F), false, false, true, -1},
        {"mvExpandMode", QKeySequence(ctrl | Qt::Key_E), true, true, true, -1},
        {"mvOuterMode", QKeySequence(ctrl | Qt::Key_U), true, false, true, -1},
        {"mvInnerMode", QKeySequence(ctrl | Qt::Key_I), true, false, false, -1},
        {"mvRotation", QKeySequence(ctrl | Qt::Key_R), false, false, true, -1},
        {"mvRotDir", {}, true, false, false, 0},
        {"mvrLeft", {}, true, true, true, -1},
        {"mvrRight", {}, true, false, true, -1},
        {"mvAutoRotation", QKeySequence(ctrl | Qt::Key_A), false, false, true, -1},
        {"mvAutoScroll", {}, false, false, true, -1},
        {"mvZoom", {}, true, false, true, 1},
        {"N211", {}, false, false, true, 0},
        {"N111", {}, true, true, true, 1},
        {"N121", {}, true, false, true, 2},
        {"N151", {}, true, false, true, 3},
        {"mvsFast", {}, true, false, true, 0},
        {"mvsNormal", {}, true, true, true, 1},
        {"mvsSlow", {}, true, false, true, 2},
        {"mvbBrightness", QKeySequence(ctrl | Qt::Key_B), true, false, true, -1},
        {"mvbDefault", {}, true, false, true, -1},
        {"mvbDarkness", QKeySequence(ctrl | Qt::Key_D), true, false, true, -1},
        {"mvUpdateFileList", {}, true, false, true, -1},
        {"ZoomUpDumm", QKeySequence(int(Qt::KeypadModifier) | Qt::Key_Plus), true, false, false, -1},
        {"ZoomDownDumm", QKeySequence(int(Qt::KeypadModifier) | Qt::Key_Minus), true, false, false,
         -1},
        {"moRecordOnly", {}, true, true, true, -1},
        {"moBoth", {}, true, false, true, -1},
        {"moAdjustOnly", {}, true, false, true, -1},
        {"moRecordAndElv", {}, true, false, true, -1},
        {"mobGray", {}, true, true, true, -1},
        {"mobWhite", {}, true, false, true, -1},
        {"mobBlack", {}, true, false, true, -1},
        {"moShowData", {}, true, true, true, -1},
        {"moShowWidth", {}, true, true, true, -1},
        {"moShowCuttingLine", {}, true, false, true, -1},
        {"moShowComment", {}, true, true, true, -1},
        {"modStrikeDip", {}, true, true, true, -1},
        {"modDirDip", {}, true, false, true, -1},
        {"modSKB", {}, true, false, true, -1},
        {"moScaleType", {}, true, true, true, 0},
        {"moPixelType", {}, true, false, true, 1},
        {"momGamma", {}, true, false, true, -1},
        {"momNone", {}, true, true, true, 0},
        {"momGammaOnly", {}, true, false, true, 1},
        {"momAdj1", {}, true, false, true, 2},
        {"momAdj6", {}, true, false, true, 7},
        {"mhContents", {}, true, false, true, -1},
        {"mhAbout", {}, true, false, true, -1},
        {"flppOpenImage", {}, true, false, true, -1},
        {"ippAddDirec", {}, false, false, true, -1},
        {"ippProperty", {}, true, false, true, -1},
    };
    const auto form = MakeForm();
    for (const MenuStateCase& row : cases) {
        // MenuItem throws for an unknown name, as a later test shows, so this assertion only
        // guards the rows after a lookup that does succeed.
        QAction* item = form->MenuItem(row.name);
        ASSERT_NE(item, nullptr) << row.name;
        // Checks that the lookup returned the item with exactly this name and not some near match.
        EXPECT_EQ(item->objectName(), row.name);
        EXPECT_EQ(item->shortcut(), row.shortcut) << row.name;
        // Qt reports a hidden item as disabled; its own state shows once it is made visible.
        if (row.visible) {
            EXPECT_EQ(item->isEnabled(), row.enabled) << row.name;
        }
        EXPECT_EQ(item->isChecked(), row.checked) << row.name;
        EXPECT_EQ(item->isVisible(), row.visible) << row.name;
        // A tag of -1 in a row means that row's tag is not compared.
        if (row.tag >= 0) {
            EXPECT_EQ(TMainForm::Tag(item), row.tag) << row.name;
        }
    }
}

// The menu bar must hold exactly these four menus in this order. The later part checks the radio
// grouping among the monitor items.
TEST_F(MainFormTest, MonitorSettingsAreOneRadioGroup)
{
    const auto form = MakeForm();
    QStringList bar;
    for (const QAction* item : form->menuBar()->actions())
        bar << item->objectName();
    EXPECT_EQ(bar.join(' '), "mFile mView mOption mHelp");
    // Checking one setting clears the others; the gamma item above the separator is no setting.
    form->MenuItem("momAdj3")->setChecked(true);
    EXPECT_FALSE(form->MenuItem("momNone")->isChecked());
    form->MenuItem("momGammaOnly")->setChecked(true);
    EXPECT_FALSE(form->MenuItem("momAdj3")->isChecked());
    // momGamma cannot be checked at all, so it stays outside the exclusive group of settings.
    EXPECT_FALSE(form->MenuItem("momGamma")->isCheckable());
}

// Three kinds of bad name: one that does not exist, the empty name, and a known name in the wrong
// case, which shows the lookup is case-sensitive. The error text must hold the name inside double
// quotes; for the empty name that is two quote marks together.
TEST_F(MainFormTest, UnknownMenuNamesFailAtOnceNamingTheItem)
{
    const auto form = MakeForm();
    for (const char* name : {"mvNoSuchItem", "", "mfopenmox"}) {
        try {
            form->MenuItem(name);
            ADD_FAILURE() << "no error for \"" << name << "\"";
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + name + "\""),
                      std::string::npos)
                << error.what();
        }
    }
    // SubMenu follows the same rule for menus that MenuItem follows for items.
    EXPECT_THROW(form->SubMenu("mNoSuchMenu"), std::logic_error);
    // A label's name is no menu item either.
    EXPECT_THROW(form->MenuItem("LocalityLabel"), std::logic_error);
}

// A keypad plus or minus sent to the form triggers its hidden item exactly once. The same key sent
// to an unrelated widget, or sent with Ctrl added, must leave the count at 1.
TEST_F(MainFormTest, KeypadKeysRunTheHiddenZoomItemsOnceAndOnlyInTheMainWindow)
{
    const auto form = MakeForm();
    QWidget elsewhere;
    // The pairs are each item's name and the keypad key that must trigger it.
    for (const auto& [name, key] : {std::pair{"ZoomUpDumm", Qt::Key_Plus}, std::pair{"ZoomDownDumm", Qt::Key_Minus}}) {
        QSignalSpy triggered(form->MenuItem(name), &QAction::triggered);
        QTest::keyClick(form.get(), key, Qt::KeypadModifier);
        EXPECT_EQ(triggered.count(), 1) << name;
        QTest::keyClick(&elsewhere, key, Qt::KeypadModifier);
        QTest::keyClick(form.get(), key, Qt::KeypadModifier | Qt::ControlModifier);
        EXPECT_EQ(triggered.count(), 1) << name;
    }
}

// Expected state of one tool button, and the name of the menu item it is tied to.
struct ToolButtonCase {
    const char* name;
    bool enabled;
    bool visible;
    bool checked;
    const char* item;  // the menu item it runs, or nullptr
};

// Every button must have a 27 by 26 size and a non-null icon, plus the states listed in its row.
// Only the outer-mode button is actually clicked.
TEST_F(MainFormTest, ToolButtonsRunTheirMenuItems)
{
    const ToolButtonCase cases[] = {
        {"spExitButton", true, true, false, "Exit1"},
        {"spLoadImageButton", true, true, false, "mfOpenMox"},
        {"spOpenDataButton", false, true, false, "mfOpenData"},
        {"ZoomUp", true, true, false, nullptr},
        {"ZoomDown", true, true, false, nullptr},
        {"ImageFlatButton", true, true, true, "mvExpandMode"},
        {"ImageOuterButton", true, true, false, "mvOuterMode"},
        {"ImageInnerButton", true, false, false, "mvInnerMode"},
        {"RotLeftButton", false, true, false, nullptr},
        {"RotRightButton", false, true, false, nullptr},
    };
    const auto form = MakeForm();
    for (const ToolButtonCase& row : cases) {
        auto* button = form->findChild<QToolButton*>(row.name);
        ASSERT_NE(button, nullptr) << row.name;
        // The size is fixed, so this holds even though the form is never shown.
        EXPECT_EQ(button->size(), QSize(27, 26)) << row.name;
        EXPECT_FALSE(button->icon().isNull()) << row.name;
        EXPECT_EQ(button->isEnabled(), row.enabled) << row.name;
        // The form is not shown, so isVisible would be false for every child. isHidden reports
        // only an explicit hide, which is the state the row describes.
        EXPECT_EQ(!button->isHidden(), row.visible) << row.name;
        EXPECT_EQ(button->isChecked(), row.checked) << row.name;
        // mfOpenMox would open a file dialog and Exit1 close the window: watched, not run.
        if (row.item != nullptr && row.enabled && QString(row.item) == "mvOuterMode") {
            QSignalSpy triggered(form->MenuItem(row.item), &QAction::triggered);
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(triggered.count(), 1) << row.name;
            EXPECT_TRUE(button->isChecked()) << row.name;
            EXPECT_TRUE(form->MenuItem(row.item)->isChecked()) << row.name;
            EXPECT_FALSE(form->MenuItem("mvExpandMode")->isChecked()) << row.name;
            // Back to the flat view, which the rows after this one expect.
            QTest::mouseClick(form->ImageFlatButton, Qt::LeftButton);
            EXPECT_FALSE(button->isChecked()) << row.name;
        }
    }
    // The three separator widgets in the tool bar are each 8 pixels wide.
    for (const char* separator : {"ToolButton4", "ToolButton7", "ToolButton11"})
        EXPECT_EQ(form->findChild<QWidget*>(separator)->width(), 8) << separator;
}

// Resizes the shown window and checks that only the view widens. The left column, which stays 170
// wide, and the other columns keep their widths.
TEST_F(MainFormTest, TheViewTakesTheRoomTheColumnsLeave)
{
    const auto form = MakeForm();
    ShowAndSettle(*form);
    // Left column, splitter bar, view, depth scroll bar: the view gets what the others leave.
    const auto viewWidthFor = [&](int windowWidth) {
        form->resize(windowWidth, 500);
        const int expected = form->centralWidget()->width() - form->Panel1->width() -
                             form->Splitter2->width() - form->DepthScrollPanel->width();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->ImageBox->width() == expected; }, 5000))
            << windowWidth;
        return form->ImageBox->width();
    };
    const int narrow = viewWidthFor(600);
    // Widening the window from 600 to 750 must add exactly those 150 pixels to the view.
    EXPECT_EQ(viewWidthFor(750), narrow + 150);
    EXPECT_EQ(form->Panel1->width(), 170);
    EXPECT_TRUE(form->MoxMoreList->isHidden());
    EXPECT_TRUE(form->DepthBox->isHidden());
    EXPECT_FALSE(form->DepthScroll->isEnabled());
    // Before an image opens the view shows its silver background.
    const QImage view = form->ImageBox->viewport()->grab().toImage();
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view.pixelColor(view.width() / 2, view.height() / 2), QColor(192, 192, 192));
    form->close();
}

// Emits the context-menu request of each list directly, instead of clicking. Each list must open
// the file pop-up, never the image pop-up.
TEST_F(MainFormTest, FileListAndDetailsGridShowTheFilePopupMenu)
{
    const auto form = MakeForm();
    form->show();
    // The two lists are cast to their common base so that one initializer list can hold both.
    for (QAbstractScrollArea* list : {static_cast<QAbstractScrollArea*>(form->FileList),
                                      static_cast<QAbstractScrollArea*>(form->MoxMoreList)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_FALSE(form->FileListPopup->isVisible());
        emit list->customContextMenuRequested(QPoint(5, 5));
        EXPECT_TRUE(form->FileListPopup->isVisible());
        EXPECT_FALSE(form->ImagePopup->isVisible());
        // Hiding the pop-up again lets the next pass start from the hidden state that its ASSERT
        // requires.
        form->FileListPopup->hide();
    }
    form->close();
}

// Converts filters of the form "description|patterns" and keeps only the description, with each
// ";" replaced by a space. For example, "MOXs Data File(*.MXK;*.MXE)|*.MXK;*.MXE" becomes "MOXs
// Data File(*.MXK *.MXE)".
TEST(MainFormFilters, DialogFiltersBecomeQtNameFilters)
{
    EXPECT_EQ(QtNameFilters("MOXs Image File(*.MOX)|*.MOX"), QStringList{"MOXs Image File(*.MOX)"});
    EXPECT_EQ(QtNameFilters("MOXs Data File(*.MXK;*.MXE)|*.MXK;*.MXE"),
              QStringList{"MOXs Data File(*.MXK *.MXE)"});
    EXPECT_EQ(QtNameFilters(kSavePictureFilter),
              (QStringList{QString::fromUtf8("JPEG イメージファイル (*.jpg *.jpeg)"),
                           QString::fromUtf8("ビットマップ (*.bmp)")}));
    // A trail byte 0x7C inside a double-byte character is no separator.
    EXPECT_EQ(QtNameFilters("\x83\x7C|*.A").size(), 1);
}

// An 8-bit depth yields a 256-entry palette whose first, second and last entries are fixed. Depths
// of 16 and 24 yield no palette.
TEST(MainFormPalette, EightBitDisplaysGetTheThreeThreeTwoPalette)
{
    const auto palette = LogicalPaletteFor(8);
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[0], 0x000000u);
    EXPECT_EQ(palette[1], 0x000055u);
    EXPECT_EQ(palette[255], 0xFCFCFFu);
    EXPECT_TRUE(LogicalPaletteFor(16).empty());
    EXPECT_TRUE(LogicalPaletteFor(24).empty());
}

namespace {

// This helper fails through ASSERT, which in gtest only returns from the helper. Each caller wraps
// it in ASSERT_NO_FATAL_FAILURE so that the test stops there too.
void WriteFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(contents), contents.size());
}

// Builds a minimal HTML page with a UTF-8 meta tag. Its title is what the help window must show as
// its window title, and its body is what the browser must show as text.
QByteArray HelpPage(const char* title, const char* body)
{
    return QByteArray("<html><head><meta charset=\"utf-8\"><title>") + title + "</title></head><body><p>" + body +
           "</p></body></html>";
}

// What the menu shows of a caption: its mnemonic marks gone, a doubled "&" one; a trailing
// "..." is left to the help's wording.
QString ShownCaption(const QString& text)
{
    // Drops each "&" and keeps the character after it. A doubled "&&" therefore keeps one "&", and
    // a lone "&" at the very end is kept. Example: "Record && &Elevation" gives "Record &
    // Elevation", and "Show d&iscontinuity..." gives "Show discontinuity" once the dots are cut.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    if (shown.endsWith("..."))
        shown.chop(3);
    return shown.simplified();
}

// Every item of the menu bar and the pop-up menus, submenus included, but the separators and
// the hidden keypad items, which only carry keys.
void CollectMenuItems(const QList<QAction*>& actions, std::vector<QAction*>& items)
{
    // Walks the actions depth-first, pushing each parent before the items of its submenu, and
    // skips separators and the two keypad dummies.
    for (QAction* action : actions) {
        if (action->isSeparator() || action->objectName() == "ZoomUpDumm" || action->objectName() == "ZoomDownDumm")
            continue;
        items.push_back(action);
        if (action->menu() != nullptr)
            CollectMenuItems(action->menu()->actions(), items);
    }
}

// Whether a font sets Latin letters in widths of their own: a monospaced Gothic gives "i" the
// width of "M".
bool Proportional(const QFont& font)
{
    // Needs both tests to pass: the font must not report a fixed pitch, and four "i" characters
    // must measure narrower than four "M" characters.
    const QFontMetrics metrics(font);
    return !QFontInfo(font).fixedPitch() && metrics.horizontalAdvance("iiii") < metrics.horizontalAdvance("MMMM");
}

}  // namespace

// Help > Contents shows the help of the window's language in the program's own help window,
// raises that one window when asked again, and closes it on Esc.
TEST_F(MainFormTest, HelpContentsShowsTheHelpOfTheLanguageInOneWindow)
{
    // Writes both help files into the program folder, each with its own title and body text,
    // before any form is made.
    const QDir folder(programFolder.path());
    ASSERT_NO_FATAL_FAILURE(WriteFile(folder.filePath("Sorbix32E.HLP"), HelpPage("English help", "Menus and keys")));
    ASSERT_NO_FATAL_FAILURE(
        WriteFile(folder.filePath("Sorbix32J.HLP"), HelpPage("日本語のヘルプ", "メニューとキー")));
    struct Case {
        std::vector<std::string> switches;
        std::uint16_t userLanguage;
        const char* title;
        const char* text;
    };
    // A /US or /JP switch outweighs the user language. For example, /US with 0x0411 must still
    // show the English help.
    const Case cases[] = {
        {{}, 0x0409, "English help", "Menus and keys"},
        {{}, 0x0411, "日本語のヘルプ", "メニューとキー"},
        {{"/US"}, 0x0411, "English help", "Menus and keys"},
        {{"/JP"}, 0x0409, "日本語のヘルプ", "メニューとキー"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.title + std::string(row.switches.empty() ? "" : " " + row.switches[0]));
        const auto form = MakeForm(row.switches, row.userLanguage);
        form->show();
        form->MenuItem("mhContents")->trigger();
        // The help window is a child of the form, so findChildren finds it. There must be exactly
        // one.
        const QList<platform::HelpWindow*> windows = form->findChildren<platform::HelpWindow*>();
        ASSERT_EQ(windows.size(), 1);
        // A QPointer turns null once the window is deleted, which is what the wait for Esc below
        // checks.
        const QPointer<platform::HelpWindow> help = windows[0];
        EXPECT_TRUE(help->isVisible());
        EXPECT_TRUE(help->isWindow());
        EXPECT_EQ(help->windowTitle(), QString::fromUtf8(row.title));
        EXPECT_TRUE(help->Browser()->toPlainText().contains(QString::fromUtf8(row.text)));

        // After a hide, a second Contents must show the same window again and must not create a
        // second one.
        help->hide();
        form->MenuItem("mhContents")->trigger();
        EXPECT_EQ(form->findChildren<platform::HelpWindow*>().size(), 1) << "a second window opened";
        EXPECT_TRUE(help->isVisible()) << "the open window was not shown again";

        // Waits until the help is the active window before sending Esc to its browser.
        help->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help->Browser(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return help.isNull(); }, 5000)) << "Esc did not close the help";
        // No message box may appear in any of the four cases.
        EXPECT_TRUE(messages.texts.empty());
    }
}

// The help files stand beside the program, and each names every item of its language's menus
// as the menu shows it, and every key the menus show, so that a renamed item or a new key
// cannot leave the help behind.
TEST_F(MainFormTest, HelpFilesBesideTheProgramNameEveryMenuItemAndKey)
{
    struct Case {
        const char* file;
        std::uint16_t userLanguage;
    };
    for (const Case row : {Case{"Sorbix32E.HLP", 0x0409}, Case{"Sorbix32J.HLP", 0x0411}}) {
        SCOPED_TRACE(row.file);
        // Reads the real help files that stand beside the test program, not files the fixture
        // writes.
        QFile file(QCoreApplication::applicationDirPath() + "/" + row.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no help file beside the program";
        QTextDocument help;
        help.setHtml(QString::fromUtf8(file.readAll()));
        EXPECT_FALSE(help.metaInformation(QTextDocument::DocumentTitle).isEmpty());
        // Simplifying the text turns the line breaks of the HTML into single spaces, so a caption
        // that wraps in the file still matches.
        const QString text = help.toPlainText().simplified();

        // The hidden items of the inside view too: the help tells where they show.
        const auto form = MakeForm({}, row.userLanguage);
        std::vector<QAction*> items;
        // Gathers the items of the menu bar and both pop-up menus, including items that start
        // hidden.
        CollectMenuItems(form->menuBar()->actions(), items);
        CollectMenuItems(form->FileListPopup->actions(), items);
        CollectMenuItems(form->ImagePopup->actions(), items);
        // More than 70 items must be found, so a walk that collects nothing cannot pass by
        // checking nothing.
        ASSERT_GT(items.size(), 70u);
        for (const QAction* item : items) {
            const QString caption = ShownCaption(item->text());
            EXPECT_TRUE(text.contains(caption)) << item->objectName().toStdString() << ": " << caption.toStdString();
            // Uses the shortcut as the platform spells it. Items without a shortcut give an empty
            // string and are skipped.
            const QString key = item->shortcut().toString(QKeySequence::NativeText);
            EXPECT_TRUE(key.isEmpty() || text.contains(key)) << item->objectName().toStdString() << ": " << key.toStdString();
        }
    }
}

// Under /JP the whole interface takes the forms' proportional Gothic: the application's font,
// the menus and tooltips that take it, and Qt's file dialogs. English keeps the system's face.
TEST_F(MainFormTest, InterfaceFaceIsProportionalInThisLocale)
{
    // Keeps the application font from before either form, so that each scope below can be compared
    // with it.
    const QFont system = QApplication::font();
    {
        // The English form lives only within this scope, and it must leave the application font
        // unchanged.
        const auto english = MakeForm({"/US"});
        EXPECT_EQ(QApplication::font(), system) << "English changed the face";
    }
    {
        const auto japanese = MakeForm({"/JP"});
        japanese->show();
        // Widgets made before the face was chosen take it once the change's events are handled;
        // the checks below tell which did not.
        static_cast<void>(QTest::qWaitFor([&] { return Proportional(japanese->SubMenu("mFile")->font()); }, 5000));
        // Collects every font that is not proportional, so that one failure names all of them
        // together.
        QStringList fixed;
        if (!Proportional(QApplication::font()))
            fixed << "application: " + QFontInfo(QApplication::font()).family();
        for (const char* menu : {"mFile", "mView", "mvZoom", "FileListPopup"})
            if (!Proportional(japanese->SubMenu(menu)->font()))
                fixed << QString(menu) + ": " + QFontInfo(japanese->SubMenu(menu)->font()).family();
        if (!Proportional(QToolTip::font()))
            fixed << "tooltip: " + QFontInfo(QToolTip::font()).family();
        bool dialogSeen = false;
        // Runs once the modal file dialog's event loop starts, while mfOpenMoxClick is still
        // blocked inside it. It checks that dialog's font and then rejects it so the call returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            dialogSeen = true;
            if (!Proportional(dialog->font()))
                fixed << "file dialog: " + QFontInfo(dialog->font()).family();
            dialog->reject();
        });
        japanese->mfOpenMoxClick();
        // If the timer found no modal file dialog, the dialog's face was never checked, so the
        // test fails here.
        EXPECT_TRUE(dialogSeen) << "no file dialog";
        EXPECT_TRUE(fixed.isEmpty()) << fixed.join(", ").toStdString();
        japanese->close();
    }
    // After the Japanese form is destroyed, the application font must be back to the one saved at
    // the start.
    EXPECT_EQ(QApplication::font(), system) << "the face stayed after the window";
}

// A Japanese locale makes fontconfig's default face the monospaced IPA Gothic; the interface
// stays proportional there as in English. Each locale is the process's own from its start, as
// a user's is: the check above runs in a copy of this test program.
TEST_F(MainFormTest, InterfaceFaceIsProportionalInJapaneseAndEnglishLocales)
{
    // Runs the test above in a child process for each locale, so the locale is in force from the
    // process's start.
    for (const char* locale : {"ja_JP.UTF-8", "C.UTF-8"}) {
        ExpectTestPassesInLocale("MainFormTest.InterfaceFaceIsProportionalInThisLocale", locale);
    }
}
