#pragma once
// The sample generator's image files: .MOX files of every header version, scan direction,
// pixel format and line pattern, and header-only .HDR files. Headers are written by the header
// codec; the image lines show a borehole wall (a brownish-grey band with dark sinusoids and a
// few bright veins), so the same files serve tests, fuzz seeds and the viewer's demo.

#include <cstdint>
#include <string>
#include <vector>

#include "headerlib/MoxImageHeader.h"

namespace samplegen {

enum class MoxPixelFormat {
    Rgb,   // 3 bytes a pixel, red first (versions 4 and 5 only)
    Bgr,   // 3 bytes a pixel, blue first (the only format of versions 1 to 3)
    Grey,  // 1 byte a pixel (versions 4 and 5 only)
    Other, // otherBytesPerPixel bytes a pixel, each the pixel's grey (versions 4 and 5 only)
};

enum class MoxLinePattern {
    Regular,     // line i is tagged at the first depth + i x the nominal step
    Irregular,   // steps vary between half and one and a half nominal steps, still in order
    EmptyLines,  // regular, but every seventh line carries the empty tag -1
};

// A band of one colour right round the wall, lines with top <= depth < bottom: a marker whose
// rows and columns a test or a viewer can find again.
struct SampleBand {
    double top = 0;     // metres
    double bottom = 0;
    std::uint8_t rgb[3] = {0, 0, 0};
};

struct MoxSampleOptions {
    double version = 5.0;         // 1.00, 2.00, 3.00 to 3.60, 4.00, 5.00
    int scanDir = 1;              // 1 down, -1 up (versions 3 to 5)
    MoxPixelFormat pixelFormat = MoxPixelFormat::Rgb;
    int otherBytesPerPixel = 4;   // of the Other format: 2 or 4 to 9, which the viewer cannot draw
    MoxLinePattern pattern = MoxLinePattern::Regular;
    int pixelLine = 360;          // pixels per line (always 360 for versions 1 to 3)
    int lineCount = 64;           // whole lines written, empty trailing ones included
    int trailingEmptyLines = 0;   // the last lines carry -1
    int partialLineBytes = 0;     // bytes of an unfinished line after the last whole one
    double topDepth = 10.0;       // metres, the shallowest line
    int span = 1;                 // encoder steps a line
    double encPrec = 1.0;         // millimetres an encoder step
    std::string modelName;        // versions 1 to 3: empty for the model table's name
    bool colourCode = false;      // versions 1 and 2 with an unknown model: 'C' at byte 50
    std::string locality = "SITE-A";
    std::string boring = "BH-01";
    std::string time = "13:45:10";        // 8 bytes at most; a damaged header's may hold any
    std::vector<std::string> entries;      // versions 4 and 5: up to 32 texts of 3 characters
    int colourOffsets[3] = {0, 0, 0};      // red, green, blue
    std::vector<SampleBand> bands;         // drawn over the wall
};

// A named variant of a sample set; headerOnly writes a .HDR instead of a .MOX.
struct NamedMoxSample {
    std::string fileName;
    MoxSampleOptions options;
    bool headerOnly = false;
};

// The nominal line pitch in 0.01 mm: trunc(span x encPrec x 100).
std::int32_t SampleTagStep(const MoxSampleOptions& options);
// Depth in metres of line `index` (the shallowest line first when scanned down, the deepest
// first when scanned up).
double SampleLineDepth(const MoxSampleOptions& options, int index);
// The tag stored at the head of line `index`, in the unit of the options' version.
std::int32_t SampleLineTag(const MoxSampleOptions& options, int index);
// The whole stored line `index`: a 4-byte big-endian tag, then the pixels in stored order.
std::vector<std::uint8_t> SampleLineBytes(const MoxSampleOptions& options, int index);
// The record the header is written from (FileType 0; RecStart and RecEnd from the lines).
tagMoxImageHeader SampleHeaderRecord(const MoxSampleOptions& options);

// The wall colour (red, green, blue) at a depth and an angle in whole turns [0, 1).
void BoreholeColour(double depthMetres, double turn, std::uint8_t rgb[3]);

// Writes a .MOX file: the header through the codec, then the lines. False on any failure.
bool WriteMoxSample(const std::string& path, const MoxSampleOptions& options);
// Writes a header-only file (FileType 1) of the options' version.
bool WriteHdrSample(const std::string& path, const MoxSampleOptions& options);
// Writes one named variant into `directory`; the path written is returned through `path`.
bool WriteNamedSample(const std::string& directory, const NamedMoxSample& sample, std::string& path);

// Small files (each under 64 KB) of every version, direction, pixel format and line pattern,
// plus .HDR files: the fuzz seeds and the table of test variants.
std::vector<NamedMoxSample> SeedSamples();
// The demo borehole: HOLE1.MOX, version 5.00, RGB, 360 pixels a line, 20 m at 1 mm from 5 m,
// with the marker bands of BoreholeBands.
NamedMoxSample BoreholeSample();
// The demo borehole's bands: a dark seam, quartz veins and an oxidised zone at known depths.
std::vector<SampleBand> BoreholeBands();

}  // namespace samplegen
