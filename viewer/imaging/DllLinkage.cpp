/*
 * Binds libraries at run time by file name. TDllLinkage counts Load calls on one module handle and
 * releases the handle on the last Free. TDllHeader::ReadHeader makes a temporary instance, loads
 * it, looks up the read function through GetProc, calls it and frees the library. The two dialog
 * functions go through CallCorvana instead, which keeps its module in a file-level variable only
 * for the span of one call and passes that handle on to the export.
 */
#include "viewer/imaging/DllLinkage.h"

#include <utility>

#include "headerlib/Exports.h"
#include "headerlib/MoxImageHeader.h"
#include "platform/system/Library.h"

namespace {

using AboutDialogExport = int (*)(const char* programPath, int language, void* programInstance,
                                  QWidget* parent, void* module);
using LogoDialogExport = int (*)(int displayMilliseconds, int language, const char* programPath,
                                 void* programInstance, QWidget* parent, void* module);

constexpr const char* kHeaderLibrary = "Kaptio.DLL";
constexpr const char* kAboutLibrary = "Corvana.DLL";

// Holds Corvana from the load to the free of one dialog call; null between calls.
void* corvanaModule = nullptr;

// Loads Corvana, calls `show` with its export and its module handle, frees it again.
template <typename Export, typename Show>
int CallCorvana(const char* exportName, Show show)
{
    // The library is loaded afresh for each dialog; a failed load returns 0 without any symbol
    // lookup.
    corvanaModule = platform::LoadLibrary(kAboutLibrary);
    if (corvanaModule == nullptr)
        return 0;
    int result = 0;
    // A missing export leaves the result at 0, but the module is still freed below.
    if (void* address = platform::FindSymbol(corvanaModule, exportName))
        result = show(reinterpret_cast<Export>(address), corvanaModule);
    // exchange sets the shared handle back to null before the free, so it is null again between
    // calls.
    platform::FreeLibrary(std::exchange(corvanaModule, nullptr));
    return result;
}

}  // namespace

TDllLinkage::TDllLinkage(std::string name) : Name(std::move(name)) {}

// Calls Free once per outstanding Load, so the last call releases the module.
TDllLinkage::~TDllLinkage()
{
    while (Count > 0)
        Free();
}

bool TDllLinkage::Load()
{
    // Only the first Load opens the module. An empty name fails without a load attempt, and Count
    // stays 0.
    if (Count == 0) {
        if (Name.empty())
            return false;
        Module = platform::LoadLibrary(Name);
        if (Module == nullptr)
            return false;
    }
    ++Count;
    return true;
}

bool TDllLinkage::Free()
{
    // Above one, only the count drops. For example, after three Loads, two Frees leave Count at 1
    // with the module open, and the third Free releases it.
    if (Count > 1) {
        --Count;
        return true;
    }
    platform::FreeLibrary(std::exchange(Module, nullptr));
    Count = 0;
    return true;
}

std::int32_t TDllLinkage::GetCount() const
{
    return Count;
}

bool TDllLinkage::GetProc(void*& address, const char* functionName)
{
    if (Module == nullptr)
        return false;
    // address is overwritten even when the lookup fails and yields null.
    address = platform::FindSymbol(Module, functionName);
    return address != nullptr;
}

TDllHeader::TDllHeader() : TDllLinkage(kHeaderLibrary) {}

TDllHeader::~TDllHeader() = default;

bool TDllHeader::ReadHeader(const char* path, tagMoxImageHeader* record)
{
    // A fresh instance per call, so the module is held only for this one read.
    TDllHeader library;
    if (!library.Load())
        return false;
    const bool read = library.CallReadHeader(path, record);
    library.Free();
    return read;
}

bool TDllHeader::CallReadHeader(const char* path, tagMoxImageHeader* record)
{
    void* address = nullptr;
    if (!GetProc(address, "vnReadMoxImageHeader"))
        return false;
    const auto readHeader = reinterpret_cast<MoxImageHeaderExport>(address);
    // Passes kMoxLayoutFields as the third argument; any nonzero return counts as a successful
    // read.
    return readHeader(path, record, kMoxLayoutFields) != 0;
}

int ShowAboutDialog(const char* programPath, int language, void* programInstance, QWidget* parent)
{
    // The lambda also receives the module handle and passes it as the export's last argument.
    return CallCorvana<AboutDialogExport>("vnShowMoxsAboutDialog", [&](AboutDialogExport show, void* module) {
        return show(programPath, language, programInstance, parent, module);
    });
}

int ShowLogoDialog(int milliseconds, int language, const char* programPath, void* programInstance,
                   QWidget* parent)
{
    return CallCorvana<LogoDialogExport>("vnShowCorvanaDialog", [&](LogoDialogExport show, void* module) {
        return show(milliseconds, language, programPath, programInstance, parent, module);
    });
}
