#pragma once
// The viewer window's single way into the document model: the options (language and unit of
// length), the command-line switches, the open image's header and path, and the loaded
// document's data manager.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "headerlib/MoxImageHeader.h"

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

    TMainForm* OwnerForm = nullptr;
    tagOptions Options;
    bool DocumentLoaded = false;
    std::string DocumentPath;
    std::string OpenImagePath;
    tagMoxImageHeader ImageHeaderCopy = DefaultMoxImageHeader();
    std::int32_t DocWidthDecimals = 1;
    std::string OptionCode;

private:
    // Held through shared_ptr so that this unit can release it without the full type; the
    // loader creates it.
    std::shared_ptr<TDataManager> Data;
};
