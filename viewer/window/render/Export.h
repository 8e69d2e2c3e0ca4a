#pragma once
// Saving the rendered view as a picture file: a 24-bit BMP through the program's own bitmap, or
// a JPEG. A save that fails leaves an existing file as it was, and the reason is given (UTF-8).

#include <QImage>

#include <string>
#include <string_view>

enum class ExportFormat { Bitmap, Jpeg };

// ".BMP" in any letter case gives a bitmap; every other extension, none included, JPEG.
ExportFormat ExportFormatFor(std::string_view fileName);

// The view converted to 24-bit blue, green, red rows and written as a .BMP file.
bool SaveBitmapFile(const std::string& fileName, const QImage& view, std::string& reason);

// The view written as a JPEG at `quality` (10 to 100); a view larger than JPEG holds is refused
// before the file is touched.
bool SaveJpegFile(const std::string& fileName, const QImage& view, int quality, std::string& reason);
