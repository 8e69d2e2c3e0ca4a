#pragma once
// The in-memory document of one borehole: its image list, the depth and direction adjustments,
// the annotation managers, the template and the header values. Loads a document file (.MXE) or
// imports an older data file (.MXK).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "viewer/document/AnnotationManagers.h"
#include "viewer/document/DepthAdjustManager.h"
#include "viewer/document/DirectionAdjustManager.h"
#include "viewer/document/DiscontinuityManager.h"
#include "viewer/document/ImageEntry.h"
#include "viewer/document/InformationManager.h"
#include "viewer/document/Language.h"
#include "viewer/document/MoxTemplate.h"

class TMxeData;

// The texts the document model shows; Japanese twins are code page 932 bytes.
namespace DocumentMessages {
inline constexpr const char* kFailedDocument = "Failed to load Document";
inline constexpr const char* kFailedMxk = "Failed to load MXK Document";
inline constexpr const char* kNoImage = "DORUZIZI Error #LD001: Out of range. No more MOX Image Files";
inline constexpr const char* kFailedTemplate = "Failed to load Template.";
inline constexpr const char* kFailedTemplateJ =
    "\xC3\xDD\xCC\xDF\xDA\xB0\xC4\x82\xCC\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x82\xC9\x8E\xB8\x94s\x82\xB5\x82\xDC\x82"
    "\xB5\x82\xBD";
inline constexpr const char* kOldCodes = "Is This MXK saved by Mxrq before version 2.6?";
inline constexpr const char* kOldCodesJ =
    "\x82\xB1\x82\xCCMXK\x83t\x83@\x83" "C\x83\x8B\x82\xCDMXRQ2.6\x88\xC8\x91O\x82\xC5\x95\xDB\x91\xB6\x82\xB3\x82\xEA"
    "\x82\xBD\x82\xE0\x82\xCC\x82\xC5\x82\xB7\x82\xA9?";
}  // namespace DocumentMessages

// Shows the text in a message box with an empty caption and the OK button.
void ShowMessageText(const char* text);

// The standard template file of the language ("StandrdJ.tpl" for 17, else "StandrdE.tpl") from
// `directory` (the current directory when empty, then the program's folder), else the built-in
// standard template. True when either served.
bool LoadStandardTemplate(std::int32_t language, const std::string& directory, TMoxTemplate& templ);

class TDataManager {
public:
    TDataManager();
    ~TDataManager();
    TDataManager(const TDataManager&) = delete;
    TDataManager& operator=(const TDataManager&) = delete;

    // Copies the entries; sets the depth range from the scan images when none is set yet.
    int SetImageEntries(int count, const tagImageEntry* entries);
    // Loads a .MXE document, or imports any other path as an older data file.
    void OpenDocument(const std::string& path);
    int GetImageEntry(int index, tagImageEntry& entry) const;
    int GetImageCount() const { return EntryCount; }
    std::int32_t GetVersion() const { return Version; }
    std::int32_t GetWidthDecimals() const { return WidthDecimals; }
    // Restarts the three iterations over every record.
    int SetDepthWindow(double top, double bottom);
    // The next index of the kind (1 discontinuities, 2 widths, 4 comments), 0 at the end.
    void GetNext(int kind, std::size_t& index);
    // Elevation at a record depth, from the hole's mouth down the direction records.
    double GetVerticalDepth(double recordDepth) const;
    // A comment was inserted at `position`: links and comment indexes behind it move up one.
    void RenumberCommentReferences(std::int32_t position);

    std::int32_t Version = 1;
    std::int32_t Measurement = 0;
    std::array<tagImageEntry, kMaxImageEntries> Entries{};
    int EntryCount = 0;
    double WindowTop = 0.0;
    double WindowBottom = 0.0;
    std::string TemplateDir;
    bool LinearOnly = false;
    double DocDiameter = 70.0;
    double DepthRangeStart = 99999.999;
    double DepthRangeEnd = -99999.999;
    std::int32_t DirCtrl = 0;
    std::int32_t WidthStep = 0;
    std::int32_t WidthDecimals = 0;
    std::int32_t CalcMethodOfWidth = 1;
    std::int32_t AzimuthOff = 1;
    std::string Code;
    std::unique_ptr<TDepthAdjustManager> DepthAdjust;
    std::unique_ptr<TDirectionAdjustManager> DirectionAdjust;
    std::unique_ptr<TDiscontinuityManager> Discontinuities;
    std::unique_ptr<TWidthManager> Widths;
    std::unique_ptr<TCommentManager> Comments;
    std::unique_ptr<TImageLinkManager> Links;
    std::unique_ptr<TInformationManager> Information;
    std::unique_ptr<TMoxTemplate> Template;
    TVnLanguage Language;

private:
    struct Iteration {
        std::size_t current = 0;
        std::size_t last = 0;
    };
    Iteration* IterationOf(int kind);
    const tagImageEntry* FirstScanImage() const;
    void ReadDirCtrl(const std::string& imagePath);
    void SetManagerRanges(bool withInformation);

    bool LoadMxe(const std::string& path);
    int TakeMxe(TMxeData& reader);
    void ClearDanglingWidthLinks();

    void OpenOlderDataFile(const std::string& path);
    bool ImportMxk(const std::string& path);
    std::int32_t ClassificationCodeLimit(const class RMoxDataOLD& data) const;
    void ImportWidths(const RMoxDataOLD& data, std::vector<std::int32_t>& linkedWidths);
    void ImportAttributes(const RMoxDataOLD& data, const std::vector<std::int32_t>& linkedWidths);

    std::array<Iteration, 3> Iterations{};
};
