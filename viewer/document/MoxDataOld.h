#pragma once
// Reader of the older data file (.MXK): a tagged text file read whole, split into direction
// records, depth pairs, widths and attribute rows; data lines give the rows their label angles.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct tagMxkDirection {
    double Depth;
    double Direction;
    double Inclination;
};

struct tagMxkDepthPair {
    double RecDepth;
    double TrueDepth;
};

struct tagMxkWidth {
    double Depth1;
    std::int16_t Angle1;
    double Depth2;
    std::int16_t Angle2;
    double WidthValue;
    std::int32_t LinkedAttribute;  // 0-based attribute row, -1 none
};

struct tagMxkAttribute {
    double Depth;
    std::int16_t Strike;
    std::int16_t Dip;
    std::int16_t Code1;
    double WidthValue;
    std::int16_t Code2;
    std::int16_t Code3;
    std::int16_t Code4;
    std::int16_t LabelAngle;  // -1 while unmatched, 359 when no data line matched
    std::int32_t LinkedWidth;  // 0-based width, -1 none
};

// The four title lines that follow the signature.
struct tagMxkTitles {
    char Title1[32];
    char Title2[32];
    char Title3[10];
    char Title4[10];
};

class RMoxDataOLD {
public:
    // Failure codes of Load.
    static constexpr int CannotOpen = 1;
    static constexpr int CannotRead = 2;
    static constexpr int NotOlderDataFile = 4;
    static constexpr int OutOfMemory = 5;
    // Files above this size are refused as too large to hold.
    static constexpr std::int64_t MaximumFileSize = 64 * 1024 * 1024;
    static constexpr std::size_t MaximumLineLength = 127;
    static constexpr std::size_t MaximumStrikeDipText = 15;

    RMoxDataOLD();

    bool Load(const std::string& path, int* code = nullptr);
    // Parses a file's bytes as Load does after reading them.
    bool LoadBytes(std::string_view data, int* code = nullptr);

    int GetDirectionCount() const { return static_cast<int>(directions_.size()); }
    int GetDepthPairCount() const { return static_cast<int>(depthPairs_.size()); }
    int GetWidthCount() const { return static_cast<int>(widths_.size()); }
    int GetAttributeCount() const { return static_cast<int>(attributes_.size()); }
    bool GetDirection(tagMxkDirection& record, int index) const;
    bool GetDepthPair(tagMxkDepthPair& record, int index) const;
    bool GetWidth(tagMxkWidth& record, int index) const;
    bool GetAttribute(tagMxkAttribute& record, int index) const;
    const std::string& GetPath() const { return path_; }

    // Next line from `position`: returns the position after its line end, or `position` with
    // an empty line when no complete line is left.
    static std::size_t ReadLine(std::string_view data, std::size_t position, std::string& line);
    static void ParseStrikeDip(std::string_view text, int& strike, int& dip);
    static void PlaneWindow(double direction, double inclination, double strike, double dip,
                            double diameter, double& lower, double& upper, bool& parallel);

    tagMxkTitles Titles;
    double StartDepth;
    double EndDepth;
    double Diameter;

private:
    std::size_t FindTag(std::string_view data, std::string_view tag) const;
    void ParseHeader(std::string_view data);
    void ParseDirections(std::string_view data);
    void ParseDepthPairs(std::string_view data);
    void ParseDataBlock(std::string_view data);
    void MatchDataLines(std::string_view data);
    void MatchDataLine(double depth, std::int16_t labelAngle, std::string_view strikeDipText);
    int FindHorizontalRow(double depth) const;
    int FindParallelRow(int strike) const;
    int FindPlaneRow(double depth, int strike, int dip, double lower, double upper) const;
    void DirectionAt(double depth, double& direction, double& inclination) const;

    std::string path_;
    std::vector<tagMxkDirection> directions_;
    std::vector<tagMxkDepthPair> depthPairs_;
    std::vector<tagMxkWidth> widths_;
    std::vector<tagMxkAttribute> attributes_;
};
