// The image named on the command line, opened at the end of the first show, optionally at a
// start depth ("/D" and a number).
#include "viewer/window/Main.h"

#include "platform/system/AsciiCase.h"
#include "platform/system/File.h"
#include "platform/system/Numbers.h"
#include "platform/system/PathClean.h"
#include "platform/system/PathLookup.h"
#include "platform/system/PathText.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DirectoryListBox.h"
#include "platform/ui/DriveComboBox.h"
#include "platform/ui/FileListBox.h"

#include <algorithm>

namespace {

std::string UpperExtension(const std::string& path)
{
    const auto separator = path.find_last_of("\\/:");
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return {};
    return platform::UpperAscii(path.substr(dot));
}

// The file a command-line path names: a Windows path ("X:\...") through the document path
// mapper, any other as a path of this system, whose 0x5C bytes belong to names (表, ソ).
std::string CommandLineFile(const std::string& path)
{
    const bool windows = path.size() >= 2 && path[1] == ':';
    return windows ? platform::MapDocumentPath(path) : platform::FindPathOnDisk(path);
}

bool IsRegularFileIgnoringCase(const std::string& path)
{
    return platform::IsRegularFile(CommandLineFile(path));
}

}  // namespace

bool IsDepthText(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    });
}

std::optional<double> CommandLineStartDepth(const std::vector<std::string>& arguments)
{
    bool armed = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (!armed) {
            armed = arguments[i] == "/D";
            continue;
        }
        if (IsDepthText(arguments[i]))
            return platform::ReadLeadingDouble(arguments[i].c_str());
    }
    return std::nullopt;
}

std::string JoinPathArguments(const std::vector<std::string>& arguments, std::size_t start)
{
    std::string path;
    for (std::size_t i = start; i < arguments.size(); ++i) {
        path += arguments[i];
        if (UpperExtension(path) == ".MOX")
            break;
        path += ' ';
    }
    return path;
}

std::optional<std::string> CommandLineImagePath(
    const std::vector<std::string>& arguments,
    const std::function<bool(const std::string&)>& exists)
{
    // Besides a Windows path ("C:\..."), any path of this system, absolute or relative, may
    // start at any argument; only an existing file ends the scan.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string path = JoinPathArguments(arguments, i);
        if (exists(path))
            return path;
    }
    return std::nullopt;
}

void TMainForm::OpenFromCommandLine()
{
    const auto startDepth = CommandLineStartDepth(startup_.Arguments);
    const auto named = CommandLineImagePath(startup_.Arguments, IsRegularFileIgnoringCase);
    if (!named)
        return;
    const std::string path = platform::CleanPath(CommandLineFile(*named));
    SelectFileInBrowser(path);
    if (ReadImageHeader(path) != 1)
        return;
    OpenImage(path);
    if (startDepth && IsStartDepthInImage(*startDepth, Files.ListHeader.RecStart, Files.ListHeader.RecEnd)) {
        Files.CurrentDepth = *startDepth;
        UpdateLayout();
        InvalidateView();
        platform::SetScreenCursor(platform::ScreenCursor::Default);
    }
}

void TMainForm::SelectFileInBrowser(const std::string& path)
{
    DriveCombo->SetDrive(path);
    DirectoryTree->SetDrive(DriveCombo->Drive());
    DirectoryTree->SetDirectory(platform::DirectoryOf(path));
    // The path was resolved on disk, so the list holds its name byte for byte; names in code page
    // 932 are no UTF-8, and decoded as such different names would read alike.
    const std::string name = platform::FileNameOf(path);
    for (int i = 0; i < FileList->Count(); ++i) {
        if (FileList->Item(i) == name) {
            FileList->SetItemIndex(i);
            ReadImageHeader(platform::JoinPath(FileList->Directory(), FileList->Item(i)));
        }
    }
}
