// Captions of the main window in English and in Japanese. The Japanese texts are code page 932
// bytes, as the system keeps its texts; they become screen text when assigned.
#include "viewer/window/Main.h"

#include "platform/system/Language.h"
#include "platform/ui/QtStrings.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace {

// One caption of the main window: the object name it is found by and its text in each language.
struct CaptionRow {
    // Matched against a menu action's name first, then a QLabel's or QGroupBox's object name; a
    // name that matches none of them is skipped without notice.
    const char* name;
    // In Qt, "&" marks the next letter as the shortcut key, and "&&" shows a single ampersand, as
    // in "Strike && Dip".
    const char* english;
    // Code page 932 bytes, converted by the same Cp932ToQString call as the English text.
    const char* japanese;
};

// Each row is applied on its own, so the order of the rows does not change the result.
const CaptionRow kCaptions[] = {
    {"mFile", "&File", "\xcc\xa7\xb2\xd9(&F)"},
    {"mfOpenMox", "&Open Mox file...", "\x89\xe6\x91\x9c\xcc\xa7\xb2\xd9\x82\xf0\x8aJ\x82\xad(&I)..."},
    {"mfOpenData", "&Open data file...", "\xc3\xde\xb0\xc0\xcc\xa7\xb2\xd9\x82\xf0\x8aJ\x82\xad(&O)..."},
    {"mfProperty", "&Property...", "\xcc\xdf\xdb\xca\xdf\xc3\xa8(&P)..."},
    {"mfSaveXY", "&Save point data...", "\x8d\xc0\x95W\xc3\xde\xb0\xc0\x82\xcc\x95\xdb\x91\xb6(&S)..."},
    {"mfCutBMP", "Save &Image...", "\x89\xe6\x91\x9c\x90\xd8\x82\xe8\x8fo\x82\xb5(&B)..."},
    {"Exit1", "E&xit", "\x8fI\x97\xb9(&X)"},
    {"mView", "&View", "\x95\\\x8e\xa6(&V)"},
    {"mvPrevious", "&Previous", "\x91O\x89\xe6\x96\xca(&P)"},
    {"mvNext", "&Next", "\x8e\x9f\x89\xe6\x96\xca(&N)"},
    {"mvTop", "&Top", "\x90\xe6\x93\xaa\x82\xd6(&T)"},
    {"mvBottom", "&Bottom", "\x8fI\x92[\x82\xd6(&B)"},
    {"mvDepthSet", "&Depth...", "\x90[\x93x\x8ew\x92\xe8(&D)..."},
    {"mvExpandMode", "&Project Image", "\x93W\x8aJ\x95\\\x8e\xa6(&E)"},
    {"mvOuterMode", "3D &Outside", "\x8aO\x95\xc7\x95\\\x8e\xa6(&O)"},
    {"mvInnerMode", "3D &Inside", "\x93\xe0\x95\xc7\x95\\\x8e\xa6(&I)"},
    {"mvRotation", "&Rotation", "\x89\xf1\x93](&R)"},
    {"mvRotDir", "Rotation dir(&C)...", "\x89\xf1\x93]\x95\xfb\x8c\xfc(&C)..."},
    {"mvrLeft", "&Left", "\x8d\xb6(&L)"},
    {"mvrRight", "&Right", "\x89" "E(&R)"},
    {"mvAutoRotation", "&Automatic rotation", "\x8e\xa9\x93\xae\x89\xf1\x93](&A)"},
    {"mvAutoScroll", "Automatic &Scroll", "\x8e\xa9\x93\xae\xbd\xb8\xdb\xb0\xd9(&S)"},
    {"mvZoom", "&Zoom...", "\xbd\xde\xb0\xd1(&Z)..."},
    {"mvSpeed", "&Speed...", "\xbd\xcb\xdf\xb0\xc4\xde(&S)..."},
    {"mvsFast", "&Fast", "\x91\xac\x82\xa2(&F)"},
    {"mvsNormal", "&Normal", "\x95\x81\x92\xca(&N)"},
    {"mvsSlow", "&Slow", "\x92x\x82\xa2(&S)"},
    {"mvBrightness", "&Bright...", "\x96\xbe\x82\xe9\x82\xb3(&B)..."},
    {"mvbBrightness", "&Brightness", "\x96\xbe\x82\xe9\x82\xad(&B)"},
    {"mvbDefault", "D&efault", "\x95W\x8f\x80(&E)"},
    {"mvbDarkness", "&Darkness", "\x88\xc3\x82\xad(&D)"},
    {"mvUpdateFileList", "&Update file list", "\xcc\xa7\xb2\xd9\xd8\xbd\xc4\x82\xcc\x8dX\x90V(&U)"},
    {"mOption", "&Option", "\x90\xdd\x92\xe8(&O)"},
    {"moRecordOnly", "&Record depth only", "\x8bL\x98^\x90[\x93x\x82\xcc\x82\xdd(&R)"},
    {"moBoth", "&Both depth", "\x8bL\x98^+\x95\xe2\x90\xb3(&B)"},
    {"moAdjustOnly", "&Adjust depth only", "\x95\xe2\x90\xb3\x90[\x93x\x82\xcc\x82\xdd(&A)"},
    {"moRecordAndElv", "Record && &Elevation", "\x8bL\x98^+\x8d\x82\x93x(&E)"},
    {"moBackGroundColor", "Back&ground color...", "\x94w\x8ci\x90" "F(&G)..."},
    {"mobGray", "&Gray", "\x8a" "D\x90" "F(&G)"},
    {"mobWhite", "&White", "\x94\x92(&W)"},
    {"mobBlack", "&Black", "\x8d\x95(&B)"},
    {"moShowData", "Show &data", "\xc3\xde\xb0\xc0\x82\xf0\x95\\\x8e\xa6(&D)"},
    {"moShowWidth", "Show &Width", "\x8aJ\x8c\xfb\x97\xca\x82\xf0\x95\\\x8e\xa6(&W)"},
    {"moShowCuttingLine", "Show c&uttingline", "\xb6\xaf\xc3\xa8\xdd\xb8\xde\xd7\xb2\xdd\x95\\\x8e\xa6(&U)"},
    {"moShowComment", "Show &comment", "\xba\xd2\xdd\xc4\x95\\\x8e\xa6(&C)"},
    {"moDiscontinuity", "Show d&iscontinuity...", "\x95s\x98" "A\x91\xb1\x96\xca\x82\xcc\x95\\\x8e\xa6(&I)..."},
    {"modStrikeDip", "&Strike && Dip", "\x91\x96\x8c\xfc\x8cX\x8e\xce(&S)"},
    {"modDirDip", "&DipDir/Dip)", "\x8cX\x8e\xce\x95\xfb\x88\xca/\x8cX\x8e\xce(&D)"},
    {"modSKB", "Strike && Dip(&Right)", "\x91\x96\x8c\xfc\x8cX\x8e\xce(\x89" "E\x97\x8e\x82\xbf)(&R)"},
    {"moDispType", "Display &Pixel", "\x95\\\x8e\xa6\xcb\xdf\xb8\xbe\xd9(&P)"},
    {"moScaleType", "0.5&mm/pixel", "0.5mm/pixel (&M)"},
    {"moPixelType", "&pixel/pixel", "pixel/pixel (&P)"},
    {"moMonitorSetting", "&Monitor setting", "\x83\x82\x83j\x83^\x81[\x90\xdd\x92\xe8(&M)"},
    {"momGamma", "&Gamma", "\x83\xc1\x95\xe2\x90\xb3(&G)"},
    {"momNone", "&None", "\x95\xe2\x90\xb3\x82\xc8\x82\xb5(&N)"},
    {"momGammaOnly", "&Gamma only", "\x83\xc1\x95\xe2\x90\xb3\x82\xcc\x82\xdd(&G)"},
    {"momAdj1", "set &1", "\x90\xdd\x92\xe8(&1)"},
    {"momAdj2", "set &2", "\x90\xdd\x92\xe8(&2)"},
    {"momAdj3", "set &3", "\x90\xdd\x92\xe8(&3)"},
    {"momAdj4", "set &4", "\x90\xdd\x92\xe8(&4)"},
    {"momAdj5", "set &5", "\x90\xdd\x92\xe8(&5)"},
    {"momAdj6", "set &6", "\x90\xdd\x92\xe8(&6)"},
    {"mHelp", "&Help", "\xcd\xd9\xcc\xdf(&H)"},
    {"mhContents", "&Contents", "\x96\xda\x8e\x9f(&C)"},
    {"mhAbout", "About MOXS Image Viewer32...", "MOXS Image Viewer32\x82\xc9\x82\xc2\x82\xa2\x82\xc4..."},
    {"flppOpenImage", "&Open image", "\x89\xe6\x91\x9c\x82\xf0\x8aJ\x82\xad(&O)"},
    {"flppUpdate", "&Update", "\x8dX\x90V(&U)"},
    {"flppProperty", "&Property", "\xcc\xdf\xdb\xca\xdf\xc3\xa8(&P)"},
    {"ippAddDirec", "&Record", "\x92\xc7\x89\xc1(&A)"},
    {"ippPrevious", "&Previous", "\x91O\x89\xe6\x96\xca(&P)"},
    {"ippNext", "&Next", "\x8e\x9f\x89\xe6\x96\xca(&N)"},
    {"ippTop", "&Top", "\x90\xe6\x93\xaa\x82\xd6(&T)"},
    {"ippBottom", "&Bottom", "\x8fI\x92[\x82\xd6(&B)"},
    {"ippDepthSet", "&Depth...", "\x90[\x93x\x8ew\x92\xe8(&D)..."},
    {"ippProperty", "&Property", "\xcc\xdf\xdb\xca\xdf\xc3\xa8(&P)"},
    {"LocalityLabel", "Loc.:", "\x8c\xbb\x8f\xea\x96\xbc:"},
    {"BoringLabel", "Bor.:", "\x8d" "E\x94\xd4:"},
    {"DateLabel", "Date", "\x8cv\x91\xaa\x94N\x8c\x8e\x93\xfa"},
    {"TimeLabel", "Time", "\x8aJ\x8en\x8e\x9e\x8a\xd4"},
    {"DepthLabel", "Depth", "\x90[\x93x"},
    {"InformationGroup", "Information", "\x8f\xee\x95\xf1"},
    {"Loc1Label", "Loc1:", "\x8d\xc0\x95W1:"},
    {"Loc2Label", "Loc2:", "\x8d\xc0\x95W2:"},
};

