#pragma once
// Reader of the document file (.MXE): a data region of sections between "@BEGIN_MOXS_DATA@" and
// "@END_MOXS_DATA@" and a template region between "@BEGIN_TEMPLATE@" and "@END_TEMPLATE@". Each
// section reader opens the file, finds its section, reads it and closes the file again.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "viewer/document/DepthAdjustManager.h"
#include "viewer/document/Helpers.h"
#include "viewer/document/ImageEntry.h"
#include "viewer/document/InformationManager.h"
#include "viewer/document/Language.h"
#include "viewer/document/LineFile.h"

class TMoxTemplate;
class TDiscontinuityManager;
class TStaticListSortDouble;

class TMxeData {
public:
    explicit TMxeData(const TVnLanguage* owner);
    virtual ~TMxeData();
    TMxeData(const TMxeData&) = delete;
    TMxeData& operator=(const TMxeData&) = delete;

    // Stores the path, sets the defaults and reads [Header].
    bool ReadHeader(std::string path);
    // Fills up to 128 entries from [ImageList]; the count stays untouched without the section.
    bool ReadImageList(int* count, tagImageEntry* entries);
    // The template region, through the template file reader.
    bool ReadTemplate(TMoxTemplate* templ);
    // [Boring], [Geometry] and [MoxAnalysis]; false when the file cannot be opened or a section
    // is missing.
    bool ReadInformation(tagBoringRecord* boring, tagGeometryRecord* geometry, tagAnalysisRecord* analysis);
    bool ReadBoring(int handle, tagBoringRecord* boring);
    bool ReadGeometry(int handle, tagGeometryRecord* geometry);
    bool ReadAnalysis(int handle, tagAnalysisRecord* analysis);

    // The optional sections: a missing section reads nothing and succeeds.
    bool ReadDepthAdjust(tagDepthPair& start, tagDepthPair& end, TStaticListSortDouble& pairs,
                         std::int32_t& linearOnly, std::int32_t& measurement);
    bool ReadDirAdjust(TStaticListSortDouble& records);
    // Rows go into the manager's row table, their value columns by its slot types.
    bool ReadDiscontinuity(TDiscontinuityManager& discontinuities);
    bool ReadWidth(TStaticListSortDouble& widths);
    bool ReadComment(TStaticListSortDouble& comments);
    bool ReadImageLink(TStaticListSortDouble& links);

    TVnLanguage DocLanguage;
    std::string DocPath;
    TVnDataLine LineFile;
    char DocFilename[512] = {};
    std::int32_t DocVersion = 0;
    SystemTime DocDate;
    SystemTime DocTime;
    char DocCode[512] = {};
    std::int32_t WidthDecimals = 0;
    std::int32_t WidthStep = 50;
    std::int32_t CalcMethodOfWidth = 1;
    std::int32_t CalcMethodOfHeight = 1;
    std::int32_t AzimuthOff = 1;
    std::int32_t Cals = 0;

private:
    enum class Missing { Fails, Succeeds };
    // Opens the document, finds `head` in the data region and hands every body line (comment
    // and empty lines skipped) to `readLine`, up to the line "End".
    using LineReader = std::function<void(TVnDataLine&)>;
    bool ReadSection(const std::string& head, Missing missing, const LineReader& readLine);
    void ReadBody(const LineReader& readLine);
    // Positions the open line file after the head line, as a search from the file's first line
    // would; false when the data region holds no such head.
    bool FindSection(const std::string& head);
    // Where the heads and the template region lie, taken in one pass over the file's bytes and
    // kept while the file stays as it was.
    struct SectionIndex;
    bool IndexFile();
    // Offset of the template region's begin line: -1 without the region, -2 without an index.
    std::int64_t TemplateRegionStart();

    std::unique_ptr<SectionIndex> Index;
};

// Expands the first path macro of a document's file reference ("%MXEDIR%", "%CDROM%",
// "%REMOVABLE%"); a reference without a macro that names no root is taken relative to the
// document's folder. The result is a POSIX path, resolved without regard to letter case, split
// into its directory (ending in '/') and its file name.
void ExpandPath(std::string documentPath, std::string reference, std::string& directory, std::string& name);
// The directory, a '/' unless it already ends in one, and the file name.
std::string JoinFilePath(std::string directory, std::string name);

// "?N35 41 20" -> 35, 41, 20 ("S" negates); "?E139 46 10" -> 139, 46, 10 ("W" negates).
void ParseLatitude(std::string_view text, std::int32_t& degrees, std::int32_t& minutes, std::int32_t& seconds);
void ParseLongitude(std::string_view text, std::int32_t& degrees, std::int32_t& minutes, std::int32_t& seconds);
