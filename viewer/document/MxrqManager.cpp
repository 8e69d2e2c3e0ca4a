/*
 * Registers the manager as the process-wide MxrqManager, reads the command-line switches and
 * resets the document state. The constructor makes itself the global manager, and the destructor
 * closes the document and unregisters only while it is still the registered one.
 * SetLanguageAndUnit closes the document before it changes the options. CloseDocument drops the
 * data manager and the global DataManager together and restores the width decimals and option code
 * to their starting values.
 */
#include "viewer/document/MxrqManager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/system/AsciiCase.h"
#include "viewer/document/Length.h"

TMxrqManager* MxrqManager = nullptr;
TDataManager* DataManager = nullptr;

namespace {

struct Switch {
    std::string_view text;
    enum { Language, Unit, WindowState } output;
    std::int32_t value;
};

// Switches are matched with ==, so case counts; "/MIN" and "/ICON" give the same window state.
constexpr std::array<Switch, 8> kSwitches{{
    {"/JP", Switch::Language, 17},
    {"/US", Switch::Language, 9},
    {"/METER", Switch::Unit, kUnitMetre},
    {"/FEET", Switch::Unit, kUnitFoot},
    {"/MAX", Switch::WindowState, kWindowStateMaximized},
    {"/MIN", Switch::WindowState, kWindowStateMinimized},
    {"/ICON", Switch::WindowState, kWindowStateMinimized},
    {"/NORMAL", Switch::WindowState, kWindowStateNormal},
}};

// A document or image named on the command line: a Windows path ("X:..."), an absolute or a
// relative POSIX path, with the extension .MXK, .MXE or .MOX.
bool IsFileArgument(std::string_view argument)
{
    // Only the extension is tested, in any case, so "a.mxe" passes; shorter text cannot end in a
    // four-character extension.
    if (argument.size() < 4)
        return false;
    return platform::EndsWithIgnoringAsciiCase(argument, ".MXK") ||
           platform::EndsWithIgnoringAsciiCase(argument, ".MXE") ||
           platform::EndsWithIgnoringAsciiCase(argument, ".MOX");
}

}  // namespace

TMxrqManager::TMxrqManager(TMainForm* owner) : OwnerForm(owner) { MxrqManager = this; }

TMxrqManager::~TMxrqManager()
{
    CloseDocument();
    // A later manager may have replaced the registration, and in that case it is left alone.
    if (MxrqManager == this)
        MxrqManager = nullptr;
}

void TMxrqManager::ParseCommandLine(const std::vector<std::string>& arguments,
                                    std::int32_t& language, std::int32_t& unit,
                                    std::int32_t& fileArgument, std::int32_t& windowState) const
{
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto match = std::find_if(kSwitches.begin(), kSwitches.end(),
                                        [&](const Switch& s) { return s.text == argument; });
        // Unknown arguments are skipped. With {"prog", "a.MXE", "/US", "b.mox"}, fileArgument ends
        // as 3 and language as 9.
        if (match == kSwitches.end()) {
            if (IsFileArgument(argument))
                fileArgument = static_cast<std::int32_t>(i);
            continue;
        }
        switch (match->output) {
        case Switch::Language: language = match->value; break;
        case Switch::Unit: unit = match->value; break;
        case Switch::WindowState: windowState = match->value; break;
        }
    }
}

bool TMxrqManager::SetLanguageAndUnit(std::int32_t language, std::int32_t unit)
{
    CloseDocument();
    // A value of zero keeps the current option.
    if (language != 0)
        Options.Language = language;
    if (unit != 0)
        Options.Unit = unit;
    // This runs even when unit is 0, so the stored unit always becomes current.
    SetLengthUnit(Options.Unit);
    return true;
}

bool TMxrqManager::CloseDocument()
{
    Data.reset();
    DataManager = nullptr;
    DocumentLoaded = false;
    DocWidthDecimals = 1;
    OptionCode.clear();
    return true;
}
