// The adjustment and annotation sections of the document file.

#include "viewer/document/MxeData.h"

#include "viewer/document/DirectionAdjustManager.h"
#include "viewer/document/DiscontinuityManager.h"
#include "viewer/document/Orientation.h"

namespace {

// Comment type letters; -1 for any other text.
std::int32_t CommentTypeOf(const std::string& letters)
{
    // The position in this table is the returned type, so "P" gives 0 and "LD" gives 5; the match
    // is exact and case-sensitive, and any other text gives -1, which makes ReadComment drop the
    // line.
    static const char* const types[] = {"P", "B", "H", "W", "LW", "LD"};
    for (std::int32_t i = 0; i < 6; ++i) {
        if (letters == types[i])
            return i;
    }
    return -1;
}

// Link target letters for ReadImageLink. "LC" is accepted here, while "P", "B", "H" and "W" are
// not, so a link line carrying one of those is dropped.
std::int32_t TargetKindOf(const std::string& letters)
{
    if (letters == "LD")
        return kTargetDiscontinuity;
    if (letters == "LW")
        return kTargetWidth;
    if (letters == "LC")
        return kTargetComment;
    return -1;
}

// A line whose first column is exactly "Num" is not a record, and every list section below skips
// it.
bool IsNumLine(TVnDataLine& line)
{
    return line.GetString(0) == "Num";
}

// The value columns of a discontinuity line from column 14 on, one entry per slot type.
void ReadValueColumns(TVnDataLine& line, const TDiscontinuityManager& manager, tagDiscontinuityRow& row)
{
    // Columns 0 to 13 hold the fixed fields that ReadDiscontinuity reads. Each slot normally takes
    // one column, but types 5 and 6 take two through the inner ++column, which shifts every later
    // slot. With ValueCount 2 and slot types {5, 1}, slot 0 reads columns 14 and 15 and slot 1
    // reads column 16.
    int column = 14;
    for (std::int32_t i = 0; i < manager.ValueCount; ++i, ++column) {
        tagValueSlot& slot = row.Slots[i];
        // An unknown slot type reads nothing from its column and leaves the slot as it was built.
        switch (manager.SlotTypes[static_cast<std::size_t>(i)]) {
        case 1:
        case 2: slot.SetDouble(line.GetDouble(column)); break;
        case 3:
        case 4:
        case 8:
        case 9: slot.SetInt(line.GetInt(column)); break;
        case 5: {
            const double strike = line.GetInt(column);
            const double dip = line.GetInt(++column);
            // The two integer columns are taken as dip direction and dip and stored as strike and
            // dip. For example, (30, 40) becomes (-60, 40), and a direction above 180 yields a
            // negative dip, so (300, 40) gives (30, -40).
            const OrientationPair converted = ConvertOrientation(REC_DIR_DIP, {strike, dip}, REC_STR_DIP);
            slot.SetDouble(converted.First, 0);
            // A dip of exactly 90, which only directions up to 180 produce, is stored as -90.
            slot.SetDouble(converted.Second == 90.0 ? -90.0 : converted.Second, 1);
            break;
        }
        case 6: {
            // These columns stay as dip direction and dip. A negative direction is moved once into
            // range, so -30 is stored as 330.
            double direction = line.GetInt(column);
            const double dip = line.GetInt(++column);
            if (direction < 0)
                direction += 360.0;
            slot.SetDouble(direction, 0);
            slot.SetDouble(dip, 1);
            break;
        }
        default: break;
        }
    }
}

}  // namespace

bool TMxeData::ReadDepthAdjust(tagDepthPair& start, tagDepthPair& end, TStaticListSortDouble& pairs,
                               std::int32_t& linearOnly, std::int32_t& measurement)
{
    // The first column of each line picks the output it writes. Unknown keys are ignored, a
    // repeated Start, End, Interpolation or Measurement line overwrites the earlier one, and each
    // Data line adds one pair. An output that no line names keeps the caller's value.
    return ReadSection("[DepthAdjust]", Missing::Succeeds, [&](TVnDataLine& line) {
        const std::string key = line.GetString(0);
        if (key == "Interpolation") {
            // Any non-zero value counts as 1.
            linearOnly = line.GetInt(1) != 0 ? 1 : 0;
        } else if (key == "Measurement") {
            measurement = line.GetInt(1);
        } else if (key == "Start") {
            start = {line.GetDouble(1), line.GetDouble(2)};
        } else if (key == "End") {
            end = {line.GetDouble(1), line.GetDouble(2)};
        } else if (key == "Data") {
            const tagDepthPair pair{line.GetDouble(1), line.GetDouble(2)};
            pairs.Add(&pair);
        }
    });
}

