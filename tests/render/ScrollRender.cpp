// Auto scroll's block render on a generated image, driven by the auto-scroll model, and the
// scroll paint's clearing of the scale and label columns between frames.
#include "viewer/window/render/ScrollRender.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <memory>

#include "tests/support/PaintColours.h"
#include "tests/support/SampleImageTest.h"
#include "tools/MoxSample.h"
#include "viewer/imaging/MoxImageFile.h"
#include "viewer/window/model/Motion.h"
#include "viewer/window/render/ViewPainter.h"

namespace {

using platform::Canvas;
using namespace painttest;

constexpr int kViewHeight = 200;
constexpr int kOffsets[3] = {20, -10, 5};
constexpr int kBrightness = 40;

// Zoom 1/1 (one 0.5 mm line a row, 360 wide) or 2/1 (two rows a line, 720 wide).
TViewLayout FlatLayout(int zoomStep)
{
    const double zoom = zoomStep == 0 ? 2.0 : 1.0;
    TViewLayout layout;
    layout.TopMargin = kTop;
    layout.ViewHeight = layout.ScaleHeight = layout.ProjectionHeight = kViewHeight;
    layout.ImageWidth = static_cast<int>(360 * zoom);
    layout.LabelLeft = layout.ImageLeft + layout.ImageWidth + 5;
    layout.PixelsPerMetre = 2000 * zoom;
    layout.DepthStep = 0.05 / zoom;
    layout.PixelsPerStep = 100;
    return layout;
}

// A generated image 0.5 mm a line from 10 m with colour offsets in its header, loaded for the
// static view with the user's brightness, as the window has it when auto scroll starts.
class ScrollRender : public SampleImageTest {
protected:
    void SetUp() override
    {
        options.lineCount = 1200;
        std::copy(std::begin(kOffsets), std::end(kOffsets), std::begin(options.colourOffsets));
        ASSERT_NO_FATAL_FAILURE(WriteSample("SCROLL.MOX"));
    }

    void Load(int zoomStep, double depth)
    {
        layout = FlatLayout(zoomStep);
        TStripChoices choices;
        choices.ZoomStep = zoomStep;
        colours.Background = kBackground;
        colours.Brightness = kBrightness;
        ASSERT_EQ(LoadImageStrip(strips, file, path, choices, layout, header, colours, depth), 1);
        TScrollSource source;
        source.Strips = &strips;
        source.ImageFile = &file;
        source.Header = header;
        source.Colours = colours;
        source.Layout = layout;
        render = std::make_unique<TScrollRender>(source);
        for (auto& bitmap : bitmaps)
            bitmap = std::make_unique<platform::Bitmap>(layout.ImageWidth, 2 * kViewHeight, platform::colors::Red);
    }

    TScrollView View() const
    {
        TScrollView view;
        view.ViewHeight = layout.ViewHeight;
        view.DepthStep = layout.DepthStep;
        view.PixelsPerStep = layout.PixelsPerStep;
        view.TopDepth = options.topDepth;
        view.BottomDepth = samplegen::SampleLineDepth(options, options.lineCount - 1);
        return view;
    }

    void Render(const TScrollBlock& block) { render->RenderBlock(*bitmaps[block.Bitmap], block); }

    int RowsPerLine() const { return layout.ImageWidth / 360; }
    int LinesPerBlock() const { return kViewHeight / RowsPerLine(); }

    // Pixel `p` of image line `line` as the scroll shows it: header offsets, no brightness.
    QRgb LinePixel(int line, int p) const
    {
        const std::vector<std::uint8_t> bytes = samplegen::SampleLineBytes(options, line);
        const auto corrected = [&](int channel) { return std::clamp(bytes[4 + 3 * p + channel] + kOffsets[channel], 0, 255); };
        return qRgb(corrected(0), corrected(1), corrected(2));
    }

