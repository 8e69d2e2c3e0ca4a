#pragma once
// Colours the render tests paint with: a background no image pixel has, a marker for strip rows,
// and the view's top margin they lay the picture out under.

#include <QColor>

#include "platform/system/Pixels.h"

namespace painttest {

constexpr platform::Color kBackground{10, 200, 30};
constexpr QRgb kMarker = qRgb(255, 0, 255);
constexpr int kTop = 30;

inline QRgb Rgb(platform::Color color)
{
    return qRgb(color.red, color.green, color.blue);
}

}  // namespace painttest
