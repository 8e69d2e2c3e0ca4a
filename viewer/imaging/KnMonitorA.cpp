/*
 * Builds three 256-entry channel tables from a gamma and per-channel ratios, then maps the bytes
 * of 24-bit pixel rows through them in place. The constructors, assignment and every setter
 * rebuild the tables, so they always match the current settings; Convert only reads them.
 */
#include "viewer/imaging/KnMonitorA.h"

#include <cmath>

#include "viewer/imaging/DIBitmap.h"

namespace {

// trunc(value x 256) limited to 0 to 255; NaN gives 0.
std::int32_t TableEntry(double value)
{
    // For example, 0.5 gives 128, while 1.0 gives 256, which is limited to 255.
    const double scaled = value * 256;
    if (!(scaled >= 0))
        return 0;
    if (scaled >= 255)
        return 255;
    return static_cast<std::int32_t>(scaled);
}

}  // namespace

TKnMonitorA::TKnMonitorA()
{
    MakeTable();
}

// Only the settings are copied; the tables are rebuilt from them.
TKnMonitorA::TKnMonitorA(const TKnMonitorA& other)
    : Gamma(other.Gamma), RatioR(other.RatioR), RatioG(other.RatioG), RatioB(other.RatioB)
{
    MakeTable();
}

TKnMonitorA& TKnMonitorA::operator=(const TKnMonitorA& other)
{
    // On self-assignment, this skips the table rebuild.
    if (this == &other)
        return *this;
    Gamma = other.Gamma;
    RatioR = other.RatioR;
    RatioG = other.RatioG;
    RatioB = other.RatioB;
    MakeTable();
    return *this;
}

void TKnMonitorA::SetGamma(double gamma)
{
    Gamma = gamma;
    MakeTable();
}

void TKnMonitorA::SetRatio(double red, double green, double blue)
{
    RatioR = red;
    RatioG = green;
    RatioB = blue;
    MakeTable();
}

void TKnMonitorA::GetRatio(double& red, double& green, double& blue) const
{
    red = RatioR;
    green = RatioG;
    blue = RatioB;
}

void TKnMonitorA::MakeTable()
{
    // Formed in extended precision so that a gamma of 2.2 gives an exponent of exactly 1.0.
    const double exponent = static_cast<double>(static_cast<long double>(Gamma) * 0.45454545454545450874L);
    const auto fill = [exponent](Table& table, double ratio) {
        for (int i = 0; i < 256; ++i) {
            // Entry i uses x = i × ratio / 256. With ratio 1 and exponent 1, i = 128 gives x = 0.5
            // and entry 128. With ratio 2, i = 200 gives x = 1.5625, which is limited to 255.
            const double x = i * ratio / 256;
            table[static_cast<std::size_t>(i)] = TableEntry(std::pow(x, exponent));
        }
    };
    fill(TableR, RatioR);
    fill(TableG, RatioG);
    fill(TableB, RatioB);
}

void TKnMonitorA::Convert(int pixelsPerRow, int rows, std::uint8_t* pixels, int stride) const
{
    if (pixels == nullptr)
        return;
    // pixels advances a whole stride per row, so row padding is never touched.
    for (int row = 0; row < rows; ++row, pixels += stride) {
        std::uint8_t* pixel = pixels;
        for (int x = 0; x < pixelsPerRow; ++x, pixel += 3) {
            // Bytes are in blue, green, red order, so byte 0 goes through the blue table.
            pixel[0] = static_cast<std::uint8_t>(TableB[pixel[0]]);
            pixel[1] = static_cast<std::uint8_t>(TableG[pixel[1]]);
            pixel[2] = static_cast<std::uint8_t>(TableR[pixel[2]]);
        }
    }
}

void TKnMonitorA::Convert(RDIBitmap& bitmap) const
{
    // The tables map 3-byte pixels only, so other depths are left untouched.
    if (bitmap.BitsPerPixel() == 24)
        Convert(bitmap.Width(), bitmap.Height(), bitmap.Bits(), bitmap.BytesPerLine());
}
