#pragma once
// Dialog units of the library's dialogs, whose font is Arial 9 at 96 dots per inch: a dialog
// unit is a quarter of the font's average character width (7 pixels) across and an eighth of
// its height (15 pixels) down, rounded as the window system rounds them.

#include <QRect>
#include <cmath>

namespace corvana {

inline constexpr int kBaseUnitX = 7;
inline constexpr int kBaseUnitY = 15;
// The modal dialog frame drawn around a window without caption.
inline constexpr int kModalFrameWidth = 3;

inline int DialogUnitsToPixelsX(int units)
{
    return static_cast<int>(std::lround(units * kBaseUnitX / 4.0));
}

inline int DialogUnitsToPixelsY(int units)
{
    return static_cast<int>(std::lround(units * kBaseUnitY / 8.0));
}

inline QRect DialogUnitsToPixels(int x, int y, int width, int height)
{
    return {DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(width),
            DialogUnitsToPixelsY(height)};
}

}  // namespace corvana