// One column heading of the details grid, in both languages.
struct HeadingRow {
    const char* english;
    const char* japanese;
};

// The headings go in the order of the four cells FillMoreList writes to each row: file name,
// locality, boring number, depth. Adding, removing or moving a column there needs the same change
// here.
const HeadingRow kMoxMoreHeadings[] = {
    {"File Name", "\x83t\x83@\x83" "C\x83\x8b\x96\xbc"},
    {"Locality", "\x8c\xbb\x8f\xea"},
    {"B. No.", "\x8d" "E\x94\xd4"},
    {"Depth", "\x90[\x93x"},
};

}  // namespace

// "画像情報取得失敗。", shown in both languages.
const char* const kHeaderReadFailedMessage = "\x89\xe6\x91\x9c\x8f\xee\x95\xf1\x8e\xe6\x93\xbe\x8e\xb8\x94s\x81" "B";

// The picture export dialog's filter, in Japanese in both languages.
const char* const kSavePictureFilter =
    "JPEG \x83" "C\x83\x81\x81[\x83W\x83t\x83@\x83" "C\x83\x8b (*.jpg,*.jpeg)|*.jpg;*.jpeg|\x83r\x83" "b\x83g\x83}\x83" "b\x83v (*.bmp)|*.bmp";

// Sets every caption in kCaptions, then the grid's column headings, in the language chosen by
// Language.LanguageId. It can be called again to switch languages, because every listed object
// gets its text set anew.
void TMainForm::SetCaptions()
{
    // The language is decided once, so all captions and headings come out in the same language.
    const bool japanese = platform::IsJapanese(Language.LanguageId);
    for (const CaptionRow& row : kCaptions) {
        // Both texts go through the code page 932 conversion, so the English and Japanese rows are
        // handled the same way.
        const QString text = platform::Cp932ToQString(japanese ? row.japanese : row.english);
        // The first match wins: if an action and a label share a name, only the action's text is
        // set.
        if (QAction* item = FindMenuItem(row.name)) {
            item->setText(text);
        } else if (auto* label = findChild<QLabel*>(row.name)) {
            label->setText(text);
        } else if (auto* group = findChild<QGroupBox*>(row.name)) {
            group->setTitle(text);
        }
    }
    // The list is rebuilt on each call, so the headings switch together with the captions.
    QStringList headings;
    for (const HeadingRow& row : kMoxMoreHeadings)
        headings << platform::Cp932ToQString(japanese ? row.japanese : row.english);
    // The labels fill the header from the first column onward.
    MoxMoreList->setHorizontalHeaderLabels(headings);
    // Captions in the other language take a different width, so the left column is fitted again
    // after the texts change.
    FitColumn();
}