bool TMxeData::ReadDirAdjust(TStaticListSortDouble& records)
{
    return ReadSection("[DirAdjust]", Missing::Succeeds, [&](TVnDataLine& line) {
        if (IsNumLine(line))
            return;
        // Every line other than the count line becomes one record from columns 0 to 4, with no
        // checks.
        const tagDirectionRecord record{line.GetDouble(0), line.GetDouble(1), line.GetDouble(2), line.GetDouble(3),
                                        line.GetInt(4)};
        records.Add(&record);
    });
}

bool TMxeData::ReadDiscontinuity(TDiscontinuityManager& discontinuities)
{
    return ReadSection("[Discontinuity]", Missing::Succeeds, [&](TVnDataLine& line) {
        // While the manager's Rows tests false, every line is skipped.
        if (IsNumLine(line) || !discontinuities.Rows)
            return;
        tagDiscontinuityRow row;
        tagImageDiscontinuity& record = row.Record;
        // Column 0 is not read; the fixed fields occupy columns 1 to 13.
        record.RecDepth = line.GetDouble(1);
        record.AdjDepth = line.GetDouble(2);
        record.DipDir = line.GetDouble(3);
        // The direction is wrapped into range before the dip check below, so -30 becomes 330.
        if (record.DipDir < 0)
            record.DipDir += 360.0;
        record.Dip = line.GetDouble(4);
        // A negative dip is turned into a positive dip with the opposite direction. Dip -20 at 100
        // becomes dip 20 at 280, and at 250 it becomes 20 at 70; a direction of exactly 180 ends
        // at 360.
        if (record.Dip < 0) {
            record.Dip = -record.Dip;
            record.DipDir += record.DipDir <= 180.0 ? 180.0 : -180.0;
        }
        record.Phase = line.GetDouble(5);
        record.Amplitude = line.GetDouble(6);
        record.LabelAngle = line.GetDouble(7);
        record.WidthValue = line.GetDouble(8);
        record.WidthIndex = line.GetInt(9);
        record.CommentIndex = line.GetInt(10);
        record.PenStyle = line.GetInt(11);
        record.PenWidth = line.GetInt(12);
        record.PenColor = line.GetInt(13);
        ReadValueColumns(line, discontinuities, row);
        discontinuities.AddRow(row);
    });
}

bool TMxeData::ReadWidth(TStaticListSortDouble& widths)
{
    return ReadSection("[Width]", Missing::Succeeds, [&](TVnDataLine& line) {
        if (IsNumLine(line))
            return;
        tagImageWidth width;
        width.RecDepth1 = line.GetDouble(1);
        width.AdjDepth1 = line.GetDouble(2);
        width.RecDepth2 = line.GetDouble(3);
        width.AdjDepth2 = line.GetDouble(4);
        width.Angle1 = line.GetDouble(5);
        width.Angle2 = line.GetDouble(6);
        width.WidthValue = line.GetDouble(7);
        width.CommentIndex = line.GetInt(8);
        width.PenStyle = line.GetInt(9);
        width.PenWidth = line.GetInt(10);
        width.PenColor = line.GetInt(11);
        widths.Add(&width);
    });
}

bool TMxeData::ReadComment(TStaticListSortDouble& comments)
{
    return ReadSection("[Comment]", Missing::Succeeds, [&](TVnDataLine& line) {
        if (IsNumLine(line))
            return;
        tagImageComment comment;
        comment.CommentType = CommentTypeOf(line.GetString(1));
        // Lines with an unknown type letter in column 1 are dropped.
        if (comment.CommentType < 0)
            return;
        comment.RecDepth1 = line.GetDouble(2);
        comment.AdjDepth1 = line.GetDouble(3);
        comment.RecDepth2 = line.GetDouble(4);
        comment.AdjDepth2 = line.GetDouble(5);
        comment.Angle1 = line.GetDouble(6);
        comment.Angle2 = line.GetDouble(7);
        comment.PenStyle = line.GetInt(8);
        comment.PenWidth = line.GetInt(9);
        comment.PenColor = line.GetInt(10);
        line.GetString(comment.CommentText, 11);
        comments.Add(&comment);
    });
}

bool TMxeData::ReadImageLink(TStaticListSortDouble& links)
{
    return ReadSection("[ImageLink]", Missing::Succeeds, [&](TVnDataLine& line) {
        if (IsNumLine(line))
            return;
        const std::int32_t kind = TargetKindOf(line.GetString(1));
        if (kind < 0)
            return;
        // The columns are taken out of file order: column 3 first, then the kind from column 1,
        // then column 2, then column 4, following the member order of tagImageLink.
        const tagImageLink link{line.GetInt(3), kind, line.GetInt(2), line.GetInt(4)};
        links.Add(&link);
    });
}
