// The file browser of the left column: clicks show a file's header, a double click opens it,
// the details grid lists the headers of the folder; opening an image with its document.
#include "viewer/window/Main.h"

#include "platform/system/BusyCursor.h"
#include "platform/system/File.h"
#include "platform/system/Language.h"
#include "platform/system/Messages.h"
#include "platform/system/PathLookup.h"
#include "platform/system/PathText.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DirectoryListBox.h"
#include "platform/ui/DriveComboBox.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/QtStrings.h"
#include "viewer/document/MxeData.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/imaging/DllLinkage.h"
#include "viewer/imaging/MoxImageFile.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/model/FileGrid.h"
#include "viewer/window/model/HeaderInfo.h"
#include "viewer/window/model/Measurement.h"

#include <QAction>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

#include <stdexcept>

namespace {

// The option code of the document (.MXE) that opening the image will load, as the load takes it:
// empty when its header cannot be read; none without one (an older data file sets no option).
// Only the header section is read, so that a click on a file with a large document stays quick.
std::optional<std::string> DocumentCodeBeside(const std::string& imagePath)
{
    const std::optional<TImageDocument> document = DocumentBesideImage(imagePath);
    if (!document || document->OlderDataFile)
        return std::nullopt;
    TMxeData reader(nullptr);
    return reader.ReadHeader(document->Path) ? std::string(reader.DocCode) : std::string();
}

void ShowDriveNotReady(const std::string& drive)
{
    platform::Message message;
    message.text = platform::ScreenText::FromCp932("Drive ") + platform::ScreenText::FromPath(drive) +
                   platform::ScreenText::FromCp932(" is not ready.");
    message.defaultCaption = true;
    platform::ShowMessage(message);
}

// An image whose pixels are neither grey nor colour opens as a grey one does, without its
// picture; the user is told why the view stays empty.
void ShowPixelSizeNotDrawn(int bytesPerPixel, int languageId)
{
    const std::string size = std::to_string(bytesPerPixel);
    platform::Message message;
    message.text = platform::ScreenText::FromCp932(
        platform::IsJapanese(languageId)
            ? "\x82\xb1\x82\xcc\x89\xe6\x91\x9c\x82\xcd" "1\x89\xe6\x91" "f" + size +
                  "\x83o\x83" "C\x83g\x82\xc5\x8bL\x98^\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x82\xbd\x82\xdf"
                  "\x95\x5c\x8e\xa6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81" "B\x90[\x93x\x82\xc6\x83" "f"
                  "\x81[\x83^\x82\xcd\x89\xe6\x91\x9c\x82\xc8\x82\xb5\x82\xc5\x95\x5c\x8e\xa6\x82\xb5\x82\xdc"
                  "\x82\xb7\x81" "B"
            : "This image stores " + size +
                  " bytes a pixel, which the viewer cannot draw. Its depths and data are shown without the "
                  "picture.");
    message.defaultCaption = true;
    platform::ShowMessage(message);
}

}  // namespace

std::string TMainForm::EntryPath(int entry) const
{
    return platform::JoinPath(FileList->Directory(), FileList->Item(entry));
}

void TMainForm::FileListClick()
{
    if (MoxMoreList->isVisible()) {
        // The grid follows the list without reading the header a second time.
        const QSignalBlocker quiet(MoxMoreList);
        if (auto row = MatchingGridIndex(FileList->ItemIndex(), FileList->Count(), MoxMoreList->rowCount()))
            MoxMoreList->selectRow(*row);
    }
    if (FileList->ItemIndex() < 0)
        ClearInfoPanel();
    else
        ReadImageHeader(EntryPath(FileList->ItemIndex()));
}

void TMainForm::MoxMoreListSelectCell(int row)
{
    const auto entry = MatchingGridIndex(row, FileList->Count(), MoxMoreList->rowCount());
    FileList->SetItemIndex(entry.value_or(-1));
    if (!entry)
        ClearInfoPanel();
    else
        ReadImageHeader(EntryPath(*entry));
}

void TMainForm::FileListDblClick()
{
    const int entry = FileList->ItemIndex();
    if (entry < 0)
        return;
    StopAutoScroll();
    Measure.ClearPairs();
    ShowMeasureState();
    const std::string path = EntryPath(entry);
    if (path != Files.ImagePath)
        OpenImageFile(path);
}

void TMainForm::MoxMorePanelClick()
{
    if (MoxMorePanel->Caption() == ">") {
        MoxMoreList->show();
        FillMoreList();
        MoxMorePanel->SetCaption("<");
    } else {
        MoxMoreList->hide();
        MoxMorePanel->SetCaption(">");
    }
}

int TMainForm::ReadImageHeader(const std::string& path)
{
    if (!TDllHeader::ReadHeader(path.c_str(), &Files.ListHeader)) {
        ClearInfoPanel();
        return 0;
    }
    panelFile_ = TPanelFile{path, DocumentCodeBeside(path)};
    ShowHeaderInfo(Files.ListHeader);
    return 1;
}

void TMainForm::ShowHeaderInfo(const tagMoxImageHeader& header)
{
    if (&header == &Files.ImageHeader)
        panelFile_ = TPanelFile{Files.ImagePath, std::nullopt};
    ShowPanelHeader(HeaderInfoTexts(header), true);
}

void TMainForm::ClearInfoPanel()
{
    panelFile_.reset();
    ShowPanelHeader(THeaderInfoTexts{}, false);
}

