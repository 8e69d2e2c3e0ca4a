#pragma once
// The image header records that cross between the program and the header library. Their byte
// layouts are fixed (little-endian, IEEE doubles at offsets divisible by 8), so both sides of
// the library boundary share this one definition. Plain C++ only: no Qt, no platform headers.

#include <cstddef>
#include <cstdint>
#include <cstring>

// The library's own record; also the caller's record of layout codes 2 and 3.
struct tagMoxImageHeader {
    double Version;          // 1.00 to 5.xx
    char Date[9];
    char Time[9];
    char Locality[129];      // up to 10 characters, up to 96 from a version 5 header
    char Boring[129];        // up to 8 characters, up to 32 from a version 5 header
    char OpName[11];
    double Diameter;         // millimetres
    double RecStart;         // metres
    double RecEnd;           // metres
    std::int32_t ProbeDir;   // whole degrees
    std::int32_t ProbeInc;   // whole degrees, signed
    std::int32_t Extra1;
    std::int32_t Extra2;
    std::int32_t Extra3;
    double MagDec;           // degrees
    double MagInc;           // degrees
    std::int32_t Span;       // encoder steps from one line to the next
    std::int32_t ExpandMode; // 0 360 degrees, 1 to 4 half views N, E, S, W
    double EncPrec;          // millimetres per encoder step
    std::int32_t ScanTagStep;
    std::int32_t ScanDir;    // 1 down, -1 up
    std::int32_t DirCtrlMode;
    std::int32_t OffsetR;
    std::int32_t OffsetG;
    std::int32_t OffsetB;
    std::int32_t Reserved;
    std::int32_t EntryCount; // 0 to 32
    char Entries[128];       // 32 texts of up to 3 characters and a NUL
    std::int32_t FileSize;   // -1 when the file has 2^31 bytes or more
    std::int32_t FileType;   // 0 .MOX, 1 .HDR
    std::uint8_t Flag;
    double Extra0;
    std::int32_t ScanPixelLine;
    std::int32_t LineCount;
    std::int32_t FirstTag;   // 0.01 mm
    std::int32_t LastTag;    // 0.01 mm
    std::int32_t TagStep;    // 0.01 mm
    std::int32_t PixelLine;
    std::int32_t BytesPerPixel;
    std::int32_t RgbOrder;   // 1 red-green-blue, 0 blue-green-red
    std::int64_t FileSize64;
};

// The older layout of the same values (layout code 1).
struct tagMoxImageHeaderV1 {
    double Version;
    char Date[9];
    char Time[9];
    char Locality[129];
    char Boring[129];
    char OpName[11];
    double Diameter;
    double RecStart;
    double RecEnd;
    std::int32_t ProbeDir;
    std::int32_t ProbeInc;
    std::int32_t Extra1;
    double MagDec;
    double MagInc;
    std::int32_t Span;
    std::int32_t ExpandMode;
    double EncPrec;
    std::int32_t ScanDir;
    std::int32_t DirCtrlMode;
    std::int32_t OffsetR;
    std::int32_t OffsetG;
    std::int32_t OffsetB;
    std::int32_t Extra2;
    double Extra3;
    std::int32_t Reserved;
    std::int32_t EntryCount;
    char Entries[128];
    std::int32_t FileSize;
    std::int32_t FileType;
    std::int32_t Flag;
    std::int32_t ScanPixelLine;
    std::int32_t LineCount;
    std::int32_t FirstTag;
    std::int32_t LastTag;
    std::int32_t TagStep;
    std::int32_t PixelLine;
    std::int32_t BytesPerPixel;
    std::int32_t RgbOrder;
};

// Layout codes, the third argument of every export of the header library.
constexpr int kMoxLayoutV1 = 1;      // tagMoxImageHeaderV1
constexpr int kMoxLayoutFields = 2;  // tagMoxImageHeader, converted field by field
constexpr int kMoxLayoutRaw = 3;     // tagMoxImageHeader, copied as 600 raw bytes

// A freshly made record: all zero (padding included) except the defaults below.
inline tagMoxImageHeader DefaultMoxImageHeader()
{
    tagMoxImageHeader record;
    std::memset(&record, 0, sizeof record);
    record.Diameter = 70.0;
    record.MagInc = -90.0;
    record.ScanDir = 1;
    record.RgbOrder = 1;
    return record;
}

static_assert(sizeof(double) == 8 && alignof(double) == 8 && alignof(std::int64_t) == 8);

