/*
 * Saves a rendered QImage view as a 24-bit BMP or a JPEG, chosen by the file name's extension. The
 * bitmap path keeps RGB32 or ARGB32 pixels as they are and converts any other format to RGB32. It
 * then fills the program's bitmap row by row through CopyRowAsBlueGreenRed, which takes sixteen
 * pixels at a time with SSSE3 shuffles where the processor has them, then eight at a time packed
 * into 64-bit words, then single pixels. The JPEG path checks the size limit, converts to RGB888,
 * encodes into memory and replaces the file's contents in one call. Every failure sets `reason`
 * and returns false.
 */
#include "viewer/window/render/Export.h"

#include "platform/system/AsciiCase.h"
#include "platform/system/File.h"
#include "platform/system/FileReplace.h"
#include "platform/system/Jpeg.h"
#include "viewer/imaging/DIBitmap.h"

#include <bit>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The extension as the class library finds it: from the last point after the last '/'.
std::string_view ExtensionOf(std::string_view fileName)
{
    // A point inside a directory name lies before the last slash: "a.b/c" has its point at 1 and
    // its slash at 3, so it gives no extension.
    const std::size_t point = fileName.rfind('.');
    const std::size_t slash = fileName.rfind('/');
    if (point == std::string_view::npos || (slash != std::string_view::npos && point < slash))
        return {};
    // The point is kept, so "x.BMP" gives ".BMP", which is the form ExportFormatFor compares.
    return fileName.substr(point);
}

// An RGB32 pixel lies in memory as blue, green, red, unused: a row becomes 24-bit by dropping
// every fourth byte.
#if defined(__x86_64__)
// Sixteen pixels at a time with byte shuffles, where the processor has them; the pixels done.
[[gnu::target("ssse3")]] __m128i FourPixelsPacked(const QRgb* source)
{
    // The twelve colour bytes to the front, zeros behind.
    const __m128i dropFourth = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    // Sixteen bytes, four pixels, are loaded unaligned; each -1 index has its top bit set, so the
    // shuffle writes a zero there.
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source)), dropFourth);
}

// Returns the number of pixels copied, always a multiple of 16; for a width of 50 it copies 48
// pixels into 144 bytes and leaves 2 pixels to the caller.
[[gnu::target("ssse3")]] int CopyBlueGreenRedBy16(const QRgb* source, int width, std::uint8_t* target)
{
    int done = 0;
    for (; done + 16 <= width; done += 16, target += 48) {
        // Each group holds twelve colour bytes in lanes 0 to 11 and zeros in lanes 12 to 15.
        const __m128i p0 = FourPixelsPacked(source + done), p1 = FourPixelsPacked(source + done + 4);
        const __m128i p2 = FourPixelsPacked(source + done + 8), p3 = FourPixelsPacked(source + done + 12);
        // The twelve-byte groups joined end to end into three full vectors.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_or_si128(p0, _mm_slli_si128(p1, 12)));
        // Because the shifted-in lanes are zero, OR joins the groups without masking: p1's bytes 4
        // to 11, then p2's bytes 0 to 7.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 16),
                         _mm_or_si128(_mm_srli_si128(p1, 4), _mm_slli_si128(p2, 8)));
        // p2's last four bytes and then all twelve of p3's fill bytes 32 to 47, closing the 48
        // bytes for these sixteen pixels.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + 32),
                         _mm_or_si128(_mm_srli_si128(p2, 8), _mm_slli_si128(p3, 4)));
    }
    return done;
}

int CopyBlueGreenRedWide(const QRgb* source, int width, std::uint8_t* target)
{
    // The processor is asked only once; the static keeps the answer for every later row.
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    // Without SSSE3 no pixel is done here, and the scalar loops take the whole row.
    return shuffles ? CopyBlueGreenRedBy16(source, width, target) : 0;
}
#else
// On other architectures the scalar loops always take the whole row.
int CopyBlueGreenRedWide(const QRgb*, int, std::uint8_t*)
{
    return 0;
}
#endif

