#pragma once
// The records a document's interpretation is made of: discontinuities with their value slots,
// crack widths, comments and links. Indices inside them are 1-based, 0 or -1 meaning none.

#include <cstdint>
#include <cstring>

// Link target kinds, comment types of the same letters, record kinds of the iteration.
constexpr std::int32_t kTargetWidth = 4;
constexpr std::int32_t kTargetDiscontinuity = 5;
constexpr std::int32_t kTargetComment = 6;
constexpr std::int32_t kLinkPicture = 2;
constexpr std::int32_t kLinkMedia = 4;
constexpr int kRecordDiscontinuities = 1;
constexpr int kRecordWidths = 2;
constexpr int kRecordComments = 4;

struct tagImageDiscontinuity {
    double RecDepth = 0.0;
    double AdjDepth = 0.0;
    double DipDir = 0.0;
    double Dip = 0.0;
    double Phase = 0.0;
    double Amplitude = 0.0;  // -1.0: a vertical plane of an older data file
    double LabelAngle = 0.0;
    double WidthValue = 0.0;
    std::int32_t WidthIndex = -1;
    std::int32_t CommentIndex = -1;
    std::int32_t PenStyle = 0;
    std::int32_t PenWidth = 1;
    std::int32_t PenColor = 0;  // COLORREF 0x00BBGGRR
    std::int32_t Reserved = 0;
};

struct tagImageWidth {
    double RecDepth1 = 0.0;
    double AdjDepth1 = 0.0;
    double RecDepth2 = 0.0;
    double AdjDepth2 = 0.0;
    double Angle1 = 0.0;
    double Angle2 = 0.0;
    double WidthValue = 0.0;
    std::int32_t ReservedIndex = -1;
    std::int32_t CommentIndex = -1;
    std::int32_t PenStyle = 0;
    std::int32_t PenWidth = 1;
    std::int32_t PenColor = 0;
    std::int32_t Reserved = 0;
};

struct tagImageComment {
    static constexpr std::size_t kTextLength = 128;

    std::int32_t CommentType = 0;  // 0 point, 1 range, 2 line, 3 marker, 4 "LW", 5 "LD"
    std::int32_t ReservedIndex = -1;
    double RecDepth1 = 0.0;
    double AdjDepth1 = 0.0;
    double RecDepth2 = 0.0;
    double AdjDepth2 = 0.0;
    double Angle1 = 0.0;
    double Angle2 = 0.0;
    std::int32_t PenStyle = 0;
    std::int32_t PenWidth = 1;
    std::int32_t PenColor = 0;
    char CommentText[kTextLength + 1] = {};  // 128 bytes of text and its NUL
    char Reserved[3] = {};
};

struct tagImageLink {
    std::int32_t LinkType = 0;     // 2 picture, 4 media clip
    std::int32_t TargetKind = 0;   // 4 width, 5 discontinuity, 6 comment
    std::int32_t TargetIndex = 0;  // 1-based in the target's list
    std::int32_t EntryNo = 0;      // 1-based in the image list
};

// One value of a custom template column: a double, an integer or an orientation pair.
struct tagValueSlot {
    unsigned char Bytes[16] = {};

    std::int32_t Int() const
    {
        std::int32_t value;
        std::memcpy(&value, Bytes, sizeof value);
        return value;
    }
    void SetInt(std::int32_t value) { std::memcpy(Bytes, &value, sizeof value); }
    double Double(int which = 0) const
    {
        double value;
        std::memcpy(&value, Bytes + which * sizeof(double), sizeof value);
        return value;
    }
    void SetDouble(double value, int which = 0) { std::memcpy(Bytes + which * sizeof(double), &value, sizeof value); }
};

// The row form: a discontinuity and its value slots. The row table holds the record and at
// most 31 value columns, so only the first 31 slots ever carry values.
struct tagDiscontinuityRow {
    static constexpr int kSlotCount = 32;
    static constexpr int kMaxValueColumns = 31;

    tagImageDiscontinuity Record;
    tagValueSlot Slots[kSlotCount];
};

static_assert(sizeof(tagImageDiscontinuity) == 88);
static_assert(sizeof(tagImageWidth) == 80);
static_assert(sizeof(tagImageComment) == 200);
static_assert(sizeof(tagImageLink) == 16);
