#pragma once
// The overlay drawer: for each discontinuity its sinusoid trace and orientation label, for each
// width its bar and value label, for each comment its mark and wrapped text, the leaders that
// join features to their labels in the label column right of the image, and the buttons that
// open linked files. It keeps copies of the records it is given and knows nothing of the
// document; the overlay collection fills it at every paint.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/system/Pixels.h"
#include "viewer/document/OverlayRecords.h"

namespace platform {
class Canvas;
}

// The link buttons are widgets of the window; the drawer only says where they go.
class TLinkButtonHost {
public:
    virtual ~TLinkButtonHost() = default;
    // A 15 x 15 button at (left, top) of the image box, named `name`; a click opens link `link`
    // (0-based).
    virtual void CreateLinkButton(int left, int top, const std::string& name, int link) = 0;
    virtual void DeleteLinkButtons() = 0;
};

struct TDrawItem {
    static constexpr int kDiscontinuity = 1;
    static constexpr int kWidth = 2;
    static constexpr int kComment = 4;

    double LabelDepth = 0.0;
    double LabelAngle = 0.0;
    int LabelRow = 0;
    int LineCount = 0;
    int PenStyle = 0;
    int PenWidth = 1;
    int PenColor = 0;  // COLORREF 0x00BBGGRR
    // 0 none; > 0 the width item paired with this discontinuity; < 0 minus the item this one
    // belongs to (a paired width or an attached comment).
    int Partner = 0;
    int LinkedComment = 0;  // item of the comment attached to this one, 0 none
    int Kind = 0;
    int RecordIndex = 0;
    std::variant<tagImageDiscontinuity, tagImageWidth, tagImageComment> Record;
    int Link = -1;  // 0-based link position, -1 none
    // A comment's text cut into the rows of the label column, as the byte ends of the rows; cut
    // when the comment is first added with that text, and drawn from there.
    std::vector<std::size_t> TextRowEnds;
};

class TDrawLines {
public:
    static constexpr int kMaxItems = 300;

    TDrawLines(platform::Canvas* canvas, TLinkButtonHost* buttons);
    ~TDrawLines();
    TDrawLines(const TDrawLines&) = delete;
    TDrawLines& operator=(const TDrawLines&) = delete;

    void SetCanvas(platform::Canvas* canvas) { canvas_ = canvas; }
    // Row height follows the canvas's font, so the canvas is set first.
    void SetGeometry(int imageLeft, int imageTop, double pixelsPerDegree, double pixelsPerMetre, double topDepth,
                     int gap, int labelWidth, int viewHeight, int imageWidth);
    void SetTopDepth(double depth);
    void SetFlags(bool mirror, bool reverse);
    void SetNotation(int notation) { notation_ = notation; }
    void SetShowTraces(bool show) { showTraces_ = show; }
    void SetTextColor(platform::Color color) { textColor_ = color; }
    // Width labels show 0 to 5 of them: the document's value can be any number.
    void SetWidthDecimals(int decimals);
    // Link buttons are made by the next Draw (after a strip read).
    void SetMakeButtons(bool make) { makeButtons_ = make; }
    bool MakeButtons() const { return makeButtons_; }
    // The buttons go now and are made again by the next Draw: the document, Show data or auto
    // scroll changed, so their links are stale.
    void RenewLinkButtons();

    void Clear();
    // Each add returns the new item's number (1-based), or the count when 300 items are held.
    int AddDiscontinuity(int recordIndex, const tagImageDiscontinuity& record, int link);
    // 0 (nothing added) when an angle exceeds 360.
    int AddWidth(int recordIndex, const tagImageWidth& record, int link);
    int AddComment(int recordIndex, const tagImageComment& record, int link);
    // Attaches comment `commentIndex` to item `owner`; its text is drawn under the owner's label.
    int AddLinkedComment(int owner, int commentIndex, const tagImageComment& comment);
    // Puts the width's label under the discontinuity's; the previous partner, or -1 when either
    // record has no item.
    int PairWidth(int discontinuityIndex, int widthIndex);
    // Lays out the labels and draws every item.
    void Draw();

    int Count() const { return static_cast<int>(items_.size()); }
    const TDrawItem& Item(int number) const { return items_[number - 1]; }
    int Rows() const { return rows_; }
    int RowHeight() const { return rowHeight_; }

