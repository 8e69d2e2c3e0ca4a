/*
 * Lays out the left column. FitRow widens hand-placed controls and pushes later ones right, and
 * WrapToolRows assigns tool-bar items to rows. ColumnWidthFor, ColumnWidth and
 * WidestReadingReached give the width the column needs and the width it gets. The functions share
 * no state; the caller measures the texts and passes the results in.
 */
#include "viewer/window/model/PanelFit.h"

#include "viewer/window/model/Measurement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

std::vector<TRowControl> FitRow(const std::vector<TRowControl>& design, const std::vector<int>& needed, int gap)
{
    std::vector<TRowControl> placed;
    placed.reserve(design.size());
    for (std::size_t i = 0; i < design.size(); ++i) {
        TRowControl control = design[i];
        // Controls past the end of `needed` keep their design width.
        if (i < needed.size())
            control.Width = std::max(control.Width, needed[i]);
        if (!placed.empty())
            control.Left = std::max(control.Left, placed.back().Left + placed.back().Width + gap);
        placed.push_back(control);
    }
    return placed;
}

std::vector<TToolPlace> WrapToolRows(const std::vector<TToolItem>& items, int rowWidth)
{
    std::vector<TToolPlace> places;
    places.reserve(items.size());
    TToolPlace next;
    bool rowEnded = false;
    for (const TToolItem& item : items) {
        // The sum is widened to 64 bits so a left edge near the int limit plus a width cannot
        // overflow the comparison. With rowWidth 100, items 60 and 50 place the second on row 1 at
        // left 0.
        const bool fits = static_cast<std::int64_t>(next.Left) + item.Width <= rowWidth;
        // A row's first item (left 0) stays put even when too wide, and so does a separator that
        // does not fit. That separator ends the row instead, through rowEnded on the following
        // item.
        if (rowEnded || (!fits && next.Left > 0 && !item.Separator))
            next = {next.Row + 1, 0};
        places.push_back(next);
        next.Left += item.Width;
        // A separator that does not fit stays past the row's end and sends the next item to a new
        // row.
        rowEnded = item.EndsRow || (item.Separator && !fits);
    }
    return places;
}

int ColumnWidthFor(const std::vector<int>& rightEdges, int margin)
{
    int width = 0;
    // No edges give width 0.
    for (const int edge : rightEdges)
        width = std::max(width, edge + margin);
    return width;
}

int ColumnWidth(const TColumnFit& fit)
{
    // User 200, texts 260, room 240 and minimum 150 give 240. With room 100 the result is 150,
    // since the minimum wins over the room.
    return std::max(fit.MinWidth, std::min(std::max(fit.UserWidth, fit.TextsNeed), fit.Room));
}

std::string WidestReadingReached(const std::vector<TReachedView>& views, int expandMode,
                                 const std::function<int(const std::string&)>& textWidth)
{
    std::string widest;
    int widestWidth = -1;
    for (const TReachedView& view : views) {
        const TViewLayout& layout = view.Layout;
        for (const TViewRows& rows : view.ReadingViews) {
            // A geometry is built per reading view, so each view's own height and top row are
            // measured.
            const TPointerGeometry geometry{view.Choices.ViewMode, layout.ImageLeft,  layout.ImageWidth,
                                            layout.TopMargin,      rows.ViewHeight,   layout.DepthStep,
                                            layout.PixelsPerStep,  0.0,               expandMode};
            const std::string reading = WidestPointerReading(geometry, {rows.Top}, textWidth);
            // An empty reading counts as -1 and never displaces an earlier one. If every reading
            // is empty, the result stays empty.
            const int width = reading.empty() ? -1 : textWidth(reading);
            // The strict comparison keeps the first of equally wide readings.
            if (width > widestWidth) {
                widestWidth = width;
                widest = reading;
            }
        }
    }
    return widest;
}
