#pragma once
// How a message box lays out its text: the lines its label takes in the label's font, and
// whether the text shows whole in the label and the label in the box.

#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <QWidget>

struct TextLines {
    int lines = 0;
    bool whole = false;
};

// No lines for a window that is not a message box.
inline TextLines LinesOf(const QWidget& box)
{
    const auto* messageBox = qobject_cast<const platform::MessageBoxWindow*>(&box);
    if (messageBox == nullptr)
        return {};
    const QLabel& label = messageBox->TextLabel();
    const QFontMetrics metrics = label.fontMetrics();
    const int flags = label.wordWrap() ? Qt::TextWordWrap : 0;
    const QRect needed = metrics.boundingRect(label.contentsRect(), flags, label.text());
    const QRect inBox(label.mapTo(&box, QPoint(0, 0)), label.size());
    return {qRound(static_cast<double>(needed.height()) / metrics.lineSpacing()),
            label.contentsRect().contains(needed) && box.rect().contains(inBox)};
}

// The width of `text` in the application's font.
inline int TextWidth(const QString& text)
{
    return QFontMetrics(QApplication::font()).horizontalAdvance(text);
}
