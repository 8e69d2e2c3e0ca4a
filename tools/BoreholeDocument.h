#pragma once
// The demo borehole's interpretation: a document beside the image whose overlays show every kind
// the viewer draws (traces in each line style, widths paired with their discontinuities, comments
// of the point, range, line and marker types, comments attached to a width or a discontinuity)
// and links to a picture and a video clip, both written beside it. The first overlays lie in the
// first few metres of the image, so that the first screens show them, the rest further down.

#include <string>

#include "headerlib/MoxImageHeader.h"

namespace samplegen {

inline constexpr const char* kBoreholeDocumentName = "HOLE1.MXE";
inline constexpr const char* kBoreholePictureName = "SITE.JPG";
inline constexpr const char* kBoreholeClipName = "CLIP1.AVI";

// The document text for the image `imageFileName` with the header `image`: its depth range and
// its pixels a line, from which the traces' amplitudes follow.
std::string MakeBoreholeDocument(const std::string& imageFileName, const tagMoxImageHeader& image);

// A document as dense as the record lists allow, for `imageFileName` like the one above:
// `count` discontinuities spread evenly over the image's depths, each paired with a width of its
// own, and `count` comments, half attached to them and half free ones of every type; every 40th
// discontinuity links the picture. No "Mxw" entry, which would add a comment of its own.
std::string MakeDenseBoreholeDocument(const std::string& imageFileName, const tagMoxImageHeader& image, int count);

// Writes the document, the picture and the clip into `directory`; false on any failure.
bool WriteBoreholeDocumentFiles(const std::string& directory, const std::string& imageFileName,
                                const tagMoxImageHeader& image);

}  // namespace samplegen
