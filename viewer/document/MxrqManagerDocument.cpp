// The front end's document operations: loading, record iteration, depths, orientations and links.

#include "viewer/document/MxrqManager.h"

#include "platform/system/BusyCursor.h"
#include "platform/system/File.h"
#include "platform/system/Messages.h"
#include "platform/system/PathLookup.h"
#include "platform/system/PathText.h"
#include "viewer/document/DataManager.h"
#include "viewer/document/LinkWindowFactory.h"
#include "viewer/document/MxeData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// This is the factory that OpenLink uses. It stays null until InstallLinkWindowFactory sets one,
// and until then OpenLink opens nothing.
TLinkWindowFactory* installedFactory = nullptr;

double ClampToInt(double value)
{
    // NaN becomes 0 and other values are held within the 32-bit range, so the later cast is
    // defined; for example, 3e9 gives 2147483647.
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, double(std::numeric_limits<std::int32_t>::min()),
                      double(std::numeric_limits<std::int32_t>::max()));
}

// Header version x 100, moved away from zero by a relative 1e-12 before the truncation.
std::int32_t VersionX100(double version)
{
    const double product = version * 100.0;
    // The nudge lifts a product that lands just under a whole number, such as 400.99999999999994,
    // above it, so truncation yields 401 rather than 400. Negative products move further below
    // zero.
    return static_cast<std::int32_t>(ClampToInt(product + product * 1e-12));
}

// The entry of the open image: its folder without the last '/' (unless that is the root) and
// its file name. The path is one of this system, so a 0x5C byte belongs to a name.
tagImageEntry OpenImageEntry(const std::string& imagePath, const tagMoxImageHeader& header)
{
    tagImageEntry entry{};
    entry.EntryKind = kEntryScanImage;
    entry.VersionX100 = VersionX100(header.Version);
    entry.Directory = platform::DirectoryOf(imagePath);
    entry.FileName = platform::FileNameOf(imagePath);
    entry.StartDepth = header.RecStart;
    entry.EndDepth = header.RecEnd;
    return entry;
}

tagImageComment MxwComment(const tagImageEntry& entry)
{
    tagImageComment comment;
    comment.RecDepth1 = entry.StartDepth;
    comment.RecDepth2 = entry.EndDepth;
    comment.Angle1 = -90.0;
    comment.Angle2 = 90.0;
    CopyTextBounded(comment.CommentText, tagImageComment::kTextLength,
                    std::string("MXW:") + platform::FileNameToCp932(entry.FileName));
    return comment;
}

}  // namespace

TLinkWindowFactory* InstallLinkWindowFactory(TLinkWindowFactory* factory)
{
    // Returns the previous factory so that a caller can put it back.
    return std::exchange(installedFactory, factory);
}

TLinkWindowFactory* InstalledLinkWindowFactory()
{
    return installedFactory;
}

std::optional<TImageDocument> DocumentBesideImage(std::string_view imagePath)
{
    const platform::LookupSession oneListing;
    // The .MXE is tried first; the .MXK is used only when no regular .MXE file is found.
    for (const bool older : {false, true}) {
        std::string document = platform::FindPathOnDisk(platform::ChangeFileExt(imagePath, older ? ".MXK" : ".MXE"));
        if (platform::IsRegularFile(document))
            return TImageDocument{std::move(document), older};
    }
    return std::nullopt;
}

void TMxrqManager::SetImage(const std::string& path, const tagMoxImageHeader& header)
{
    openImagePath_ = path;
    imageHeader_ = header;
}

bool TMxrqManager::LoadDocument(const std::string& path)
{
    // Any earlier document is dropped first, so its data manager never lives beside the new one.
    CloseDocument();
    const platform::BusyCursorScope busy;
    Data = std::make_shared<TDataManager>();
    DataManager = Data.get();
    const tagImageEntry image = OpenImageEntry(openImagePath_, imageHeader_);
    // The open image's entry is set before OpenDocument reads the file.
    Data->SetImageEntries(1, &image);
    DocumentPath = path;
    Data->OpenDocument(path);
    try {
        // Image entries are 1-based. Each MXW entry gains a comment over its depth range and a
        // picture link from that comment to the entry.
        for (int i = 1; i <= Data->GetImageCount(); ++i) {
            tagImageEntry entry;
            Data->GetImageEntry(i, entry);
            if (entry.EntryKind != kEntryMxw)
                continue;
            const auto position = static_cast<std::int32_t>(Data->Comments->AddComment(MxwComment(entry)));
            // The new comment's position goes to RenumberCommentReferences before AddLink records
            // a link to that position.
            Data->RenumberCommentReferences(position);
            Data->Links->AddLink(kLinkPicture, kTargetComment, position, i);
        }
    } catch (const EListError&) {
        platform::Message message;
        message.text = platform::ScreenText::FromCp932(DocumentMessages::kFailedDocument);
        message.caption = platform::ScreenText::FromCp932("Error");
        platform::ShowMessage(message);
    }
    DocumentLoaded = true;
    // These values are read from the data manager even after a failure.
    DocWidthDecimals = Data->GetWidthDecimals();
    OptionCode = Data->Code;
    return true;
}

