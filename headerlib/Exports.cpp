/*
 * Implements the three C exports of the header library. Each export checks its two pointers,
 * converts between the caller's record in the chosen layout and the codec's record, makes one
 * codec call, and turns any failure or thrown exception into 0 and success into 1.
 */
#include "headerlib/Exports.h"

#include <cstring>

#include "headerlib/HeaderLayouts.h"
#include "headerlib/MoxHeaderIO.h"

namespace {

using kaptio::TMoxHeaderIO;

// Fills the caller's buffer by layout code. An unknown code returns false, so the read export
// gives 0 even after a read that succeeded.
bool HandToCaller(const tagMoxImageHeader& record, void* caller, int layout)
{
    switch (layout) {
    case kMoxLayoutV1: return kaptio::ToLayout1(record, *static_cast<tagMoxImageHeaderV1*>(caller)) != 0;
    case kMoxLayoutFields: return kaptio::ToLayout2(record, *static_cast<tagMoxImageHeader*>(caller)) != 0;
    // The raw layout copies the codec's record byte for byte, so the caller's buffer must hold
    // sizeof(tagMoxImageHeader) bytes.
    case kMoxLayoutRaw: std::memcpy(caller, &record, sizeof record); return true;
    default: return false;
    }
}

// Layout 1 carries no ScanTagStep, Extra0 or FileSize64, so those fields keep the values
// DefaultMoxImageHeader gave the record.
bool TakeFromCaller(tagMoxImageHeader& record, const void* caller, int layout)
{
    switch (layout) {
    case kMoxLayoutV1:
        return kaptio::FromLayout1(record, *static_cast<const tagMoxImageHeaderV1*>(caller)) != 0;
    case kMoxLayoutFields:
        return kaptio::FromLayout2(record, *static_cast<const tagMoxImageHeader*>(caller)) != 0;
    case kMoxLayoutRaw: std::memcpy(&record, caller, sizeof record); return true;
    default: return false;
    }
}

enum class WriteMode { Write, Create };

// The write and create exports differ only in the codec call that mode selects.
int WriteHeaderExport(const char* path, const void* caller, int layout, WriteMode mode)
{
    if (path == nullptr || caller == nullptr)
        return 0;
    // Every exception is caught here, so none leaves through the C export.
    try {
        TMoxHeaderIO codec;
        tagMoxImageHeader record = DefaultMoxImageHeader();
        if (!TakeFromCaller(record, caller, layout))
            return 0;
        const bool written = mode == WriteMode::Write ? codec.WriteHeader(path, record)
                                                      : codec.CreateHeader(path, record);
        return written ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

int vnReadMoxImageHeader(const char* path, void* caller, int layout)
{
    if (path == nullptr || caller == nullptr)
        return 0;
    try {
        TMoxHeaderIO codec;
        tagMoxImageHeader record;
        if (!codec.ReadHeader(path, record))
            return 0;
        return HandToCaller(record, caller, layout) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int vnWriteMoxImageHeader(const char* path, void* caller, int layout)
{
    return WriteHeaderExport(path, caller, layout, WriteMode::Write);
}

int vnCreateMoxImageHeader(const char* path, void* caller, int layout)
{
    return WriteHeaderExport(path, caller, layout, WriteMode::Create);
}
