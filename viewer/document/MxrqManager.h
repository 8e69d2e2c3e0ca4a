#pragma once
// The viewer window's single way into the document model: the options (language and unit of
// length), the command-line switches, the open image's header and path, and the loaded
// document's data manager.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "headerlib/MoxImageHeader.h"
#include "viewer/document/DepthAdjustManager.h"
#include "viewer/document/ImageEntry.h"
#include "viewer/document/Orientation.h"
#include "viewer/document/OverlayRecords.h"

class TMainForm;
class TDataManager;
class TMxrqManager;

// The front end and the data manager of the loaded document (null when none); only the front
// end writes DataManager.
extern TMxrqManager* MxrqManager;
extern TDataManager* DataManager;

// Window states named on the command line.
constexpr int kWindowStateNormal = 0;
constexpr int kWindowStateMinimized = 1;
constexpr int kWindowStateMaximized = 2;

struct tagOptions {
    std::int32_t Language = 9;  // 17 Japanese, anything else English
    std::int32_t Unit = 1;      // unit-of-length code
};

class TMxrqManager {
public:
    // Registers itself as MxrqManager.
    explicit TMxrqManager(TMainForm* owner);
    virtual ~TMxrqManager();
    TMxrqManager(const TMxrqManager&) = delete;
    TMxrqManager& operator=(const TMxrqManager&) = delete;

    // Reads the switches of `arguments` (arguments[0] is the program): "/JP", "/US", "/METER",
    // "/FEET", "/MAX", "/MIN", "/ICON", "/NORMAL" (exact case); an argument naming a .MXK,
    // .MXE or .MOX file (any case) sets the file-argument index. An output is written only by
    // an argument that sets it; later arguments win.
    void ParseCommandLine(const std::vector<std::string>& arguments, std::int32_t& language,
                          std::int32_t& unit, std::int32_t& fileArgument,
                          std::int32_t& windowState) const;
    // Closes the document; non-zero values replace the options; the unit becomes current.
    bool SetLanguageAndUnit(std::int32_t language, std::int32_t unit);
    std::int32_t GetLanguage() const { return Options.Language; }
    std::int32_t GetUnit() const { return Options.Unit; }
    bool CloseDocument();

    // Depth conversion directions of ConvertDepth.
    static constexpr int kRecordToAdjusted = 1;
    static constexpr int kAdjustedToRecord = 2;

    // The image the view opened: its path and header, which LoadDocument makes the document's
    // first image entry.
    void SetImage(const std::string& path, const tagMoxImageHeader& header);
    const std::string& OpenImagePath() const { return openImagePath_; }
    const tagMoxImageHeader& ImageHeaderCopy() const { return imageHeader_; }

    // Loads the document of the open image (SetImage): a .MXE document or
    // a .MXK older data file. The document counts as loaded afterwards, also after a failure.
    bool LoadDocument(const std::string& path);
    // Restarts the iterations over every discontinuity, width and comment.
    void SetDepthWindow(double top, double bottom);
    // The next record as a copy; false with index 0 at the end.
    bool GetNextDiscontinuity(std::size_t& index, tagImageDiscontinuity& record);
    bool GetNextWidth(std::size_t& index, tagImageWidth& record);
    bool GetNextComment(std::size_t& index, tagImageComment& record);
    // Comment `index` (1-based); false outside 1..count.
    bool GetComment(std::size_t index, tagImageComment& record) const;
    // Fills the adjusted depth from the record depth, or the other way for kAdjustedToRecord.
    bool ConvertDepth(int direction, tagDepthPair& pair) const;
    std::string FormatOrientation(int targetNotation, OrientationPair orientation, int sourceNotation,
                                  bool separator) const;
    double GetVerticalDepth(double recordDepth) const;
    // True when the first direction record points straight up.
    bool IsUpwardHole() const;
    // With an entry: copies entry `index` (1-based) and returns 1, 0 outside the list; without:
    // the number of entries.
    int GetImageEntry(int index, tagImageEntry* entry) const;
    // 0-based position of the first link to the target, or -1.
    int FindLink(int targetKind, int targetIndex) const;
    // The file of link `linkNumber` (1-based), whole; its image entry number, or -1 when the link
    // or its entry does not exist.
    virtual int GetLinkFileName(int linkNumber, std::string& fileName) const;
    // Opens the window of the link at `position` (0-based) through the installed link window
    // factory; 1 when a window was opened.
    int OpenLink(int position);
    // The loaded document's data manager for read-only walks (null when none).
    const TDataManager* LoadedData() const { return Data.get(); }

    TMainForm* OwnerForm = nullptr;
    tagOptions Options;
    bool DocumentLoaded = false;
    std::string DocumentPath;
    std::int32_t DocWidthDecimals = 1;
    std::string OptionCode;

private:
    std::string openImagePath_;
    tagMoxImageHeader imageHeader_ = DefaultMoxImageHeader();
    // Held through shared_ptr so that this unit can release it without the full type; the
    // loader creates it.
    std::shared_ptr<TDataManager> Data;
};

// The document that belongs to an image.
struct TImageDocument {
    std::string Path;            // as found on disk
    bool OlderDataFile = false;  // the .MXK
};

// The .MXE beside the image, else the .MXK, each found as the path lookup finds names (the image
// may stand on disk in UTF-8 while its document kept code page 932, or the other way); none when
// neither is a regular file. Both share one listing of the folder, and so does a load in the same
// lookup session.
std::optional<TImageDocument> DocumentBesideImage(std::string_view imagePath);
