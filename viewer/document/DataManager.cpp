/*
 * Holds an open document. It owns managers for depth and direction adjustment, discontinuities,
 * widths, comments, links, information and the template, plus an image entry table. OpenDocument
 * sends type-4 files through LoadMxe and TakeMxe, which fill the managers section by section in a
 * fixed order, and sends other files through OpenOlderDataFile. A depth range, derived from the
 * scan images when it is inverted, is pushed to each manager through SetManagerRanges.
 * SetDepthWindow and GetNext walk discontinuities, widths and comments with one cursor per kind.
 * GetVerticalDepth and RenumberCommentReferences work across the managers.
 */
#include "viewer/document/DataManager.h"

#include "platform/system/File.h"
#include "platform/system/Library.h"
#include "platform/system/Messages.h"
#include "platform/system/PathLookup.h"
#include "viewer/document/Helpers.h"
#include "viewer/document/MxeData.h"
#include "viewer/document/StandardTemplate.h"
#include "viewer/document/TemplateFile.h"
#include "headerlib/MoxImageHeader.h"
#include "viewer/imaging/DllLinkage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

void ShowError(const char* text)
{
    platform::Message message;
    message.text = platform::ScreenText::FromCp932(text);
    // Unlike ShowMessageText, this helper adds an "Error" caption.
    message.caption = platform::ScreenText::FromCp932("Error");
    platform::ShowMessage(message);
}

// The smallest start and greatest end depth of the scan images among the entries.
std::pair<double, double> ScanImageRange(const tagImageEntry* entries, int count, double noEnd)
{
    // If no entry is a scan image, start stays 999999 and end stays noEnd, so the range stays
    // inverted.
    double start = 999999.0;
    double end = noEnd;
    for (int i = 0; i < count; ++i) {
        if (entries[i].EntryKind != kEntryScanImage)
            continue;
        start = std::min(start, entries[i].StartDepth);
        end = std::max(end, entries[i].EndDepth);
    }
    return {start, end};
}

}  // namespace

void ShowMessageText(const char* text)
{
    platform::Message message;
    message.text = platform::ScreenText::FromCp932(text);
    platform::ShowMessage(message);
}

bool LoadStandardTemplate(std::int32_t language, const std::string& directory, TMoxTemplate& templ)
{
    const std::string name = language == kLanguageJapanese ? "StandrdJ.tpl" : "StandrdE.tpl";
    TVnLanguage fileLanguage;
    fileLanguage.SetLanguage(&language);
    TMoxTemplateFile reader(fileLanguage);
    // The document directory is joined to the name as given, so it must end with a separator. The
    // program directory gets one appended.
    for (const std::string& folder : {directory, platform::ProgramDirectory() + "/"}) {
        const std::string path = platform::FindPathOnDisk(folder + name);
        if (platform::IsRegularFile(path) && reader.ReadFile(path, templ) == 1)
            return true;
    }
    // If neither folder holds a readable template, the built-in one is used.
    return BuildStandardTemplate(templ, language) == 1;
}

TDataManager::TDataManager()
    : DepthAdjust(std::make_unique<TDepthAdjustManager>(this)),
      DirectionAdjust(std::make_unique<TDirectionAdjustManager>(this)),
      Discontinuities(std::make_unique<TDiscontinuityManager>(this)),
      Widths(std::make_unique<TWidthManager>(this)),
      Comments(std::make_unique<TCommentManager>(this)),
      Links(std::make_unique<TImageLinkManager>(this)),
      Information(std::make_unique<TInformationManager>(this)),
      Template(std::make_unique<TMoxTemplate>())
{
    Language.SetLanguage(nullptr);
}

TDataManager::~TDataManager() = default;

void TDataManager::SetManagerRanges(bool withInformation)
{
    // Information gets the range only when asked. SetImageEntries leaves it out and TakeMxe
    // includes it.
    DepthAdjust->SetRange(DepthRangeStart, DepthRangeEnd);
    DirectionAdjust->SetRange(DepthRangeStart, DepthRangeEnd);
    Discontinuities->SetRange(DepthRangeStart, DepthRangeEnd);
    Widths->SetRange(DepthRangeStart, DepthRangeEnd);
    Comments->SetRange(DepthRangeStart, DepthRangeEnd);
    if (withInformation)
        Information->SetRange(DepthRangeStart, DepthRangeEnd);
}

