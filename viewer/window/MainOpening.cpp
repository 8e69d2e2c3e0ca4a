// Opening an image file: File > Open image file, the header read and the hook that opens.
#include "viewer/window/Main.h"

#include "platform/system/Messages.h"
#include "platform/system/PathText.h"
#include "platform/ui/DirectoryListBox.h"
#include "platform/ui/DriveComboBox.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/imaging/DllLinkage.h"

void TMainForm::mfOpenMoxClick()
{
    StopAutoScroll();
    if (const auto chosen = AskFile(this, OpenMoxDialog, platform::DirectoryOf(Files.ImagePath), Files.ImagePath)) {
        const std::string& file = *chosen;
        OpenImageFile(file);
        // The browser follows to the file's folder where it can list it. A folder it cannot (one
        // typed that does not exist) leaves it where it was, without a box of its own after the
        // open has told how it went.
        try {
            DirectoryTree->SetDirectory(platform::DirectoryOf(file));
            DriveCombo->SetDrive(file);
        } catch (const platform::DriveNotReady&) {
        }
    }
    InvalidateView();
}

void TMainForm::OpenImageFile(const std::string& path)
{
    StopAutoScroll();
    if (ReadImageHeader(path) == 1) {
        OpenImage(path);
        return;
    }
    platform::Message message;
    message.text = platform::ScreenText::FromCp932(kHeaderReadFailedMessage);
    message.defaultCaption = true;
    platform::ShowMessage(message);
}
