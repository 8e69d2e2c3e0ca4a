/*
 * Generates sample image files. Helpers derive each line's offset, depth, tag and empty flag from
 * the options. Pixel colours come from a procedural wall (value noise, bedding and sinusoidal
 * plane traces), with optional flat bands painted over it. SampleHeaderRecord fills the codec's
 * record from the same helpers, so RecStart and RecEnd agree with the lines written. BuildHeader
 * encodes the record and patches the fields the old-version builder cannot set. WriteSampleFile
 * writes the header, the whole lines and an optional partial line, in that order, through one
 * file; SeedSamples and BoreholeSample are the preset tables the command-line tool writes.
 */
#include "tools/MoxSample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "headerlib/values/HeaderValues.h"
#include "headerlib/HeaderWrite.h"
#include "platform/system/File.h"

namespace samplegen {
namespace {

// Stored in place of a tag on empty lines; written big-endian it becomes the bytes FF FF FF FF.
constexpr std::int32_t kEmptyTag = -1;
constexpr double kPi = 3.14159265358979323846;

std::int32_t VersionCodeOf(const MoxSampleOptions& options)
{
    return kaptio::VersionCode(options.version);
}

// Codes below 400 are versions 1.00 to 3.60, which BuildHeader encodes with the V1 builder and
// which get BGR pixels and 360-pixel lines whatever the options say.
bool IsOldVersion(const MoxSampleOptions& options)
{
    return VersionCodeOf(options) < 400;
}

// SampleLineTag divides the 0.01 mm offset by 10 for these two versions only.
bool TenthMillimetreTags(const MoxSampleOptions& options)
{
    const std::int32_t v = VersionCodeOf(options);
    return v == 100 || v == 200;
}

// Versions 1.00 and 2.00 know no scan direction; versions 1 to 3 store 360 BGR pixels.
int ScanDirOf(const MoxSampleOptions& options)
{
    // The options' scanDir is ignored for 1.00 and 2.00, so such a sample always scans down.
    return TenthMillimetreTags(options) ? 1 : options.scanDir;
}

int PixelLineOf(const MoxSampleOptions& options)
{
    return IsOldVersion(options) ? 360 : options.pixelLine;
}

MoxPixelFormat PixelFormatOf(const MoxSampleOptions& options)
{
    return IsOldVersion(options) ? MoxPixelFormat::Bgr : options.pixelFormat;
}

// Rgb and Bgr fall to the default of 3 bytes; Other takes its count straight from the options.
int BytesPerPixelOf(const MoxSampleOptions& options)
{
    switch (PixelFormatOf(options)) {
    case MoxPixelFormat::Grey: return 1;
    case MoxPixelFormat::Other: return options.otherBytesPerPixel;
    default: return 3;
    }
}

// The irregular pattern repeats these steps, in tenths of the nominal step (half to one and a
// half steps, averaging one).
constexpr std::array<int, 8> kIrregularTenths = {5, 15, 10, 7, 13, 10, 6, 14};

// Integer division truncates: a step of 15 gives 7 for the first entry (15 x 5 / 10 = 7.5).
std::int64_t IrregularStep(std::int32_t step, std::size_t k)
{
    return std::int64_t{step} * kIrregularTenths[k] / 10;
}

// Distance of line `index` from the first line, in 0.01 mm.
std::int64_t LineOffset(const MoxSampleOptions& options, int index)
{
    const std::int32_t step = SampleTagStep(options);
    // Regular and EmptyLines both use the plain multiple; only Irregular sums the varying steps.
    if (options.pattern != MoxLinePattern::Irregular)
        return std::int64_t{step} * index;
    std::int64_t cycle = 0;
    for (std::size_t k = 0; k < kIrregularTenths.size(); ++k)
        cycle += IrregularStep(step, k);
    const auto cycles = static_cast<std::size_t>(index) / kIrregularTenths.size();
    std::int64_t offset = static_cast<std::int64_t>(cycles) * cycle;
    for (std::size_t k = 0; k < static_cast<std::size_t>(index) % kIrregularTenths.size(); ++k)
        offset += IrregularStep(step, k);
    return offset;
}

// The depth of the file's first line: the top when scanned down, the bottom (whole
// millimetres, as the header prints it) when scanned up.
double FirstLineDepth(const MoxSampleOptions& options)
{
    // Any scanDir other than -1 counts as down.
    if (ScanDirOf(options) != -1)
        return options.topDepth;
    // The max keeps a line count of 0 at index 0; empty trailing lines still count toward the
    // span.
    const std::int64_t span = LineOffset(options, std::max(options.lineCount - 1, 0));
    // Rounds the span up to whole millimetres. With step 100 and 64 lines the span is 6300, or 63
    // mm, so the first line lies at topDepth + 0.063 m and the last lands exactly on topDepth.
    return options.topDepth + static_cast<double>((span + 99) / 100) * 0.001;
}

bool IsEmptyLine(const MoxSampleOptions& options, int index)
{
    // Indexes at or past lineCount also count as empty here, which SampleLineTag has to allow for.
    if (index >= options.lineCount - options.trailingEmptyLines)
        return true;
    // Under EmptyLines, indexes 6, 13, 20 and so on are empty.
    return options.pattern == MoxLinePattern::EmptyLines && index % 7 == 6;
}

int LastValidLine(const MoxSampleOptions& options)
{
    for (int index = options.lineCount - 1; index >= 0; --index) {
        if (!IsEmptyLine(options, index))
            return index;
    }
    return 0;
}

// The options' own name wins; otherwise any code not listed falls to the default. BuildHeader
// copies exactly 8 bytes of the result.
const char* ModelNameOf(const MoxSampleOptions& options)
{
    if (!options.modelName.empty())
        return options.modelName.c_str();
    switch (VersionCodeOf(options)) {
    case 100: return "MOX R1  ";
    case 200: return "MOX R2  ";
    case 300: return "MOX 7700";
    case 310: return "MOX Q   ";
    case 330: return "MOX-260 ";
    case 340: return "MOX-QL  ";
    case 350: return "MOX-LN  ";
    case 360: return "MOX-K4 N";
    default: return "MOX-K3A ";
    }
}

template <std::size_t Size>
void PutRecordText(char (&target)[Size], const std::string& text)
{
    // Passes the field size and limits the copy to Size - 1 characters.
    kaptio::CopyText(target, Size, text.c_str(), Size - 1);
}

void PutEntries(tagMoxImageHeader& record, const std::vector<std::string>& entries)
{
    // At most 32 entries are kept, each in its own 4-byte slot with at most 3 characters;
    // EntryCount records how many were kept.
    const std::size_t count = std::min<std::size_t>(entries.size(), 32);
    for (std::size_t i = 0; i < count; ++i)
        kaptio::CopyText(record.Entries + 4 * i, 4, entries[i].c_str(), 3);
    record.EntryCount = static_cast<std::int32_t>(count);
}

// The header bytes through the codec; versions 1 to 3 then carry their own model name,
// since the codec writes every one of them as "MOX-K3A ".
bool BuildHeader(const MoxSampleOptions& options, tagMoxImageHeader record, char* header)
{
    bool built = false;
    // Versions are grouped by the hundreds of their code; any group other than 1 to 5 returns
    // false before a byte is written.
    switch (VersionCodeOf(options) / 100) {
    case 1:
    case 2:
    case 3: built = kaptio::BuildHeaderV1(record, header); break;
    case 4: built = kaptio::BuildHeaderV4(record, header); break;
    case 5: built = kaptio::BuildHeaderV5(record, header); break;
    default: return false;
    }
    if (!built)
        return false;
    // Patched after encoding, so the model name at byte 128 and the colour code at byte 50 replace
    // what the V1 builder put there.
    if (IsOldVersion(options)) {
        std::memcpy(header + 128, ModelNameOf(options), 8);
        if (options.colourCode)
            header[50] = 'C';
    }
    return true;
}

bool WriteSampleFile(const std::string& path, const MoxSampleOptions& options, bool headerOnly)
{
    tagMoxImageHeader record = SampleHeaderRecord(options);
    // Set after the record is built, because SampleHeaderRecord always sets FileType 0.
    if (headerOnly)
        record.FileType = 1;
    char header[kaptio::kHeaderSize];
    if (!BuildHeader(options, record, header))
        return false;
    platform::File file(path, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
    if (!file.IsOpen() || !file.Write(header, sizeof header))
        return false;
    if (headerOnly)
        return true;
    // Lines go out in index order, so line i starts at kHeaderSize + i x (4 + pixels x
    // bytesPerPixel).
    for (int index = 0; index < options.lineCount; ++index) {
        const std::vector<std::uint8_t> line = SampleLineBytes(options, index);
        if (!file.Write(line.data(), line.size()))
            return false;
    }
    if (options.partialLineBytes <= 0)
        return true;
    std::vector<std::uint8_t> partial = SampleLineBytes(options, options.lineCount);
    partial.resize(std::min<std::size_t>(partial.size() - 1, static_cast<std::size_t>(options.partialLineBytes)));
    return file.Write(partial.data(), partial.size());
}

// Value noise that wraps around the turn: `x` in cells along the turn (period `cells`), `y`
// in cells along depth.
double Hash(std::int64_t x, std::int64_t y)
{
    // Mixes the two cell coordinates by multiplying, xor-ing and shifting, then scales the low 24
    // bits to [0, 1]. The same cell always gives the same value, so every run draws the same wall.
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<double>(h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

double SmoothNoise(double x, double y, std::int64_t cells)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto x0 = static_cast<std::int64_t>(fx);
    const auto y0 = static_cast<std::int64_t>(fy);
    // Smoothstep weights (3t² - 2t³) flatten the blend at the cell edges, so no creases show
    // between cells.
    const double tx = (x - fx) * (x - fx) * (3 - 2 * (x - fx));
    const double ty = (y - fy) * (y - fy) * (3 - 2 * (y - fy));
    // x is wrapped into [0, cells), with the second modulo fixing negative cells (-1 becomes cells
    // - 1), so the noise joins where the turn closes; y is not wrapped.
    auto at = [cells](std::int64_t cx, std::int64_t cy) { return Hash(((cx % cells) + cells) % cells, cy); };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

// A plane crossing the hole: its trace is a sinusoid of depth around the turn. Returns how
// close (1 on the trace, 0 beyond `halfWidth` metres) the point is to plane `k` of a family.
double TraceCloseness(double depth, double turn, double spacing, double amplitude, double halfWidth, int seed)
{
    // Only the depth's own spacing cell and its two neighbours are tried. Each centre lies 0.2 to
    // 0.8 of the way through its cell and swings by at most the amplitude, which BoreholeColour
    // keeps far below a spacing.
    const auto nearest = static_cast<std::int64_t>(std::floor(depth / spacing));
    double closeness = 0.0;
    for (std::int64_t k = nearest - 1; k <= nearest + 1; ++k) {
        // Centre, dip and phase are drawn from Hash with the plane index, so plane k is the same
        // on every line; the three seeds keep the three draws apart.
        const double centre = (static_cast<double>(k) + 0.2 + 0.6 * Hash(k, seed)) * spacing;
        const double dip = amplitude * (0.4 + 0.6 * Hash(k, seed + 1));
        const double phase = 2 * kPi * Hash(k, seed + 2);
        const double trace = centre + dip * std::sin(2 * kPi * turn + phase);
        const double distance = std::fabs(depth - trace);
        // Falls off linearly: with halfWidth 0.006 a point 0.003 m from a trace gets 0.5, and the
        // closest of the three planes decides.
        closeness = std::max(closeness, std::clamp(1.0 - distance / halfWidth, 0.0, 1.0));
    }
    return closeness;
}

std::uint8_t ToByte(double value)
{
    // Clamping before the cast gives 0 or 255 for out-of-range values instead of wrapping;
    // fractions are truncated.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

}  // namespace

std::int32_t SampleTagStep(const MoxSampleOptions& options)
{
    return kaptio::TagStepOf(options.span, options.encPrec);
}

double SampleLineDepth(const MoxSampleOptions& options, int index)
{
    // Offsets are in 0.01 mm, so multiplying by 0.00001 gives metres (1000 becomes 0.01 m). When
    // scanning up, depths fall away from the deepest first line.
    const double distance = static_cast<double>(LineOffset(options, index)) * 0.00001;
    return ScanDirOf(options) == -1 ? FirstLineDepth(options) - distance : FirstLineDepth(options) + distance;
}

std::int32_t SampleLineTag(const MoxSampleOptions& options, int index)
{
    // The index check lets the partial line at index lineCount keep a real tag even though
    // IsEmptyLine calls it empty.
    if (IsEmptyLine(options, index) && index < options.lineCount)
        return kEmptyTag;
    const std::int64_t offset = LineOffset(options, index);
    // Versions 4 and 5 store the plain offset, so their first line's tag is 0 whatever its depth.
    if (!IsOldVersion(options))
        return static_cast<std::int32_t>(offset);
    if (TenthMillimetreTags(options))
        return static_cast<std::int32_t>(kaptio::DepthToTagV1(FirstLineDepth(options)) + offset / 10);
    // The other versions below 4 start from the codec's tag of the first line's depth, and the
    // offset moves it down when scanning up.
    const std::int64_t first = kaptio::DepthToTag(FirstLineDepth(options));
    return static_cast<std::int32_t>(ScanDirOf(options) == -1 ? first - offset : first + offset);
}

std::vector<std::uint8_t> SampleLineBytes(const MoxSampleOptions& options, int index)
{
    const int pixels = PixelLineOf(options);
    const int bytesPerPixel = BytesPerPixelOf(options);
    std::vector<std::uint8_t> line(4 + static_cast<std::size_t>(pixels) * bytesPerPixel);
    // The cast to unsigned keeps the shifts well defined for the -1 tag.
    const auto tag = static_cast<std::uint32_t>(SampleLineTag(options, index));
    line[0] = static_cast<std::uint8_t>(tag >> 24);
    line[1] = static_cast<std::uint8_t>(tag >> 16);
    line[2] = static_cast<std::uint8_t>(tag >> 8);
    line[3] = static_cast<std::uint8_t>(tag);
    const double depth = SampleLineDepth(options, index);
    const MoxPixelFormat format = PixelFormatOf(options);
    std::uint8_t* pixel = line.data() + 4;
    const SampleBand* band = nullptr;
    // When bands overlap the last matching one wins. The 1e-9 slack keeps a line computed a hair
    // above a band's top inside the band.
    for (const SampleBand& candidate : options.bands)
        if (candidate.top <= depth + 1e-9 && depth + 1e-9 < candidate.bottom)
            band = &candidate;
    for (int p = 0; p < pixels; ++p, pixel += bytesPerPixel) {
        std::uint8_t rgb[3];
        // The wall is computed for every pixel, even under a band. The turn runs from 0 to (pixels
        // - 1) / pixels.
        BoreholeColour(depth, static_cast<double>(p) / pixels, rgb);
        if (band != nullptr)
            std::copy(band->rgb, band->rgb + 3, rgb);
        // Grey and Other repeat the usual luma of the colour over every byte of the pixel; Bgr,
        // the remaining case, reverses the byte order.
        if (format == MoxPixelFormat::Grey || format == MoxPixelFormat::Other) {
            std::fill(pixel, pixel + bytesPerPixel, ToByte(0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]));
        } else if (format == MoxPixelFormat::Rgb) {
            pixel[0] = rgb[0], pixel[1] = rgb[1], pixel[2] = rgb[2];
        } else {
            pixel[0] = rgb[2], pixel[1] = rgb[1], pixel[2] = rgb[0];
        }
    }
    return line;
}

tagMoxImageHeader SampleHeaderRecord(const MoxSampleOptions& options)
{
    tagMoxImageHeader record = DefaultMoxImageHeader();
    record.Version = options.version;
    PutRecordText(record.Date, "24/05/17");
    PutRecordText(record.Time, options.time);
    PutRecordText(record.Locality, options.locality);
    PutRecordText(record.Boring, options.boring);
    PutRecordText(record.OpName, "SURVEY");
    record.Diameter = 76.0;
    record.ScanDir = ScanDirOf(options);
    const double first = FirstLineDepth(options);
    // The last non-empty line bounds the range; a default 64-line down scan from 10 m at step 100
    // ends at 10.063 m.
    const double last = SampleLineDepth(options, LastValidLine(options));
    // RecStart is always the shallower end, because when scanning up the last valid line is the
    // shallowest.
    record.RecStart = record.ScanDir == -1 ? last : first;
    record.RecEnd = record.ScanDir == -1 ? first : last;
    record.ProbeDir = 0;
    record.ProbeInc = -90;
    record.MagDec = -7.5;
    record.MagInc = 49.0;
    record.Span = options.span;
    record.EncPrec = options.encPrec;
    record.DirCtrlMode = 1;
    record.OffsetR = options.colourOffsets[0];
    record.OffsetG = options.colourOffsets[1];
    record.OffsetB = options.colourOffsets[2];
    if (!IsOldVersion(options))
        PutEntries(record, options.entries);
    record.FileType = 0;
    record.TagStep = SampleTagStep(options);
    record.PixelLine = PixelLineOf(options);
    record.BytesPerPixel = BytesPerPixelOf(options);
    // RgbOrder is 1 only for Rgb; Grey and Other record 0, like Bgr.
    record.RgbOrder = PixelFormatOf(options) == MoxPixelFormat::Rgb ? 1 : 0;
    return record;
}

void BoreholeColour(double depthMetres, double turn, std::uint8_t rgb[3])
{
    // The grain has 180 cells a turn in 2 mm rows, the patches 12 cells a turn in 60 mm rows, and
    // the bedding repeats every 0.37 m.
    const double millimetres = depthMetres * 1000.0;
    const double grain = SmoothNoise(turn * 180.0, millimetres / 2.0, 180);
    const double patches = SmoothNoise(turn * 12.0, millimetres / 60.0, 12);
    const double bedding = std::sin(depthMetres * 2 * kPi / 0.37) * 0.5 + 0.5;
    // Shade spans 0.70 to 1.10 before fractures, so 148 x 1.10 still fits in a byte.
    double shade = 0.70 + 0.22 * patches + 0.12 * grain + 0.06 * bedding;
    const double fracture = TraceCloseness(depthMetres, turn, 0.8, 0.12, 0.006, 11);
    const double vein = TraceCloseness(depthMetres, turn, 2.1, 0.07, 0.0025, 23);
    // A fracture trace darkens the shade by up to 70 %; a vein then blends the colour toward a
    // pale one.
    shade *= 1.0 - 0.7 * fracture;
    const double red = 148 * shade, green = 128 * shade, blue = 104 * shade;
    rgb[0] = ToByte(red + (236 - red) * vein);
    rgb[1] = ToByte(green + (230 - green) * vein);
    rgb[2] = ToByte(blue + (214 - blue) * vein);
}

bool WriteMoxSample(const std::string& path, const MoxSampleOptions& options)
{
    return WriteSampleFile(path, options, false);
}

bool WriteHdrSample(const std::string& path, const MoxSampleOptions& options)
{
    return WriteSampleFile(path, options, true);
}

bool WriteNamedSample(const std::string& directory, const NamedMoxSample& sample, std::string& path)
{
    // path is set before writing, so a caller can report it on failure too.
    path = directory + "/" + sample.fileName;
    return sample.headerOnly ? WriteHdrSample(path, sample.options) : WriteMoxSample(path, sample.options);
}

std::vector<NamedMoxSample> SeedSamples()
{
    // Each seed starts at 24 lines with the default options; the lines below adjust single
    // variants by name.
    auto mox = [](std::string name, double version, int scanDir, MoxPixelFormat format) {
        NamedMoxSample sample{std::move(name), {}, false};
        sample.options.version = version;
        sample.options.scanDir = scanDir;
        sample.options.pixelFormat = format;
        sample.options.lineCount = 24;
        return sample;
    };
    using F = MoxPixelFormat;
    std::vector<NamedMoxSample> samples = {
        mox("V100.MOX", 1.00, 1, F::Bgr),         mox("V200.MOX", 2.00, 1, F::Bgr),
        mox("V300.MOX", 3.00, 1, F::Bgr),         mox("V310.MOX", 3.10, 1, F::Bgr),
        mox("V320.MOX", 3.20, 1, F::Bgr),         mox("V320UP.MOX", 3.20, -1, F::Bgr),
        mox("V330.MOX", 3.30, 1, F::Bgr),         mox("V340UP.MOX", 3.40, -1, F::Bgr),
        mox("V350.MOX", 3.50, 1, F::Bgr),         mox("V360.MOX", 3.60, 1, F::Bgr),
        mox("V360K4.MOX", 3.60, -1, F::Bgr),      mox("V100ANY.MOX", 1.00, 1, F::Bgr),
        mox("V200ANY.MOX", 2.00, 1, F::Bgr),      mox("V320EMPTY.MOX", 3.20, 1, F::Bgr),
        mox("V320UPEMPTY.MOX", 3.20, -1, F::Bgr), mox("V400RGB.MOX", 4.00, 1, F::Rgb),
        mox("V400BGRUP.MOX", 4.00, -1, F::Bgr),   mox("V400GREY.MOX", 4.00, 1, F::Grey),
        mox("V400IRREG.MOX", 4.00, 1, F::Rgb),    mox("V400HOLES.MOX", 4.00, -1, F::Grey),
        mox("V500RGB.MOX", 5.00, 1, F::Rgb),      mox("V500RGBUP.MOX", 5.00, -1, F::Rgb),
        mox("V500BGR.MOX", 5.00, 1, F::Bgr),      mox("V500GREYUP.MOX", 5.00, -1, F::Grey),
        mox("V500EMPTY.MOX", 5.00, 1, F::Rgb),    mox("V500PART.MOX", 5.00, 1, F::Rgb),
        mox("V500ONE.MOX", 5.00, 1, F::Grey),     mox("V500NONE.MOX", 5.00, 1, F::Rgb),
        mox("V500W720.MOX", 5.00, 1, F::Grey),    mox("V400BPP2.MOX", 4.00, 1, F::Other),
        mox("V500BPP9UP.MOX", 5.00, -1, F::Other),
    };
    // Returns a reference into samples, so the assignments below edit the variants in place; every
    // name looked up must be in the list.
    auto find = [&samples](const std::string& name) -> MoxSampleOptions& {
        return std::find_if(samples.begin(), samples.end(), [&](const NamedMoxSample& s) { return s.fileName == name; })
            ->options;
    };
    find("V360K4.MOX").modelName = "MOX-K4  ";
    find("V100ANY.MOX").modelName = "SCANNER ";
    find("V200ANY.MOX").modelName = "SCANNER ";
    find("V200ANY.MOX").colourCode = true;
    find("V320EMPTY.MOX").trailingEmptyLines = 3;
    find("V320UPEMPTY.MOX").trailingEmptyLines = 3;
    find("V400IRREG.MOX").pattern = MoxLinePattern::Irregular;
    find("V400HOLES.MOX").pattern = MoxLinePattern::EmptyLines;
    find("V500RGB.MOX").entries = {"A1", "B22", "C"};
    find("V500RGB.MOX").colourOffsets[0] = 12;
    find("V500RGB.MOX").colourOffsets[2] = -5;
    find("V500RGB.MOX").locality = "A long locality name that only a version 5 header can hold";
    find("V500RGB.MOX").boring = "BOREHOLE-2024-0001-NORTH";
    find("V500EMPTY.MOX").trailingEmptyLines = 5;
    find("V500PART.MOX").partialLineBytes = 500;
    find("V500ONE.MOX").lineCount = 1;
    find("V500NONE.MOX").lineCount = 0;
    find("V500NONE.MOX").partialLineBytes = 700;
    find("V500W720.MOX").pixelLine = 720;
    find("V500W720.MOX").lineCount = 64;
    find("V400BPP2.MOX").otherBytesPerPixel = 2;
    find("V500BPP9UP.MOX").otherBytesPerPixel = 9;
    find("V500BPP9UP.MOX").pixelLine = 64;

    // The header-only files scan down over 24 lines, which sets RecEnd even though no lines are
    // written.
    for (double version : {3.20, 4.00, 5.00}) {
        NamedMoxSample header = mox("", version, 1, F::Rgb);
        header.fileName = version < 4 ? "V320.HDR" : version < 5 ? "V400.HDR" : "V500.HDR";
        header.headerOnly = true;
        samples.push_back(header);
    }
    return samples;
}

NamedMoxSample BoreholeSample()
{
    // 20000 lines at the default step of 100 (1 mm) run from 5 m to 24.999 m, deep enough for
    // every band.
    NamedMoxSample sample{"HOLE1.MOX", {}, false};
    sample.options.version = 5.00;
    sample.options.pixelFormat = MoxPixelFormat::Rgb;
    sample.options.pixelLine = 360;
    sample.options.lineCount = 20000;
    sample.options.topDepth = 5.0;
    sample.options.locality = "Sample quarry, north bench";
    sample.options.boring = "HOLE1";
    sample.options.bands = BoreholeBands();
    return sample;
}

std::vector<SampleBand> BoreholeBands()
{
    // The bands are in depth order and do not overlap, so the last-match rule in SampleLineBytes
    // never has to choose.
    return {
        {5.15, 5.21, {40, 34, 30}},     // coal seam
        {6.00, 6.02, {236, 232, 220}},  // quartz vein
        {7.42, 7.47, {168, 84, 44}},    // oxidised zone
        {7.55, 7.56, {236, 232, 220}},
        {9.00, 9.05, {40, 34, 30}},
        {12.50, 12.52, {236, 232, 220}},
        {16.00, 16.08, {168, 84, 44}},
        {21.00, 21.04, {40, 34, 30}},
    };
}

}  // namespace samplegen
