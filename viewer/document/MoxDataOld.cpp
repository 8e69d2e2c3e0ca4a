/*
 * Reads an older data file whole and turns its tagged text blocks into the lists the getters
 * return. Load checks the path, size and signature, then LoadBytes runs the parse steps in a fixed
 * order. The header gives the titles, depth range and diameter, then the direction, depth-pair and
 * data blocks fill their lists, and a last pass over the data block gives attribute rows their
 * label angles. Each block is found by FindTag scanning from the start of the bytes, and each line
 * comes from ReadLine, so the same line rules hold for all blocks. The matching pass uses the
 * directions, depth range, diameter and attribute rows that the earlier steps left in the object.
 */
#include "viewer/document/MoxDataOld.h"

#include "platform/system/CodePage932.h"
#include "platform/system/File.h"
#include "platform/system/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::string_view signature = "MOXS Ver3.1 DATA FILE";
// Shorter inputs are refused as NotOlderDataFile by both Load and LoadBytes.
constexpr std::size_t minimumFileSize = 161;
constexpr double degreesToRadians = 0.017453292;
constexpr double pi = 3.141592654;

// The longest prefix of `text` that fits `limit` bytes without splitting a double-byte character.
std::string_view CutText(std::string_view text, std::size_t limit)
{
    return text.substr(0, platform::Cp932FitLength(text, limit));
}

bool IsLineEnd(char byte)
{
    return byte == '\r' || byte == '\n';
}

// Columns split at runs of commas; leading commas are skipped and nothing is trimmed.
std::vector<std::string> SplitColumns(std::string_view line)
{
    // Empty columns vanish, so indices shift: "D,,12.5,3" gives "D", "12.5", "3", and ",a," gives
    // only "a". Blanks inside a column are kept.
    std::vector<std::string> columns;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ',')
            ++at;
        if (at == line.size())
            break;
        const std::size_t end = std::min(line.find(',', at), line.size());
        columns.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return columns;
}

double Real(const std::string& column)
{
    return platform::ReadLeadingDouble(column.c_str());
}

std::int16_t Short(const std::string& column)
{
    // Only the low 16 bits of the integer are kept, so 70000 reads as 4464.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(platform::ReadLeadingInteger(column.c_str())));
}

// Walks the lines of a block; stops when a line makes no progress.
template <typename Visit>
void ForEachLine(std::string_view data, std::size_t position, Visit visit)
{
    // A visit that returns false stops the walk. A last line with no line end is never visited,
    // because ReadLine makes no progress on it.
    std::string line;
    for (;;) {
        const std::size_t next = RMoxDataOLD::ReadLine(data, position, line);
        if (next == position || !visit(line))
            return;
        position = next;
    }
}

// Digits, signs and dots are gathered from anywhere in the part, at most seven of them, and read
// as one integer: "N30E" gives 30.
int NumberOf(std::string_view part)
{
    std::string digits;
    for (char c : part) {
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
            if (digits.size() == 7)
                break;
            digits += c;
        }
    }
    return static_cast<int>(platform::ReadLeadingInteger(digits.c_str()));
}

bool EndsWith(std::string_view text, char letter)
{
    return !text.empty() && text.back() == letter;
}

}  // namespace

RMoxDataOLD::RMoxDataOLD() : Titles{}, StartDepth(0.0), EndDepth(0.0), Diameter(0.0) {}