void TMainForm::ShowPanelHeader(const THeaderInfoTexts& texts, bool enabled)
{
    const auto show = [](QLabel* label, const std::string& text, const std::string& hint = {}) {
        label->setText(platform::Cp932ToQString(text));
        label->setToolTip(platform::Cp932ToQString(hint));
        label->adjustSize();  // placed by hand, outside a layout: the label takes its text's width
    };
    show(Locality, texts.Locality, texts.LocalityHint);
    show(Boring, texts.Boring, texts.BoringHint);
    show(Date, texts.Date);
    show(Time, texts.Time);
    show(Depth, texts.Depth);
    show(Red, texts.Red);
    show(Green, texts.Green);
    show(Blue, texts.Blue);
    for (QLabel* label : {LocalityLabel, BoringLabel, DateLabel, TimeLabel, DepthLabel, RedLabel, GreenLabel,
                          BlueLabel})
        label->setEnabled(enabled);
    FitColumn();
}

void TMainForm::FillMoreList()
{
    const platform::BusyCursorScope busy;
    const QSignalBlocker quiet(MoxMoreList);
    MoxMoreList->clearContents();
    MoxMoreList->setRowCount(FileList->Count());
    tagMoxImageHeader header = DefaultMoxImageHeader();
    for (int entry = 0; entry < FileList->Count(); ++entry) {
        if (!TDllHeader::ReadHeader(EntryPath(entry).c_str(), &header))
            continue;
        const TMoreListRow row = MoreListRow(FileList->Item(entry), header);
        const QString cells[] = {platform::PathToQString(row.FileName), platform::Cp932ToQString(row.Locality),
                                 platform::Cp932ToQString(row.Boring), platform::Cp932ToQString(row.Depth)};
        for (int column = 0; column < 4; ++column)
            MoxMoreList->setItem(entry, column, new QTableWidgetItem(cells[column]));
    }
    if (auto row = MatchingGridIndex(FileList->ItemIndex(), FileList->Count(), MoxMoreList->rowCount()))
        MoxMoreList->selectRow(*row);
}

void TMainForm::FileListChanged()
{
    // A grid filled for another folder would name other files than the list it stands beside.
    if (MoxMoreList->isVisible())
        FillMoreList();
    else {
        const QSignalBlocker quiet(MoxMoreList);
        MoxMoreList->setRowCount(0);
    }
}

void TMainForm::DriveComboChange()
{
    try {
        DirectoryTree->SetDrive(DriveCombo->Drive());
    } catch (const std::exception&) {
        ShowDriveNotReady(DriveCombo->Drive());
        DriveCombo->SetDrive(DirectoryTree->Drive());
    }
    FileListChanged();
}

void TMainForm::flppUpdateClick()
{
    try {
        DirectoryTree->Update();
        FileList->Update();
    } catch (const std::exception&) {
        ShowDriveNotReady(DriveCombo->Drive());
    }
    FileListChanged();
}

void TMainForm::mfOpenDataClick()
{
    StopAutoScroll();
    const std::optional<TImageDocument> proposal = DocumentBesideImage(Files.ImagePath);
    const auto chosen =
        AskFile(this, OpenDataDialog, platform::DirectoryOf(Files.ImagePath), proposal ? proposal->Path : "");
    if (chosen && mxrqManager_ != nullptr) {
        mxrqManager_->LoadDocument(*chosen);
        Overlays.WidthDecimals = mxrqManager_->DocWidthDecimals;
    }
    OverlayDocumentChanged();
    // Another document may adjust the depths to wider labels.
    RefitDepthScale();
    InvalidateView();
}

void TMainForm::OpenImage(const std::string& path)
{
    StopAutoScroll();
    Measure.ImageOpened();
    ShowMeasureState();
    Files.Opening = true;
    Files.ImageOpen = true;
    for (const char* name : {"mfOpenData", "mfProperty", "mfCutBMP", "mvPrevious", "mvNext", "mvTop", "mvBottom",
                             "mvDepthSet", "mvAutoScroll"})
        MenuItem(name)->setEnabled(true);
    spOpenDataButton->setEnabled(true);

    Files.ImagePath = path;
    Files.ImageHeader = Files.ListHeader;
    CheckPixelMode();
    if (mxrqManager_ != nullptr) {
        mxrqManager_->SetImage(Files.ImagePath, Files.ImageHeader);
        // Finding the document and loading it list the image's folder once.
        const platform::LookupSession oneListingPerFolder;
        const std::optional<TImageDocument> document = DocumentBesideImage(path);
        if (document && !document->OlderDataFile) {
            mxrqManager_->LoadDocument(document->Path);
            Overlays.WidthDecimals = mxrqManager_->DocWidthDecimals;
            ApplyPixelOption();
        } else {
            // An older data file holds no decimals of its own: widths show one.
            Overlays.WidthDecimals = 1;
            if (document)
                mxrqManager_->LoadDocument(document->Path);
            else
                mxrqManager_->CloseDocument();
        }
        OverlayDocumentChanged();
    }
    CheckPixelLimits();
    UpdateTitle();
    Files.ImageOpenedOnce = true;
    Files.CurrentDepth = Files.ImageHeader.RecStart;
    Scrolling.ScrollChangeLocked = false;
    UpdateLayout();
    if (MoxMorePanel->Caption() == "<")
        MoxMorePanelClick();
    Files.Opening = false;
    ShowChoiceMarks();
    InvalidateView();
    platform::SetScreenCursor(platform::ScreenCursor::Default);
    if (!RMoxImageFile::HasKnownPixelSize(Files.ImageHeader))
        ShowPixelSizeNotDrawn(Files.ImageHeader.BytesPerPixel, Language.LanguageId);
}
