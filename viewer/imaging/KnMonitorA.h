#pragma once
// Monitor colour correction: a gamma and red, green and blue ratios become three lookup tables
// through which every pixel of a 24-bit strip is mapped before it is drawn. Gamma 2.2 with all
// ratios 1.0 leaves the colours unchanged.

#include <array>
#include <cstdint>

class RDIBitmap;

class TKnMonitorA {
public:
    // Gamma 2.2 and ratios 1.0, with their (identity) tables already built.
    TKnMonitorA();
    TKnMonitorA(const TKnMonitorA& other);
    TKnMonitorA& operator=(const TKnMonitorA& other);
    virtual ~TKnMonitorA() = default;

    void SetGamma(double gamma);
    double GetGamma() const { return Gamma; }
    void SetRatio(double red, double green, double blue);
    void GetRatio(double& red, double& green, double& blue) const;

    // Maps the pixels of `rows` rows in place, `stride` bytes apart; the padding at the end of
    // each row is left alone.
    void Convert(int pixelsPerRow, int rows, std::uint8_t* pixels, int stride) const;
    // The same over every pixel of a 24-bit bitmap; other bitmaps are left alone.
    void Convert(RDIBitmap& bitmap) const;

    // Table entry i of a channel, 0 to 255.
    std::int32_t RedEntry(int i) const { return TableR[static_cast<std::size_t>(i)]; }
    std::int32_t GreenEntry(int i) const { return TableG[static_cast<std::size_t>(i)]; }
    std::int32_t BlueEntry(int i) const { return TableB[static_cast<std::size_t>(i)]; }

private:
    using Table = std::array<std::int32_t, 256>;
    void MakeTable();

    double Gamma = 2.2;
    double RatioR = 1.0;
    double RatioG = 1.0;
    double RatioB = 1.0;
    Table TableR{};
    Table TableG{};
    Table TableB{};
};