    // Expects target row `row` to show image line `line` across the width.
    void ExpectLineAt(const platform::Bitmap& target, int row, int line) const
    {
        for (int p : {0, 90, 359})
            EXPECT_EQ(target.Image().pixel(p * RowsPerLine(), row), LinePixel(line, p)) << "row " << row << " line " << line;
    }

    TViewLayout layout;
    TStripColours colours;
    RMoxImageFile file;
    TImageStrips strips;
    std::unique_ptr<TScrollRender> render;
    std::array<std::unique_ptr<platform::Bitmap>, 2> bitmaps;
};

class BlockAtADepth : public ScrollRender, public testing::WithParamInterface<int> {};

TEST_P(BlockAtADepth, ShowsTheLinesFromItsDepthAtTheRowsTheLayoutGives)
{
    const int first = 100;
    Load(GetParam(), samplegen::SampleLineDepth(options, first));
    Render({0, samplegen::SampleLineDepth(options, first)});
    const platform::Bitmap& target = *bitmaps[0];
    const int perLine = RowsPerLine();
    for (int line : {0, 1, 37, LinesPerBlock() - 1}) {
        ExpectLineAt(target, line * perLine, first + line);
        ExpectLineAt(target, line * perLine + perLine - 1, first + line);
        ExpectLineAt(target, kViewHeight + line * perLine, first + LinesPerBlock() + line);
    }
    // The strip stays at the lower half's depth, without the brightness: the static view must
    // read it again.
    ASSERT_TRUE(strips.ReadDepth().has_value());
    EXPECT_DOUBLE_EQ(*strips.ReadDepth(), samplegen::SampleLineDepth(options, first) + render->BlockMetres());
}

INSTANTIATE_TEST_SUITE_P(Zooms, BlockAtADepth, testing::Values(1, 0));

TEST_F(ScrollRender, ConsecutiveBlocksJoinWithoutAGapOrOverlap)
{
    const int first = 50;
    const int block = kViewHeight;  // lines a half at 1/1
    Load(1, samplegen::SampleLineDepth(options, first));
    TMotion motion;
    motion.Speed = kSpeedFast;
    ASSERT_TRUE(motion.AutoScrollClick(View(), samplegen::SampleLineDepth(options, first)));
    Render(motion.Scroll.FrontBlock());
    const QImage firstBlock = bitmaps[0]->Image().copy();
    ExpectLineAt(*bitmaps[0], 0, first);
    ExpectLineAt(*bitmaps[0], 2 * kViewHeight - 1, first + 2 * block - 1);

    Render(motion.Scroll.RequestBackBlock());
    motion.RenderDone(1);
    const QImage secondBlock = bitmaps[1]->Image().copy();
    EXPECT_EQ(secondBlock.copy(0, 0, 360, kViewHeight), firstBlock.copy(0, kViewHeight, 360, kViewHeight));
    ExpectLineAt(*bitmaps[1], kViewHeight, first + 2 * block);
    ExpectLineAt(*bitmaps[1], 2 * kViewHeight - 1, first + 3 * block - 1);

    // Marked to see that the next block carries the strip over instead of reading it again.
    strips.Strip()->FillRows(0, 1, qRed(kMarker), qGreen(kMarker), qBlue(kMarker));
    while (motion.OnRotTimer() != TMotionTick::RenderNext)
        motion.Scroll.TakePaintOffset();
    const TScrollBlock third = motion.Scroll.BackBlock();
    ASSERT_EQ(third.Bitmap, 0);
    Render(third);
    const QImage& thirdBlock = bitmaps[0]->Image();
    EXPECT_EQ(thirdBlock.pixel(10, 0), kMarker);
    EXPECT_EQ(thirdBlock.copy(0, 1, 360, kViewHeight - 1), secondBlock.copy(0, kViewHeight + 1, 360, kViewHeight - 1));
    ExpectLineAt(*bitmaps[0], kViewHeight, first + 3 * block);
    ExpectLineAt(*bitmaps[0], 2 * kViewHeight - 1, first + 4 * block - 1);
}

TEST_F(ScrollRender, RowsPastTheImagesEndShowBackground)
{
    const int first = options.lineCount - 300;
    Load(1, samplegen::SampleLineDepth(options, first));
    Render({1, samplegen::SampleLineDepth(options, first)});
    const platform::Bitmap& target = *bitmaps[1];
    ExpectLineAt(target, kViewHeight + 99, options.lineCount - 1);
    for (int row : {kViewHeight + 100, 2 * kViewHeight - 1})
        EXPECT_EQ(target.Image().pixel(200, row), Rgb(kBackground)) << row;
}

// A half that starts past the image's last line shows no copy of that line: it is background
// from its first row, as the static view shows rows past the end.
TEST_F(ScrollRender, HalfWhollyPastTheImagesEndIsBackground)
{
    const int first = options.lineCount - 150;
    Load(1, samplegen::SampleLineDepth(options, first));
    Render({1, samplegen::SampleLineDepth(options, first)});
    const platform::Bitmap& target = *bitmaps[1];
    ExpectLineAt(target, 149, options.lineCount - 1);
    for (int row : {150, kViewHeight - 1, kViewHeight, kViewHeight + 1, 2 * kViewHeight - 1})
        for (int x : {0, 200, 359})
            EXPECT_EQ(target.Image().pixel(x, row), Rgb(kBackground)) << "row " << row << " x " << x;
}

// The scroll paint's frames: each clears what the last left in the scale and label columns.
class ScrollFrames : public testing::Test {
protected:
    ScrollFrames() : front(360, 2 * kViewHeight, platform::colors::Gray)
    {
        state.Layout = FlatLayout(1);
        state.Background = kBackground;
        state.ScrollOrigin = 10.0;
    }