// What the shuffles leave: eight pixels packed into three 64-bit words in registers, each stored
// on its own (packing through a small buffer in memory stalls on every reload of it), then single
// pixels.
void CopyRowAsBlueGreenRed(const QRgb* source, int width, std::uint8_t* target)
{
    // The shifts below rely on a word's low byte landing first in memory.
    static_assert(std::endian::native == std::endian::little);
    int x = CopyBlueGreenRedWide(source, width, target);
    // The wide path has written three bytes for each pixel it did.
    target += 3 * static_cast<std::ptrdiff_t>(x);
    // Masking off the top byte leaves 0x00RRGGBB, whose three low bytes lie in memory as blue,
    // green, red.
    const auto colour = [source](int at) { return static_cast<std::uint64_t>(source[at] & 0xFFFFFF); };
    for (; x + 8 <= width; x += 8, target += 24) {
        // Pixel 0 fills bits 0 to 23 and pixel 1 bits 24 to 47; the shift cuts pixel 2 to its blue
        // and green in bits 48 to 63.
        const std::uint64_t first = colour(x) | colour(x + 1) << 24 | colour(x + 2) << 48;
        // Pixel 2's red comes down to bits 0 to 7, pixels 3 and 4 follow, and pixel 5's blue fills
        // the top byte.
        const std::uint64_t second = colour(x + 2) >> 16 | colour(x + 3) << 8 | colour(x + 4) << 32 | colour(x + 5) << 56;
        // Pixel 5's green and red fill bits 0 to 15, then pixels 6 and 7; eight pixels make 24
        // bytes in all.
        const std::uint64_t third = colour(x + 5) >> 8 | colour(x + 6) << 16 | colour(x + 7) << 40;
        // memcpy stores each word to a target that need not be aligned.
        std::memcpy(target, &first, 8);
        std::memcpy(target + 8, &second, 8);
        std::memcpy(target + 16, &third, 8);
    }
    // Zero to seven pixels are left for this loop.
    for (; x < width; ++x) {
        const QRgb pixel = source[x];
        *target++ = static_cast<std::uint8_t>(qBlue(pixel));
        *target++ = static_cast<std::uint8_t>(qGreen(pixel));
        *target++ = static_cast<std::uint8_t>(qRed(pixel));
    }
}

}  // namespace

ExportFormat ExportFormatFor(std::string_view fileName)
{
    return platform::EqualIgnoringAsciiCase(ExtensionOf(fileName), ".bmp") ? ExportFormat::Bitmap
                                                                           : ExportFormat::Jpeg;
}

bool SaveBitmapFile(const std::string& fileName, const QImage& view, std::string& reason)
{
    // ARGB32 needs no conversion, because the row copy drops the alpha byte anyway.
    const QImage pixels = view.format() == QImage::Format_RGB32 || view.format() == QImage::Format_ARGB32
                              ? view
                              : view.convertToFormat(QImage::Format_RGB32);
    RDIBitmap bitmap;
    int result = 0;
    // A failed conversion and a failed allocation give the same message, sized by the view.
    if (pixels.isNull() || !bitmap.CreateForOverwrite(pixels.width(), pixels.height(), 24, 96, result)) {
        reason = "There is not enough memory for a picture of " + std::to_string(view.width()) + " x " +
                 std::to_string(view.height()) + " pixels";
        return false;
    }
    std::uint8_t* row = bitmap.ScanLine(0);
    for (int y = 0; y < pixels.height(); ++y, row = bitmap.NextLine())
        CopyRowAsBlueGreenRed(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), pixels.width(), row);

    const RDIBitmapSaveResult saved = bitmap.SaveToFile(fileName);
    if (saved)
        return true;
    reason = platform::WriteErrorText(saved.Reason);
    return false;
}

bool SaveJpegFile(const std::string& fileName, const QImage& view, int quality, std::string& reason)
{
    // The size is checked before any conversion or encoding, so an oversize view costs no work and
    // touches no file.
    if (view.width() > platform::kJpegMaxDimension || view.height() > platform::kJpegMaxDimension) {
        reason = "A JPEG picture holds at most " + std::to_string(platform::kJpegMaxDimension) + " x " +
                 std::to_string(platform::kJpegMaxDimension) + " pixels; the view has " +
                 std::to_string(view.width()) + " x " + std::to_string(view.height());
        return false;
    }
    // RGB888 rows hold three bytes per pixel, which the encoder reads through the row callback by
    // y.
    const QImage pixels = view.convertToFormat(QImage::Format_RGB888);
    std::vector<std::uint8_t> bytes;
    if (!platform::EncodeJpeg(
            pixels.width(), pixels.height(), [&](int y) { return pixels.constScanLine(y); }, quality, bytes,
            reason))
        return false;

    // The file is written only after encoding has succeeded.
    const platform::ReplaceStatus saved = platform::ReplaceFileContents(fileName, bytes.data(), bytes.size());
    if (saved)
        return true;
    reason = platform::WriteErrorText(saved.Error);
    return false;
}