int TDataManager::SetImageEntries(int count, const tagImageEntry* entries)
{
    // A negative count stores no entries; entries must hold at least the clamped count of records.
    count = std::clamp(count, 0, kMaxImageEntries);
    std::copy(entries, entries + count, Entries.begin());
    EntryCount = count;
    // The range is derived from the scan images only while start lies beyond end, so a range set
    // earlier is kept.
    if (DepthRangeStart > DepthRangeEnd)
        std::tie(DepthRangeStart, DepthRangeEnd) = ScanImageRange(Entries.data(), EntryCount, -9999999.0);
    SetManagerRanges(false);
    return 1;
}

int TDataManager::GetImageEntry(int index, tagImageEntry& entry) const
{
    if (index < 1 || index > EntryCount)
        return 0;
    entry = Entries[static_cast<std::size_t>(index - 1)];
    return 1;
}

const tagImageEntry* TDataManager::FirstScanImage() const
{
    for (int i = 0; i < EntryCount; ++i) {
        if (Entries[static_cast<std::size_t>(i)].EntryKind == kEntryScanImage)
            return &Entries[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

void TDataManager::ReadDirCtrl(const std::string& imagePath)
{
    tagMoxImageHeader header = DefaultMoxImageHeader();
    // The header stays at its defaults when no file is there; the return of ReadHeader is not
    // checked.
    if (platform::IsRegularFile(imagePath))
        TDllHeader::ReadHeader(imagePath.c_str(), &header);
    DirCtrl = header.DirCtrlMode;
}

void TDataManager::OpenDocument(const std::string& path)
{
    // Every name the document gives is found with one listing of each folder.
    const platform::LookupSession oneListingPerFolder;
    // Version is set to 2 before loading; a failed load leaves it, together with any sections
    // already read.
    if (FileTypeFromExtension(path) == 4) {
        Version = 2;
        if (!LoadMxe(path)) {
            ShowError(DocumentMessages::kFailedDocument);
            return;
        }
        // Width links are mended before anything reads them, so each one is 0 or within 1..width
        // count.
        ClearDanglingWidthLinks();
        // Without a scan image, DirCtrl keeps its previous value.
        if (const tagImageEntry* image = FirstScanImage())
            ReadDirCtrl(JoinFilePath(image->Directory, image->FileName));
        return;
    }
    OpenOlderDataFile(path);
}

bool TDataManager::LoadMxe(const std::string& path)
{
    TMxeData reader(&Language);
    try {
        return reader.ReadHeader(path) && TakeMxe(reader) == 1;
    } catch (const EListError&) {
        // A list that overflows fails the load like an unreadable section.
        return false;
    }
}

int TDataManager::TakeMxe(TMxeData& reader)
{
    // Header fields are copied first, so they stay even when a later section fails and 0 is
    // returned.
    Version = reader.DocVersion;
    WidthDecimals = reader.WidthDecimals;
    WidthStep = reader.WidthStep;
    CalcMethodOfWidth = reader.CalcMethodOfWidth;
    AzimuthOff = reader.AzimuthOff;
    Code = reader.DocCode;
    if (!reader.ReadTemplate(Template.get()))
        return 0;
    if (!reader.ReadInformation(&Information->Boring, &Information->Geometry, &Information->Analysis))
        return 0;
    if (!reader.ReadImageList(&EntryCount, Entries.data()))
        return 0;
    tagDepthPair start;
    tagDepthPair end;
    // LinearOnly goes in and out through an int, and the result is written back only after a
    // successful read.
    std::int32_t linear = LinearOnly ? 1 : 0;
    if (!reader.ReadDepthAdjust(start, end, *DepthAdjust->Pairs, linear, Measurement))
        return 0;
    LinearOnly = linear != 0;
    if (!reader.ReadDirAdjust(*DirectionAdjust->Records))
        return 0;
    // Lookups walk the lists in key order, which a document need not keep.
    DepthAdjust->Pairs->Sort();
    DirectionAdjust->Records->Sort();
    // The template is handed over before the discontinuities are read.
    Discontinuities->SetTemplate(*Template);
    if (!reader.ReadDiscontinuity(*Discontinuities) || !reader.ReadWidth(*Widths->List) ||
        !reader.ReadComment(*Comments->List) || !reader.ReadImageLink(*Links->List))
        return 0;
    if (DepthRangeStart > DepthRangeEnd)
        std::tie(DepthRangeStart, DepthRangeEnd) = ScanImageRange(Entries.data(), EntryCount, -999999.0);
    DocDiameter = Information->Boring.Diameter;
    DepthAdjust->LinearOnly = LinearOnly ? 1 : 0;
    SetManagerRanges(true);
    const std::string templateName = Template->Title() + " " + Template->TitleSuffix();
    Information->SetTemplateText(templateName.c_str());
    return 1;
}

void TDataManager::ClearDanglingWidthLinks()
{
    // A WidthIndex of 0 up to the width count is kept. With 5 widths, a WidthIndex of 7 or -1
    // becomes 0.
    const auto widthCount = static_cast<std::int32_t>(Widths->GetCount());
    for (std::size_t i = 1; i <= Discontinuities->GetCount(); ++i) {
        // The record tells; the whole row is read only to mend it.
        tagImageDiscontinuity record;
        Discontinuities->GetDiscontinuityRecord(i, record);
        if (record.WidthIndex < 0 || record.WidthIndex > widthCount) {
            tagDiscontinuityRow row;
            Discontinuities->GetDiscontinuity(i, row);
            row.Record.WidthIndex = 0;
            Discontinuities->SetDiscontinuity(i, row);
        }
    }
}

TDataManager::Iteration* TDataManager::IterationOf(int kind)
{
    switch (kind) {
    case kRecordDiscontinuities: return &Iterations[0];
    case kRecordWidths: return &Iterations[1];
    case kRecordComments: return &Iterations[2];
    default: return nullptr;
    }
}

int TDataManager::SetDepthWindow(double top, double bottom)
{
    WindowTop = top;
    WindowBottom = bottom;
    // Each manager's GetRange sets the first index as the cursor and the last index as its end;
    // with the whole-list ranges, an empty list starts at 0.
    Discontinuities->GetRange(top, bottom, Iterations[0].current, Iterations[0].last);
    Widths->GetRange(top, bottom, Iterations[1].current, Iterations[1].last);
    Comments->GetRange(top, bottom, Iterations[2].current, Iterations[2].last);
    return 1;
}

void TDataManager::GetNext(int kind, std::size_t& index)
{
    Iteration* iteration = IterationOf(kind);
    if (iteration == nullptr)
        return;
    // The cursor is returned first and then advanced, with 0 meaning exhausted. For first 1 and
    // last 2, successive calls give 1, 2, 0, 0.
    index = iteration->current;
    if (iteration->current == 0)
        return;
    if (++iteration->current > iteration->last)
        iteration->current = 0;
}

double TDataManager::GetVerticalDepth(double depth) const
{
    const double height = Information->GetHeight();
    const std::size_t count = DirectionAdjust->GetCount();
    // With no direction records, the hole counts as straight down from the information height:
    // height 100 and depth 30 give 70.
    if (count == 0)
        return height - depth;
    double elevation = height;
    double previousDepth = 0.0;
    // -90 degrees means straight down, since its sine is -1. Records are taken as ascending in
    // depth, which the Sort in TakeMxe sets up.
    double previousInclination = -90.0;
    for (std::size_t i = 1; i <= count; ++i) {
        tagDirectionRecord record;
        DirectionAdjust->GetRecord(i, record);
        if (!(record.RecDepth < depth))
            break;
        // A segment uses the inclination of the record that opens it. While that record lies above
        // DepthRangeStart, the closing record's own inclination is used instead. With range start
        // 10 and a first record at 20 with -80 degrees, the span from 0 to 20 uses -80.
        const double inclination = previousDepth >= DepthRangeStart ? previousInclination : record.Inclination;
        elevation += std::sin(inclination * pi / 180.0) * (record.RecDepth - previousDepth);
        previousDepth = record.RecDepth;
        previousInclination = record.Inclination;
    }
    // The tail beyond the last shallower record uses that record's inclination. With height 100,
    // range start 0, one record at 10 with -90 and depth 20, the result is 100 - 10 - 10 = 80.
    return elevation + std::sin(previousInclination * pi / 180.0) * (depth - previousDepth);
}

void TDataManager::RenumberCommentReferences(std::int32_t position)
{
    // Links, discontinuities and widths all hold comment positions, so each of them must shift
    // after a comment is inserted.
    Links->RenumberTargets(position);
    Discontinuities->ShiftCommentIndexes(position);
    Widths->ShiftCommentIndexes(position);
}
