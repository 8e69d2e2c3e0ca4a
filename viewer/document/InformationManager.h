#pragma once
// The borehole's descriptive information: the [Boring], [Geometry] and [MoxAnalysis] records of
// a document and the name of its template. Texts are code page 932 bytes with their NUL.

#include <cstdint>

struct tagBoringRecord {
    char Title[256];
    char Subtitle[256];
    char Boring[256];
    char Index[256];
    char Operator[33];
    char Client[33];
    char Agent[33];
    char Coreman[33];
    char Boreman[33];
    char Datefrom[11];
    char Dateto[11];
    double St_dir;
    double St_inc;
    double Length;
    double Diameter;  // mm
    double Slope;
    char Machine[256];
};

struct tagGeometryRecord {
    char Locality[256];
    std::int32_t Loctype;
    std::int32_t Latitude[3];   // degrees, minutes, seconds; south negative
    std::int32_t Longitude[3];  // degrees, minutes, seconds; west negative
    double Height;              // elevation of the hole's mouth, m
    double Loc_x;
    double Loc_y;
    double Loc_z;
    char Loc_img[260];
};

struct tagAnalysisRecord {
    double Record[2];  // record depths: start, end
    char Vnindex[256];
    char Moxsman[33];
};

class TDataManager;

class TInformationManager {
public:
    explicit TInformationManager(TDataManager* owner);

    // Also overwrites the analysis record's record depths.
    void SetRange(double start, double end);
    void SetTemplateText(const char* text);
    double GetHeight() const { return Geometry.Height; }

    double RangeStart = 0.0;
    double RangeEnd = 0.0;
    TDataManager* DataManager;
    tagBoringRecord Boring{};
    tagGeometryRecord Geometry{};
    tagAnalysisRecord Analysis{};
    char TemplateText[260] = {};
};