// The code is written only on failure and only when the pointer is non-null; on success it keeps
// its old value.
bool RMoxDataOLD::Load(const std::string& path, int* code)
{
    const auto fail = [code](int value) {
        if (code != nullptr)
            *code = value;
        return false;
    };
    if (!platform::IsRegularFile(path))
        return fail(CannotOpen);
    platform::File file(path, platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
    if (!file.IsOpen())
        return fail(CannotOpen);
    const std::int64_t size = file.Size();
    // The size is checked before the signature is read, so the read of the signature's bytes stays
    // inside the file. Files without the signature report NotOlderDataFile even when they exceed
    // MaximumFileSize.
    if (size < static_cast<std::int64_t>(minimumFileSize))
        return fail(NotOlderDataFile);
    char head[signature.size()];
    if (!file.ReadAt(0, head, sizeof head) || std::string_view(head, sizeof head) != signature)
        return fail(NotOlderDataFile);
    if (size > MaximumFileSize)
        return fail(OutOfMemory);
    std::string data(static_cast<std::size_t>(size), '\0');
    if (!file.ReadAt(0, data.data(), data.size()))
        return fail(CannotRead);
    // LoadBytes sets its own code when it fails.
    if (!LoadBytes(data, code))
        return false;
    // The path is kept only after a successful parse.
    path_ = path;
    return true;
}

bool RMoxDataOLD::LoadBytes(std::string_view data, int* code)
{
    // Apart from this check, nothing fails: a missing block just leaves its list empty. Each step
    // clears its own results, so a second load replaces the first.
    if (data.size() < minimumFileSize || data.substr(0, signature.size()) != signature) {
        if (code != nullptr)
            *code = NotOlderDataFile;
        return false;
    }
    ParseHeader(data);
    ParseDirections(data);
    ParseDepthPairs(data);
    ParseDataBlock(data);
    // Must run last, because it reads the directions, StartDepth, EndDepth, Diameter and attribute
    // rows set by the steps above.
    MatchDataLines(data);
    return true;
}

bool RMoxDataOLD::GetDirection(tagMxkDirection& record, int index) const
{
    // An index out of range gives false and leaves the record unchanged.
    if (index < 0 || index >= GetDirectionCount())
        return false;
    record = directions_[static_cast<std::size_t>(index)];
    return true;
}

bool RMoxDataOLD::GetDepthPair(tagMxkDepthPair& record, int index) const
{
    if (index < 0 || index >= GetDepthPairCount())
        return false;
    record = depthPairs_[static_cast<std::size_t>(index)];
    return true;
}

bool RMoxDataOLD::GetWidth(tagMxkWidth& record, int index) const
{
    if (index < 0 || index >= GetWidthCount())
        return false;
    record = widths_[static_cast<std::size_t>(index)];
    return true;
}

bool RMoxDataOLD::GetAttribute(tagMxkAttribute& record, int index) const
{
    if (index < 0 || index >= GetAttributeCount())
        return false;
    record = attributes_[static_cast<std::size_t>(index)];
    return true;
}

std::size_t RMoxDataOLD::ReadLine(std::string_view data, std::size_t position, std::string& line)
{
    line.clear();
    std::size_t at = position;
    while (at < data.size() && !IsLineEnd(data[at])) {
        // A lead byte takes its trail byte with it, so a trail byte is never taken as a line end.
        // A lead byte in the last position means the line is incomplete.
        if (platform::IsCp932LeadByte(static_cast<unsigned char>(data[at]))) {
            if (at + 1 >= data.size())
                return position;
            at += 2;
        } else {
            ++at;
        }
    }
    if (at >= data.size())
        return position;
    // Lines are cut to MaximumLineLength bytes, but the position still moves past the whole line.
    line = CutText(data.substr(position, at - position), MaximumLineLength);
    ++at;
    // A second CR or LF is swallowed, so CR LF, LF CR, CR CR and LF LF each end one line. For
    // example, "A\n\nB" loses the empty line between A and B.
    if (at < data.size() && IsLineEnd(data[at]))
        ++at;
    return at;
}

std::size_t RMoxDataOLD::FindTag(std::string_view data, std::string_view tag) const
{
    // 0 can mean "not found" because a tag that is found always ends after at least one byte.
    std::size_t position = 0;
    std::string line;
    for (;;) {
        const std::size_t next = ReadLine(data, position, line);
        if (next == position)
            return 0;
        position = next;
        if (line == tag)
            return position;
    }
}

void RMoxDataOLD::ParseHeader(std::string_view data)
{
    std::string line;
    // The first line is the signature and is skipped.
    std::size_t position = ReadLine(data, 0, line);
    char* fields[] = {Titles.Title1, Titles.Title2, Titles.Title3, Titles.Title4};
    const std::size_t sizes[] = {sizeof Titles.Title1, sizeof Titles.Title2, sizeof Titles.Title3,
                                 sizeof Titles.Title4};
    // Zero-fills the titles so each copy below stays NUL-terminated. A title whose line is missing
    // stays empty, because ReadLine then returns an empty line.
    Titles = {};
    for (std::size_t i = 0; i < 4; ++i) {
        position = ReadLine(data, position, line);
        const std::string_view cut = CutText(line, sizes[i] - 1);
        std::memcpy(fields[i], cut.data(), cut.size());
    }

    StartDepth = 0.0;
    EndDepth = 0.0;
    if (const std::size_t depth = FindTag(data, "@DEPTH@"); depth != 0) {
        ForEachLine(data, depth, [&](const std::string& text) {
            const auto columns = SplitColumns(text);
            // An empty line has no columns, so the size test stops the scan before text[0] is
            // read. An 'S' line must come before the 'E' line, and any other line ends the scan.
            if (text == "@DEND@" || columns.size() < 2 || (text[0] != 'S' && text[0] != 'E'))
                return false;
            if (text[0] == 'S') {
                StartDepth = Real(columns[1]);
                return true;
            }
            EndDepth = Real(columns[1]);
            return false;
        });
    }

    // Used when the file has no @DIA@ block. Otherwise the line after the tag is read as a number.
    Diameter = 70.0;
    if (const std::size_t diameter = FindTag(data, "@DIA@"); diameter != 0) {
        ReadLine(data, diameter, line);
        Diameter = platform::ReadLeadingDouble(line.c_str());
    }
}

void RMoxDataOLD::ParseDirections(std::string_view data)
{
    directions_.clear();
    const std::size_t start = FindTag(data, "@DIR@");
    if (start == 0)
        return;
    ForEachLine(data, start, [&](const std::string& text) {
        if (text == "@DIREND@")
            return false;
        const auto columns = SplitColumns(text);
        // Columns are depth, direction and inclination, in that order. Lines with fewer columns
        // are skipped, and the walk stops at @DIREND@ or the end of the data.
        if (columns.size() >= 3)
            directions_.push_back({Real(columns[0]), Real(columns[1]), Real(columns[2])});
        return true;
    });
}

void RMoxDataOLD::ParseDepthPairs(std::string_view data)
{
    depthPairs_.clear();
    const std::size_t start = FindTag(data, "@DEPTH@");
    if (start == 0)
        return;
    ForEachLine(data, start, [&](const std::string& text) {
        if (text == "@DEND@")
            return false;
        const auto columns = SplitColumns(text);
        // Column 0 holds the letter, so the depths are columns 1 and 2.
        if (!text.empty() && text[0] == 'A' && columns.size() >= 3)
            depthPairs_.push_back({Real(columns[1]), Real(columns[2])});
        return true;
    });
}

void RMoxDataOLD::ParseDataBlock(std::string_view data)
{
    widths_.clear();
    attributes_.clear();
    const std::size_t start = FindTag(data, "@DATA@");
    if (start == 0)
        return;
    // 1 after a W line, 2 after an A line, 0 after any other line, whatever the column count.
    int state = 0;
    ForEachLine(data, start, [&](const std::string& text) {
        const char kind = text.empty() ? '\0' : text[0];
        const auto columns = SplitColumns(text);
        if (kind == 'W') {
            if (columns.size() >= 6) {
                widths_.push_back({Real(columns[1]), Short(columns[2]), Real(columns[3]), Short(columns[4]),
                                   Real(columns[5]), -1});
            }
            state = 1;
        } else if (kind == 'A') {
            if (columns.size() >= 9) {
                attributes_.push_back({Real(columns[1]), Short(columns[2]), Short(columns[3]), Short(columns[4]),
                                       Real(columns[5]), Short(columns[6]), Short(columns[7]), Short(columns[8]),
                                       -1, -1});
                // An attribute links to a width only when its line comes straight after a W line
                // and the two WidthValue numbers are exactly equal. For example,
                // "W,10,30,10.5,210,0.5" followed by "A,10.2,45,60,3,0.5,1,2,3" links width 0 to
                // row 0. A second A line in a row does not link.
                if (state == 1 && !widths_.empty() && widths_.back().WidthValue == attributes_.back().WidthValue) {
                    widths_.back().LinkedAttribute = static_cast<std::int32_t>(attributes_.size() - 1);
                    attributes_.back().LinkedWidth = static_cast<std::int32_t>(widths_.size() - 1);
                }
            }
            state = 2;
        } else {
            state = 0;
        }
        return true;
    });
}

void RMoxDataOLD::MatchDataLines(std::string_view data)
{
    if (const std::size_t start = FindTag(data, "@DATA@"); start != 0) {
        ForEachLine(data, start, [&](const std::string& text) {
            const auto columns = SplitColumns(text);
            // Data lines give the depth, the label angle and the strike/dip text, which is cut to
            // MaximumStrikeDipText bytes.
            if (!text.empty() && text[0] == 'D' && columns.size() >= 4)
                MatchDataLine(Real(columns[1]), Short(columns[2]), CutText(columns[3], MaximumStrikeDipText));
            return true;
        });
    }
    // Rows that no data line claimed get 359.
    for (auto& row : attributes_) {
        if (row.LabelAngle == -1)
            row.LabelAngle = 359;
    }
}

void RMoxDataOLD::MatchDataLine(double depth, std::int16_t labelAngle, std::string_view strikeDipText)
{
    int strike = 0;
    int dip = 0;
    ParseStrikeDip(strikeDipText, strike, dip);
    double direction = 0.0;
    double inclination = 0.0;
    DirectionAt(depth, direction, inclination);
    double lower = 0.0;
    double upper = 0.0;
    bool parallel = false;
    PlaneWindow(direction, inclination, strike, dip, Diameter, lower, upper, parallel);

    // Only rows still at -1 are searched, so each row takes at most one data line, and earlier
    // lines win.
    int row = -1;
    if (dip == 0)
        row = FindHorizontalRow(depth);
    else if (parallel)
        row = FindParallelRow(strike);
    else
        row = FindPlaneRow(depth, strike, dip, lower, upper);
    if (row >= 0)
        attributes_[static_cast<std::size_t>(row)].LabelAngle = labelAngle;
}

int RMoxDataOLD::FindHorizontalRow(double depth) const
{
    int nearest = -1;
    double bound = EndDepth;
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        const auto& row = attributes_[i];
        if (row.Dip != 0 || row.LabelAngle != -1)
            continue;
        // An exact depth returns at once. Otherwise the nearest row wins if it is strictly closer
        // than EndDepth. For example, with EndDepth 50 and depth 12, rows at 10 and 13 give 13. On
        // a tie the first row is kept.
        if (row.Depth == depth)
            return static_cast<int>(i);
        const double distance = std::fabs(row.Depth - depth);
        if (distance < bound) {
            bound = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

int RMoxDataOLD::FindParallelRow(int strike) const
{
    // For strikes of 90 and -90 the sign is ignored. Only rows with a dip beyond 88 either way are
    // searched, and the nearest strike under 90 apart wins: strike 30 with rows at 25 and -40
    // picks 25.
    const bool eastWest = strike == 90 || strike == -90;
    int nearest = -1;
    int bound = 90;
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        const auto& row = attributes_[i];
        if (std::abs(row.Dip) <= 88 || row.LabelAngle != -1)
            continue;
        if (row.Strike == strike || (eastWest && std::abs(row.Strike) == std::abs(strike)))
            return static_cast<int>(i);
        const int difference = eastWest ? std::abs(std::abs(row.Strike) - std::abs(strike))
                                        : std::abs(row.Strike - strike);
        if (difference < bound) {
            bound = difference;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

int RMoxDataOLD::FindPlaneRow(double depth, int strike, int dip, double lower, double upper) const
{
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        const auto& row = attributes_[i];
        if (row.LabelAngle != -1 || row.Strike != strike || row.Dip != dip)
            continue;
        // The window is scaled by 0.001, widened by 0.01 and clipped to the depth range. For
        // example, row depth 10 with lower -20 and upper 20 gives 9.97 to 10.03.
        const double from = std::max(row.Depth + lower * 0.001 - 0.01, StartDepth);
        const double to = std::min(row.Depth + upper * 0.001 + 0.01, EndDepth);
        if (from <= depth && depth <= to)
            return static_cast<int>(i);
    }
    return -1;
}

void RMoxDataOLD::DirectionAt(double depth, double& direction, double& inclination) const
{
    // With no record at or above the depth, the result is direction 0 and inclination -90. Records
    // are taken in file order, so the last one at or above the depth wins.
    direction = 0.0;
    inclination = -90.0;
    for (const auto& record : directions_) {
        if (record.Depth <= depth) {
            direction = record.Direction;
            inclination = record.Inclination;
        }
    }
}

void RMoxDataOLD::ParseStrikeDip(std::string_view text, int& strike, int& dip)
{
    std::string upper(text);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        // Double-byte characters are skipped whole, so their trail bytes are never upper-cased.
        if (platform::IsCp932LeadByte(static_cast<unsigned char>(upper[i])))
            ++i;
        else if (upper[i] >= 'a' && upper[i] <= 'z')
            upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
    }
    const std::string_view all(upper);
    // The strike is the text before the last blank within the first seven bytes, and the dip is
    // the text after the last blank overall. For example, "N30E 45SE" gives "N30E" and "45SE".
    // Text with no blank gives strike 0, and all of it is the dip.
    const std::size_t strikeBlank = all.substr(0, 7).rfind(' ');
    const std::string_view strikePart = strikeBlank == std::string_view::npos ? std::string_view() : all.substr(0, strikeBlank);
    const std::size_t dipBlank = all.rfind(' ');
    const std::string_view dipPart = dipBlank == std::string_view::npos ? all : all.substr(dipBlank + 1);

    strike = 0;
    if (strikePart == "NS") {
        strike = 0;
    } else if (strikePart == "EW") {
        strike = 90;
    } else if (strikePart == "WE") {
        strike = -90;
    } else if (!strikePart.empty() && strikePart.front() == 'N' &&
               (EndsWith(strikePart, 'W') || EndsWith(strikePart, 'E'))) {
        // Only N-prefixed strikes ending in E or W with a number from 0 to 90 are read. W gives
        // the negative: "N20W" gives -20. Anything else gives 0.
        const int number = NumberOf(strikePart);
        if (number >= 0 && number <= 90)
            strike = EndsWith(strikePart, 'E') ? number : -number;
    }

    if (dipPart == "LEVEL") {
        dip = 0;
    } else if (dipPart == "V") {
        dip = -90;
    } else {
        int number = NumberOf(dipPart);
        if (number < 0 || number > 90)
            number = 0;
        // "45SE" gives 45, because it ends in E. "60SW" after strike -20 gives -60, because an
        // ending W is always negative.
        const bool positive = EndsWith(dipPart, 'E') || (EndsWith(dipPart, 'N') && strike < 0) ||
                              (EndsWith(dipPart, 'S') && strike >= 0);
        dip = positive ? number : -number;
    }
}

void RMoxDataOLD::PlaneWindow(double direction, double inclination, double strike, double dip,
                              double diameter, double& lower, double& upper, bool& parallel)
{
    const double a = direction * degreesToRadians;
    const double i = inclination * degreesToRadians;
    const double s = strike * degreesToRadians;
    const double d = dip * degreesToRadians;
    const double p = std::sin(d) * std::cos(s - a);
    const double q = std::sin(d) * std::sin(i) * std::sin(a - s) - std::cos(d) * std::cos(i);
    double z = std::sin(d) * std::cos(i) * std::sin(a - s) + std::cos(d) * std::sin(i);
    // A z within ±0.034 counts as zero, which means the plane runs parallel to the hole. For
    // example, a dip of 90 seen down a hole at inclination -90 gives z near 0.
    if (z > -0.034 && z < 0.034)
        z = 0.0;
    lower = 0.0;
    upper = 0.0;
    parallel = z == 0.0;
    const double norm = std::sqrt(p * p + q * q);
    // Parallel planes, z of exactly ±1 and a zero norm leave the window at 0 to 0.
    if (parallel || z == 1.0 || z == -1.0 || norm == 0.0)
        return;
    const double cosine = std::clamp(p / norm, -1.0, 1.0);
    const double phase = q > 0 ? pi - std::acos(cosine) : std::acos(cosine) - pi;
    const double factor = std::tan(std::atan(norm / z));
    const double radius = diameter * 0.5;
    const double sign = inclination == 90.0 ? -1.0 : 1.0;
    // Samples one-degree steps and keeps the extremes. For example, direction 0, inclination -90,
    // strike 0, dip 45 and diameter 70 give p≈0.707, q≈0, z≈-0.707 and factor -1, so lower ≈ -35
    // and upper ≈ 35.
    for (int step = 0; step < 360; ++step) {
        const double v = factor * radius * std::sin((step - 180) * degreesToRadians + phase) * sign;
        lower = std::min(lower, v);
        upper = std::max(upper, v);
    }
}
