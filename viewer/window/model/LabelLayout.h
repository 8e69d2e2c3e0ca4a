#pragma once
// The label column's rows: every overlay label sits in a text row right of the image, as near
// above its feature as the rows allow; labels that need several rows push their neighbours down,
// or up at the bottom of the view.

#include <vector>

// Entries of the row table; the rows of a view and their sentinel stay inside it.
constexpr int kLabelRowTableSize = 300;
// A label takes at most this many rows.
constexpr int kMaxLabelLines = 9;
// A label in the last row still has room for its further rows inside the table.
constexpr int kMaxLabelRows = kLabelRowTableSize - kMaxLabelLines;

// Label rows of a view `viewHeight` pixels high, capped at kMaxLabelRows.
int LabelRowCount(int viewHeight, int rowHeight);

struct TLabelRequest {
    double Depth = 0.0;  // metres
    int LineCount = 1;   // rows the label needs
};

struct TLabelGeometry {
    double TopDepth = 0.0;
    double BottomDepth = 0.0;
    double PixelsPerMetre = 0.0;
    int RowHeight = 14;
    int Rows = 0;          // from LabelRowCount
    bool Reverse = false;  // depths run upward from the bottom; deepest label first
};

struct TLabelPlace {
    int Request = 0;   // position in the requests
    int FirstRow = 0;  // row of the label's first line
};

// Places the labels that fit (at most one per row, shallowest first) and returns them in the
// order they were laid out; the others get no place.
std::vector<TLabelPlace> LayoutLabels(const std::vector<TLabelRequest>& requests, const TLabelGeometry& geometry);
