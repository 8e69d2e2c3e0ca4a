#pragma once
// The program's own pictures, drawn in code: the tool-bar and menu glyphs (ImageList1 and its
// greyed twin ImageList2, 20 x 20), the speed-button glyphs and the window icon.

#include <QIcon>
#include <QPixmap>

// Indices of ImageList1, in the order the tool bar uses them.
enum class ToolGlyph {
    Exit = 0,
    OpenImage,
    OpenData,
    ZoomIn,
    ZoomOut,
    FlatView,
    OuterView,
    InnerView,
    RotateLeft,
    RotateRight,
};
constexpr int kToolGlyphCount = 10;
constexpr int kToolGlyphSize = 20;

// One glyph of ImageList1 (enabled) or ImageList2 (disabled).
QPixmap ToolGlyphPixmap(ToolGlyph glyph, bool enabled);
// Both images of a glyph, for buttons and menu items.
QIcon ToolGlyphIcon(ToolGlyph glyph);

// The speed buttons of the measuring panel (25 x 25, two glyphs each) and the link button.
QIcon RetryGlyphIcon();
QIcon AddGlyphIcon();
QIcon LinkGlyphIcon();

// The program's window icon in the usual sizes.
QIcon ProgramIcon();