    // Drawing primitives, in pixels relative to the image origin.
    struct Point {
        int x = 0;
        int y = 0;
    };
    Point Project(double depth, double angle) const;
    void MoveTo(int x, int y);
    // Clipped at the view's top and bottom; the last point stays where MoveTo put it.
    void LineTo(int x, int y);
    // Clipped at the image's left edge.
    void DrawSegment(int x1, int y1, int x2, int y2);
    void DrawTrace(int style, double amplitude, double phase, double depth);
    // Rows the text takes in the label column.
    int CountTextLines(std::string_view text) const;

    // Whether AddWidth takes the width: it refuses one whose angles exceed a turn.
    static bool TakesWidth(const tagImageWidth& record);
    // How far into the label column a label's text of `textWidth` pixels reaches from its indent
    // (further in for a width whose label stands under its discontinuity's).
    static int LabelTextEnd(int textWidth, bool underDiscontinuity);
    // How far right of the label column's left edge a link button stands, given how far its
    // row's text reaches: at its place, or right of a text that reaches further.
    static int LinkButtonOffset(int rowTextEnd);
    // The labels' texts: a discontinuity's orientation in a notation, a width's value with its
    // unit, a marker's depth.
    static std::string DiscontinuityLabel(const tagImageDiscontinuity& record, int notation);
    static std::string WidthLabel(const tagImageWidth& record, int decimals);
    static std::string MarkerLabel(const tagImageComment& record);
    // The width of the first row of a comment's text as the label column cuts it on `canvas`.
    static int FirstTextRowWidth(const platform::Canvas& canvas, std::string_view text);

private:
    std::vector<std::size_t> CutTextLines(std::string_view text) const;
    // The rows of a comment's text as cut before, kept for the next Draw.
    const std::vector<std::size_t>& KeptTextRows(std::string_view text);
    struct TextRowsCache;
    // The rows of the item's comment text, as they were cut; none for an item without one.
    std::vector<std::string_view> TextRows(const TDrawItem& item) const;
    static std::int64_t RecordKey(int kind, int recordIndex);
    TDrawItem& NewItem(int kind, int recordIndex);
    void ShiftRecordIndices(int kind, int recordIndex);
    void AssignRow(int number);
    void LayoutLabels();
    void DrawItem(int number);
    void DrawCommentMark(const TDrawItem& item, int number, std::string& text);
    void DrawTextLines(int number, int firstRow);
    int ProjectX(double angle) const;
    int ProjectY(double depth) const;
    // The columns' x and sines of a trace, worked out once for the geometry and phase.
    struct TraceCache;
    const TraceCache& TraceColumns();
    const std::vector<double>& TraceSines(double phase);
    void MoveToPoint(double depth, double angle);
    void LineToPoint(double depth, double angle);
    void DrawSegmentAt(double depth1, double angle1, double depth2, double angle2);
    void TextAt(int x, int y, std::string_view text);
    int RowBottom(const TDrawItem& item) const { return (item.LabelRow + 1) * rowHeight_; }
    // `textEnd`: how far into the label column the text of the button's row reaches.
    void AddLinkButton(int x, int y, int link, int textEnd);
    int RowTextEnd(const TDrawItem& item, std::string_view text) const;
    void ApplyPen(const TDrawItem& item);

    platform::Canvas* canvas_ = nullptr;
    TLinkButtonHost* buttons_ = nullptr;
    Point last_;
    bool makeButtons_ = false;
    int notation_ = 5;
    bool showTraces_ = true;
    platform::Color textColor_ = platform::colors::Black;
    double topDepth_ = 0.0;
    double bottomDepth_ = 0.0;
    double leftAngle_ = -180.0;
    double rightAngle_ = 180.0;
    double pixelsPerDegree_ = 1.0;
    double pixelsPerMetre_ = 1.0;
    int imageLeft_ = 0;
    int imageTop_ = 0;
    int imageWidth_ = 0;
    int viewHeight_ = 0;
    int labelWidth_ = 80;
    int gap_ = 5;
    int rowHeight_ = 14;
    std::vector<TDrawItem> items_;
    // The first item of each record held, by RecordKey.
    std::unordered_map<std::int64_t, int> firstItems_;
    // The highest record index held, by kind.
    std::array<int, TDrawItem::kComment + 1> highestRecordIndex_;
    int rows_ = 0;
    // Rows handed out by AssignRow; none is given back before Clear.
    int assignedRows_ = 0;
    bool mirror_ = false;
    bool reverse_ = false;
    int widthDecimals_ = 1;
    std::unique_ptr<TraceCache> traceCache_;
    std::unique_ptr<TextRowsCache> textRowsCache_;
    // Counts the Draw calls; sines of phases that a Draw did not use are dropped at its end.
    unsigned drawCount_ = 0;
};
