#include "viewer/window/model/PanelFit.h"

#include <algorithm>
#include <cstddef>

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
