// The small form controls: the paint box hands its handler the platform canvas.
#include "platform/ui/Canvas.h"
#include "viewer/window/FormControls.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(PaintBox, HandlerDrawsOnTheBoxThroughTheCanvas)
{
    TPaintBox box;
    box.resize(20, 10);
    const QImage empty = box.grab().toImage();
    EXPECT_NE(empty.pixelColor(3, 3), QColor(255, 0, 0));

    box.OnPaint = [](platform::Canvas& canvas) {
        canvas.SetBrushColor(platform::colors::Red);
        canvas.FillRect({2, 2, 6, 6});
    };
    const QImage painted = box.grab().toImage();
    EXPECT_EQ(painted.pixelColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(painted.pixelColor(5, 5), QColor(255, 0, 0));
    // Right and bottom edges are left out, as on every canvas.
    EXPECT_NE(painted.pixelColor(6, 6), QColor(255, 0, 0));
}
