#include "viewer/window/model/PanelFit.h"

#include "viewer/window/model/Measurement.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

std::vector<TRowControl> FitRow(const std::vector<TRowControl>& design, const std::vector<int>& needed, int gap)
{
    std::vector<TRowControl> placed;
    placed.reserve(design.size());
    for (std::size_t i = 0; i < design.size(); ++i) {
        TRowControl control = design[i];
        if (i < needed.size())
            control.Width = std::max(control.Width, needed[i]);
        if (!placed.empty())
            control.Left = std::max(control.Left, placed.back().Left + placed.back().Width + gap);
        placed.push_back(control);
    }
    return placed;
}

int ColumnWidthFor(const std::vector<int>& rightEdges, int margin)
{
    int width = 0;
    for (const int edge : rightEdges)
        width = std::max(width, edge + margin);
    return width;
}

int ColumnWidth(const TColumnFit& fit)
{
    return std::max(fit.MinWidth, std::min(std::max(fit.UserWidth, fit.TextsNeed), fit.Room));
}

bool TReadingsOf::operator==(const TReadingsOf& other) const
{
    // The header's values that the layouts, the scroll ranges and the angles read.
    const auto readingsOf = [](const tagMoxImageHeader& header) {
        return std::tuple(header.RecStart, header.RecEnd, header.TagStep, header.PixelLine, header.ExpandMode);
    };
    return View == other.View && readingsOf(Header) == readingsOf(other.Header) && CurrentTop == other.CurrentTop;
}

std::string WidestReadingOverZooms(const TReadingsOf& image, const std::function<int(const std::string&)>& textWidth)
{
    std::string widest;
    int widestWidth = -1;
    for (const TZoomViews& zoom : ViewsOverZooms(image.View, image.Header)) {
        const TViewLayout& layout = zoom.Layout;
        std::vector<double> viewTops{zoom.FirstTop};
        if (zoom.Scroll)
            viewTops.push_back(zoom.Scroll->Grid.DepthAt(zoom.Scroll->LastPosition));
        if (image.CurrentTop && zoom.ZoomStep == image.View.Choices.ZoomStep)
            viewTops.push_back(*image.CurrentTop);
        const TPointerGeometry geometry{image.View.Choices.ViewMode, layout.ImageLeft,     layout.ImageWidth,
                                        layout.TopMargin,            layout.ViewHeight,    layout.DepthStep,
                                        layout.PixelsPerStep,        0.0,                  image.Header.ExpandMode};
        const std::string reading = WidestPointerReading(geometry, viewTops, textWidth);
        const int width = reading.empty() ? -1 : textWidth(reading);
        if (width > widestWidth) {
            widestWidth = width;
            widest = reading;
        }
    }
    return widest;
}
