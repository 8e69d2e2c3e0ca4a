// The 256-colour palette of displays of 8 bits per pixel or fewer. Such displays no longer
// exist, so the palette is computed only where one is asked for and never realised.
#include "viewer/window/Main.h"

#include <QScreen>
#include <QWindow>

std::vector<std::uint32_t> LogicalPaletteFor(int bitsPerPixel)
{
    if (bitsPerPixel > 8)
        return {};
    std::vector<std::uint32_t> entries(256);
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const std::uint32_t red = 36 * (i / 32);
        const std::uint32_t green = 36 * ((i / 4) % 8);
        const std::uint32_t blue = 85 * (i % 4);
        entries[i] = (red << 16) | (green << 8) | blue;
    }
    return entries;
}

void TMainForm::MakePalette()
{
    const QScreen* screen = this->screen();
    Display.PaletteData = LogicalPaletteFor(screen != nullptr ? screen->depth() : 32);
}
