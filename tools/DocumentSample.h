#pragma once
// The sample generator's documents: .MXE document files with every section, an embedded
// template and links to a generated picture, older data files (.MXK) that match their images,
// and template files (.TPL). Texts are code page 932 bytes, lines end with CR LF.

#include <string>

namespace samplegen {

struct DocumentSampleOptions {
    std::string imageFileName = "HOLE1.MOX";  // the scan image the image list names
    std::string pictureFileName = "SITE.BMP";  // the linked picture (an "Img" entry when .TIF)
    double startDepth = 10.0;                 // depth range of the scan image, metres
    double endDepth = 30.0;
    int discontinuities = 4;
    int widths = 2;
    int comments = 3;
    int links = 2;            // picture links on the first comments
    bool mxwEntry = true;     // an "Mxw" entry naming the picture
    bool templateFirst = false;  // the template region before the data region
};

// The template region: the English standard columns with a few terms.
std::string SampleTemplateText();
// The start of a data region: its opening line and the [Header] section of a document named
// `fileName`, saved on `date` (YYYY/MM/DD) at `time` (hh:mm:ss).
std::string DataRegionStart(const std::string& fileName, const std::string& date, const std::string& time);
// The whole document file.
std::string MakeDocumentSample(const DocumentSampleOptions& options);

struct MxkSampleOptions {
    double startDepth = 10.0;
    double endDepth = 30.0;
    int attributes = 4;       // "A" rows, each with a matching "D" line
    bool widths = true;       // a "W" line before every other "A" row, linked to it
    bool directions = true;   // a "@DIR@" block
    int maxCode = 3;          // classification codes 0..maxCode
};

// An older data file whose rows lie between the depths.
std::string MakeMxkSample(const MxkSampleOptions& options);

// How a sample BMP picture stores its pixels: 24 bits, or 16 bits as 5-5-5, as 5-6-5 bit fields
// or as 4-4-4-4 alpha bit fields (four masks after a 40-byte info header, or in a 56-byte one).
enum class BmpPixels { Rgb24, Rgb555, BitFields565, AlphaBitFields4444, AlphaBitFields4444In56 };

// A small BMP picture of width x height pixels, a smooth colour ramp.
std::string MakePictureBmp(int width, int height, BmpPixels pixels = BmpPixels::Rgb24);

// Writes the bytes; false on failure.
bool WriteSampleFile(const std::string& path, const std::string& bytes);

// Writes HOLE1.MXE (and the picture it links) beside the image HOLE1.MOX in `directory`.
bool WriteBoreholeDocument(const std::string& directory, double startDepth, double endDepth);
// Writes document, older data and template seeds into `directory`.
bool WriteDocumentSeeds(const std::string& directory);

}  // namespace samplegen
