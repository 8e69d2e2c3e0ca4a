/*
 * Converts between the header library's record and the two layouts a caller may pass: layout 1,
 * tagMoxImageHeaderV1, and the fields layout, which uses the record's own type. One template
 * copies the fields both sides share by name; each function then handles the fields only one side
 * has. The To functions zero the caller's record first, while the From functions overwrite only
 * the fields they copy and leave the rest of the record as it was. Every conversion returns 1.
 */
#include "headerlib/HeaderLayouts.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "headerlib/values/HeaderValues.h"

namespace kaptio {
namespace {

// The fields both layouts hold with the same type, copied by name in either direction.
template <typename Target, typename Source>
void CopySharedFields(Target& target, const Source& source)
{
    target.Version = source.Version;
    // Each text copy passes the target's full size but at most the source's size minus one bytes,
    // so the source's last byte is never copied.
    CopyText(target.Date, sizeof target.Date, source.Date, sizeof source.Date - 1);
    CopyText(target.Time, sizeof target.Time, source.Time, sizeof source.Time - 1);
    CopyText(target.Locality, sizeof target.Locality, source.Locality, sizeof source.Locality - 1);
    CopyText(target.Boring, sizeof target.Boring, source.Boring, sizeof source.Boring - 1);
    CopyText(target.OpName, sizeof target.OpName, source.OpName, sizeof source.OpName - 1);
    target.Diameter = source.Diameter;
    target.RecStart = source.RecStart;
    target.RecEnd = source.RecEnd;
    target.ProbeDir = source.ProbeDir;
    target.ProbeInc = source.ProbeInc;
    target.Extra1 = source.Extra1;
    target.Extra2 = source.Extra2;
    target.MagDec = source.MagDec;
    target.MagInc = source.MagInc;
    target.Span = source.Span;
    target.ExpandMode = source.ExpandMode;
    target.EncPrec = source.EncPrec;
    target.ScanDir = source.ScanDir;
    target.DirCtrlMode = source.DirCtrlMode;
    target.OffsetR = source.OffsetR;
    target.OffsetG = source.OffsetG;
    target.OffsetB = source.OffsetB;
    target.Reserved = source.Reserved;
    target.EntryCount = source.EntryCount;
    // The entry table is copied as raw bytes, sizeof target.Entries of them, from the source's
    // array.
    std::memcpy(target.Entries, source.Entries, sizeof target.Entries);
    target.FileSize = source.FileSize;
    target.FileType = source.FileType;
    target.ScanPixelLine = source.ScanPixelLine;
    target.LineCount = source.LineCount;
    target.FirstTag = source.FirstTag;
    target.LastTag = source.LastTag;
    target.TagStep = source.TagStep;
    target.PixelLine = source.PixelLine;
    target.BytesPerPixel = source.BytesPerPixel;
    target.RgbOrder = source.RgbOrder;
}

// trunc toward zero; a value beyond 32 bits saturates and NaN gives 0.
std::int32_t TruncateToInt32(double value)
{
    // NaN fails every comparison, so it is caught first. Otherwise, for example, 3e9 saturates to
    // INT32_MAX and -2.7 truncates to -2.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

int ToLayout1(const tagMoxImageHeader& record, tagMoxImageHeaderV1& caller)
{
    // Zeroing first means padding and any bytes the copies skip reach the caller as 0 rather than
    // stale data.
    std::memset(&caller, 0, sizeof caller);
    CopySharedFields(caller, record);
    // Every int32 value is exact as a double, so this direction loses nothing; the way back goes
    // through TruncateToInt32.
    caller.Extra3 = static_cast<double>(record.Extra3);
    caller.Flag = record.Flag;
    return 1;
}

int FromLayout1(tagMoxImageHeader& record, const tagMoxImageHeaderV1& caller)
{
    CopySharedFields(record, caller);
    record.Extra3 = TruncateToInt32(caller.Extra3);
    // Any nonzero flag, such as 5, is stored as 1.
    record.Flag = caller.Flag != 0 ? 1 : 0;
    return 1;
}

int ToLayout2(const tagMoxImageHeader& record, tagMoxImageHeader& caller)
{
    // The same zeroing as in ToLayout1, then every field of the fields layout is copied unchanged.
    std::memset(&caller, 0, sizeof caller);
    CopySharedFields(caller, record);
    caller.Extra3 = record.Extra3;
    caller.Flag = record.Flag;
    caller.ScanTagStep = record.ScanTagStep;
    caller.Extra0 = record.Extra0;
    caller.FileSize64 = record.FileSize64;
    return 1;
}

int FromLayout2(tagMoxImageHeader& record, const tagMoxImageHeader& caller)
{
    // No value is narrowed in this direction, since both sides use the same type.
    CopySharedFields(record, caller);
    record.Extra3 = caller.Extra3;
    record.Flag = caller.Flag;
    record.ScanTagStep = caller.ScanTagStep;
    record.Extra0 = caller.Extra0;
    record.FileSize64 = caller.FileSize64;
    return 1;
}

}  // namespace kaptio
