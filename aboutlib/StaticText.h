#pragma once
// One text item of the logo window: its text, font, colour, anchor point and alignment, and
// whether a black shadow is drawn 3 pixels down and right of it first.

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace corvana {

class TStaticText {
public:
    // The anchor is the top of the text; its left end, centre or right end by the alignment.
    enum class Anchor { Left, Centre, Right };

    QString Text;
    bool Shadow = false;
    Anchor Align = Anchor::Left;
    QFont Font;
    int X = 0;
    int Y = 0;
    QColor Color = Qt::black;

    void Draw(QPainter& painter) const;

private:
    void DrawAt(QPainter& painter, int x, int y, const QColor& color) const;
};

}  // namespace corvana
