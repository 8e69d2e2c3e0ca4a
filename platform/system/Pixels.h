#pragma once
// Pixel types shared by the canvas and the code that hands it pictures (bitmaps, strips), kept
// free of Qt so that the imaging layer and the plain models can use them.

#include <cstdint>

namespace platform {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color Black{0, 0, 0};
inline constexpr Color White{255, 255, 255};
inline constexpr Color Silver{192, 192, 192};
inline constexpr Color Gray{128, 128, 128};
inline constexpr Color Red{255, 0, 0};
inline constexpr Color Teal{0, 128, 128};
}  // namespace colors

// Right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

// Values as the overlay records store them (0 to 4); Null draws nothing.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };
enum class BrushStyle { Solid, Clear };

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Bottom, Baseline };
struct TextAlign {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
};

// A device-independent bitmap as stored: rows bottom-up, each `stride` bytes (a multiple of 4);
// 24 bits per pixel are B, G, R; 32 bits B, G, R, unused; 8 bits index `palette`, which holds
// `paletteCount` entries of B, G, R, unused.
struct DibView {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int stride = 0;
    const std::uint8_t* bits = nullptr;
    const std::uint8_t* palette = nullptr;
    int paletteCount = 0;
};

}  // namespace platform