void TMxrqManager::SetDepthWindow(double top, double bottom)
{
    if (DocumentLoaded && Data)
        Data->SetDepthWindow(top, bottom);
}

bool TMxrqManager::GetNextDiscontinuity(std::size_t& index, tagImageDiscontinuity& record)
{
    // The index is cleared first because GetNext leaves it at 0 when no record is left. For
    // discontinuities, record is written only on success, through the local copy.
    index = 0;
    if (!Data)
        return false;
    tagImageDiscontinuity found;
    Data->GetNext(kRecordDiscontinuities, index);
    if (index == 0 || Data->Discontinuities->GetDiscontinuityRecord(index, found) == 0)
        return false;
    record = found;
    return true;
}

bool TMxrqManager::GetNextWidth(std::size_t& index, tagImageWidth& record)
{
    index = 0;
    if (!Data)
        return false;
    Data->GetNext(kRecordWidths, index);
    return index != 0 && Data->Widths->GetWidth(index, record) != 0;
}

bool TMxrqManager::GetNextComment(std::size_t& index, tagImageComment& record)
{
    index = 0;
    if (!Data)
        return false;
    Data->GetNext(kRecordComments, index);
    return index != 0 && GetComment(index, record);
}

bool TMxrqManager::GetComment(std::size_t index, tagImageComment& record) const
{
    return Data && Data->Comments->GetComment(index, record) != 0;
}

bool TMxrqManager::ConvertDepth(int direction, tagDepthPair& pair) const
{
    // Without a document, the record depth is copied to the adjusted depth whatever the direction.
    // Any direction other than kAdjustedToRecord converts record to adjusted.
    if (!Data)
        pair.AdjDepth = pair.RecDepth;
    else if (direction == kAdjustedToRecord)
        pair.RecDepth = Data->DepthAdjust->AdjustedToRecord(pair.AdjDepth);
    else
        pair.AdjDepth = Data->DepthAdjust->RecordToAdjusted(pair.RecDepth);
    return true;
}

std::string TMxrqManager::FormatOrientation(int targetNotation, OrientationPair orientation, int sourceNotation,
                                            bool separator) const
{
    // Snapping is used only for documents of version 400 or 401. Both values are clamped, NaN to
    // 0, before formatting.
    const bool snap = Data && (Data->GetVersion() == 400 || Data->GetVersion() == 401);
    const OrientationPair bounded{ClampToInt(orientation.First), ClampToInt(orientation.Second)};
    return OrientationToText(targetNotation, bounded, sourceNotation, separator, snap);
}

double TMxrqManager::GetVerticalDepth(double recordDepth) const
{
    return Data ? Data->GetVerticalDepth(recordDepth) : 0.0;
}

bool TMxrqManager::IsUpwardHole() const
{
    tagDirectionRecord first;
    // Uses the first direction record (1-based) and needs an inclination of exactly 90.
    return Data && Data->DirectionAdjust->GetRecord(1, first) != 0 && first.Inclination == 90.0;
}

int TMxrqManager::GetImageEntry(int index, tagImageEntry* entry) const
{
    if (!Data)
        return 0;
    return entry != nullptr ? Data->GetImageEntry(index, *entry) : Data->GetImageCount();
}

int TMxrqManager::FindLink(int targetKind, int targetIndex) const
{
    return Data ? Data->Links->FindLink(targetKind, targetIndex) : -1;
}

int TMxrqManager::GetLinkFileName(int linkNumber, std::string& fileName) const
{
    tagImageLink link;
    tagImageEntry entry;
    // Link numbers are 1-based. A link whose entry number names no image entry also gives -1.
    if (!Data || linkNumber < 1 || Data->Links->GetLink(static_cast<std::size_t>(linkNumber), link) == 0 ||
        Data->GetImageEntry(link.EntryNo, entry) == 0)
        return -1;
    fileName = JoinFilePath(entry.Directory, entry.FileName);
    return link.EntryNo;
}

int TMxrqManager::OpenLink(int position)
{
    // position is 0-based and link numbers are 1-based, so position 0 opens link 1. The entry is
    // looked up only to require that it exists.
    const int linkNumber = position + 1;
    tagImageLink link;
    tagImageEntry entry;
    if (!Data || linkNumber < 1 || Data->Links->GetLink(static_cast<std::size_t>(linkNumber), link) == 0 ||
        Data->GetImageEntry(link.EntryNo, entry) == 0 || installedFactory == nullptr)
        return 0;
    if (link.LinkType == kLinkPicture) {
        installedFactory->ShowPictureWindow(OwnerForm, linkNumber);
        return 1;
    }
    if (link.LinkType == kLinkMedia) {
        installedFactory->ShowMediaWindow(OwnerForm, linkNumber);
        return 1;
    }
    // Link types other than picture and media open nothing.
    return 0;
}