static_assert(sizeof(tagMoxImageHeader) == 600);
static_assert(offsetof(tagMoxImageHeader, Version) == 0);
static_assert(offsetof(tagMoxImageHeader, Date) == 8);
static_assert(offsetof(tagMoxImageHeader, Time) == 17);
static_assert(offsetof(tagMoxImageHeader, Locality) == 26);
static_assert(offsetof(tagMoxImageHeader, Boring) == 155);
static_assert(offsetof(tagMoxImageHeader, OpName) == 284);
static_assert(offsetof(tagMoxImageHeader, Diameter) == 296);
static_assert(offsetof(tagMoxImageHeader, RecStart) == 304);
static_assert(offsetof(tagMoxImageHeader, RecEnd) == 312);
static_assert(offsetof(tagMoxImageHeader, ProbeDir) == 320);
static_assert(offsetof(tagMoxImageHeader, ProbeInc) == 324);
static_assert(offsetof(tagMoxImageHeader, Extra1) == 328);
static_assert(offsetof(tagMoxImageHeader, Extra2) == 332);
static_assert(offsetof(tagMoxImageHeader, Extra3) == 336);
static_assert(offsetof(tagMoxImageHeader, MagDec) == 344);
static_assert(offsetof(tagMoxImageHeader, MagInc) == 352);
static_assert(offsetof(tagMoxImageHeader, Span) == 360);
static_assert(offsetof(tagMoxImageHeader, ExpandMode) == 364);
static_assert(offsetof(tagMoxImageHeader, EncPrec) == 368);
static_assert(offsetof(tagMoxImageHeader, ScanTagStep) == 376);
static_assert(offsetof(tagMoxImageHeader, ScanDir) == 380);
static_assert(offsetof(tagMoxImageHeader, DirCtrlMode) == 384);
static_assert(offsetof(tagMoxImageHeader, OffsetR) == 388);
static_assert(offsetof(tagMoxImageHeader, OffsetG) == 392);
static_assert(offsetof(tagMoxImageHeader, OffsetB) == 396);
static_assert(offsetof(tagMoxImageHeader, Reserved) == 400);
static_assert(offsetof(tagMoxImageHeader, EntryCount) == 404);
static_assert(offsetof(tagMoxImageHeader, Entries) == 408);
static_assert(offsetof(tagMoxImageHeader, FileSize) == 536);
static_assert(offsetof(tagMoxImageHeader, FileType) == 540);
static_assert(offsetof(tagMoxImageHeader, Flag) == 544);
static_assert(offsetof(tagMoxImageHeader, Extra0) == 552);
static_assert(offsetof(tagMoxImageHeader, ScanPixelLine) == 560);
static_assert(offsetof(tagMoxImageHeader, LineCount) == 564);
static_assert(offsetof(tagMoxImageHeader, FirstTag) == 568);
static_assert(offsetof(tagMoxImageHeader, LastTag) == 572);
static_assert(offsetof(tagMoxImageHeader, TagStep) == 576);
static_assert(offsetof(tagMoxImageHeader, PixelLine) == 580);
static_assert(offsetof(tagMoxImageHeader, BytesPerPixel) == 584);
static_assert(offsetof(tagMoxImageHeader, RgbOrder) == 588);
static_assert(offsetof(tagMoxImageHeader, FileSize64) == 592);

static_assert(sizeof(tagMoxImageHeaderV1) == 584);
static_assert(offsetof(tagMoxImageHeaderV1, Version) == 0);
static_assert(offsetof(tagMoxImageHeaderV1, Date) == 8);
static_assert(offsetof(tagMoxImageHeaderV1, Time) == 17);
static_assert(offsetof(tagMoxImageHeaderV1, Locality) == 26);
static_assert(offsetof(tagMoxImageHeaderV1, Boring) == 155);
static_assert(offsetof(tagMoxImageHeaderV1, OpName) == 284);
static_assert(offsetof(tagMoxImageHeaderV1, Diameter) == 296);
static_assert(offsetof(tagMoxImageHeaderV1, RecStart) == 304);
static_assert(offsetof(tagMoxImageHeaderV1, RecEnd) == 312);
static_assert(offsetof(tagMoxImageHeaderV1, ProbeDir) == 320);
static_assert(offsetof(tagMoxImageHeaderV1, ProbeInc) == 324);
static_assert(offsetof(tagMoxImageHeaderV1, Extra1) == 328);
static_assert(offsetof(tagMoxImageHeaderV1, MagDec) == 336);
static_assert(offsetof(tagMoxImageHeaderV1, MagInc) == 344);
static_assert(offsetof(tagMoxImageHeaderV1, Span) == 352);
static_assert(offsetof(tagMoxImageHeaderV1, ExpandMode) == 356);
static_assert(offsetof(tagMoxImageHeaderV1, EncPrec) == 360);
static_assert(offsetof(tagMoxImageHeaderV1, ScanDir) == 368);
static_assert(offsetof(tagMoxImageHeaderV1, DirCtrlMode) == 372);
static_assert(offsetof(tagMoxImageHeaderV1, OffsetR) == 376);
static_assert(offsetof(tagMoxImageHeaderV1, OffsetG) == 380);
static_assert(offsetof(tagMoxImageHeaderV1, OffsetB) == 384);
static_assert(offsetof(tagMoxImageHeaderV1, Extra2) == 388);
static_assert(offsetof(tagMoxImageHeaderV1, Extra3) == 392);
static_assert(offsetof(tagMoxImageHeaderV1, Reserved) == 400);
static_assert(offsetof(tagMoxImageHeaderV1, EntryCount) == 404);
static_assert(offsetof(tagMoxImageHeaderV1, Entries) == 408);
static_assert(offsetof(tagMoxImageHeaderV1, FileSize) == 536);
static_assert(offsetof(tagMoxImageHeaderV1, FileType) == 540);
static_assert(offsetof(tagMoxImageHeaderV1, Flag) == 544);
static_assert(offsetof(tagMoxImageHeaderV1, ScanPixelLine) == 548);
static_assert(offsetof(tagMoxImageHeaderV1, LineCount) == 552);
static_assert(offsetof(tagMoxImageHeaderV1, FirstTag) == 556);
static_assert(offsetof(tagMoxImageHeaderV1, LastTag) == 560);
static_assert(offsetof(tagMoxImageHeaderV1, TagStep) == 564);
static_assert(offsetof(tagMoxImageHeaderV1, PixelLine) == 568);
static_assert(offsetof(tagMoxImageHeaderV1, BytesPerPixel) == 572);
static_assert(offsetof(tagMoxImageHeaderV1, RgbOrder) == 576);