    void Frame(QImage& surface, double depth)
    {
        state.CurrentDepth = depth;
        Canvas canvas(surface);
        TPaintHooks hooks;
        hooks.DrawOverlays = [&](Canvas& on) {
            on.SetBrushColor({1, 2, 3});
            on.FillRect({state.Layout.LabelLeft + 10, static_cast<int>(depth * 100) % 150 + kTop, state.Layout.LabelLeft + 40,
                         static_cast<int>(depth * 100) % 150 + kTop + 12});
        };
        DrawScrollView(canvas, state, front, 0, hooks);
    }

    TViewState state;
    platform::Bitmap front;
};

TEST_F(ScrollFrames, ClearTheScaleAndLabelColumnsOverTheirFullHeight)
{
    QImage scrolled(state.Layout.PaintBoxWidth(), kTop + kViewHeight + 60, QImage::Format_RGB32);
    scrolled.fill(kMarker);
    Frame(scrolled, 10.0137);
    Frame(scrolled, 10.4521);
    QImage fresh(scrolled.size(), QImage::Format_RGB32);
    fresh.fill(qRgb(0, 255, 255));
    Frame(fresh, 10.4521);

    const TViewLayout& layout = state.Layout;
    const int height = scrolled.height();
    EXPECT_EQ(scrolled.copy(0, 0, layout.ImageLeft, height), fresh.copy(0, 0, layout.ImageLeft, height));
    const int labelsLeft = layout.ImageLeft + layout.ImageWidth;
    EXPECT_EQ(scrolled.copy(labelsLeft, 0, scrolled.width() - labelsLeft, height),
              fresh.copy(labelsLeft, 0, scrolled.width() - labelsLeft, height));
    for (int y : {0, kTop + kViewHeight, height - 1}) {
        EXPECT_EQ(scrolled.pixel(2, y), Rgb(kBackground)) << y;
        EXPECT_EQ(scrolled.pixel(layout.LabelLeft + layout.LabelWidth - 1, y), Rgb(kBackground)) << y;
    }
}

}  // namespace
