// The property dialog of the open image and of the file picked in the list.
#include "viewer/window/Main.h"

#include "viewer/window/PropDlg.h"

void TMainForm::PropertyClick()
{
    ShowImageProperty(this, Language.LanguageId, Files.ImageHeader);
}

void TMainForm::flppPropertyClick()
{
    ShowImageProperty(this, Language.LanguageId, Files.ListHeader);
}
