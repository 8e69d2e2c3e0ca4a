/*
 * Draws one anchored text item. Draw sets the font and, for a shadowed item, paints a black copy 3
 * pixels down and right before the coloured text. DrawAt turns the anchor into a left edge and a
 * baseline.
 */
#include "aboutlib/StaticText.h"

#include <QFontMetrics>
#include <QPainter>

namespace corvana {

namespace {
constexpr int kShadowOffset = 3;
}

void TStaticText::Draw(QPainter& painter) const
{
    // An empty text draws nothing, not even its shadow.
    if (Text.isEmpty())
        return;
    painter.setFont(Font);
    if (Shadow)
        DrawAt(painter, X + kShadowOffset, Y + kShadowOffset, Qt::black);
    DrawAt(painter, X, Y, Color);
}

void TStaticText::DrawAt(QPainter& painter, int x, int y, const QColor& color) const
{
    const QFontMetrics metrics(Font);
    const int width = metrics.horizontalAdvance(Text);
    int left = x;
    if (Align == Anchor::Centre)
        left = x - width / 2;
    else if (Align == Anchor::Right)
        left = x - width;
    painter.setPen(color);
    // Y is the top of the text, so the baseline lies one ascent below it.
    painter.drawText(left, y + metrics.ascent(), Text);
}

}  // namespace corvana
