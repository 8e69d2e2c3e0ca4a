/*
 * Writes a sample document with no discontinuities, widths, comments or links, spanning 0 to 1000
 * m, into a temporary folder, then points the front manager at an image beside it and loads the
 * document, so each test starts from an empty overlay set. The static builders fill one record
 * with the given depths and fixed defaults. The Add overloads push a record straight into the
 * global DataManager's lists and return what those lists return, so every test that builds an
 * OverlayDocument shares that global state.
 */
#pragma once
// A loaded document whose overlay records the test adds directly, in any depth order.

#include <string>

#include "tools/DocumentSample.h"
#include "tools/TempFolder.h"
#include "viewer/document/DataManager.h"
#include "viewer/document/MxrqManager.h"

class OverlayDocument {
public:
    // Only the MXE file is written here. The MOX image named beside it is passed with a header
    // spanning the same 0 to 1000 m as the sample, before LoadDocument reads the document.
    OverlayDocument() : front(nullptr)
    {
        samplegen::DocumentSampleOptions options;
        options.discontinuities = 0;
        options.widths = 0;
        options.comments = 0;
        options.links = 0;
        options.mxwEntry = false;
        options.startDepth = 0.0;
        options.endDepth = 1000.0;
        const std::string path = folder.File("HOLE1.MXE");
        samplegen::WriteSampleFile(path, samplegen::MakeDocumentSample(options));
        tagMoxImageHeader header = DefaultMoxImageHeader();
        header.Version = 5.0;
        header.RecStart = 0.0;
        header.RecEnd = 1000.0;
        front.SetImage(folder.File("HOLE1.MOX"), header);
        front.LoadDocument(path);
    }

    // LabelAngle is fixed at 90 and both indices at 0, so a plane has no width pairing and no
    // comment until the test sets them.
    static tagImageDiscontinuity Discontinuity(double depth, double amplitude, double phase = 0.0)
    {
        tagImageDiscontinuity record;
        record.RecDepth = depth;
        record.Amplitude = amplitude;
        record.Phase = phase;
        record.LabelAngle = 90.0;
        record.WidthIndex = 0;
        record.CommentIndex = 0;
        return record;
    }
    // The angles default to 0 and 20, and every width gets WidthValue 1.5.
    static tagImageWidth Width(double depth1, double depth2, double angle1 = 0.0, double angle2 = 20.0)
    {
        tagImageWidth record;
        record.RecDepth1 = depth1;
        record.RecDepth2 = depth2;
        record.Angle1 = angle1;
        record.Angle2 = angle2;
        record.WidthValue = 1.5;
        record.CommentIndex = 0;
        return record;
    }
    static tagImageComment Comment(double depth1, double depth2, int type, const std::string& text)
    {
        tagImageComment record;
        record.CommentType = type;
        record.RecDepth1 = depth1;
        record.RecDepth2 = depth2;
        // Text longer than kTextLength is cut at that length.
        text.copy(record.CommentText, tagImageComment::kTextLength);
        return record;
    }

    std::size_t Add(const tagImageDiscontinuity& record)
    {
        tagDiscontinuityRow row;
        row.Record = record;
        // A discontinuity goes in wrapped in a row through AddDiscontinuity, while widths and
        // comments are added straight to their List.
        return DataManager->Discontinuities->AddDiscontinuity(row);
    }
    std::size_t Add(const tagImageWidth& record) { return DataManager->Widths->List->Add(&record); }
    std::size_t Add(const tagImageComment& record) { return DataManager->Comments->List->Add(&record); }
    void AddLink(int linkType, int targetKind, int targetIndex) { DataManager->Links->AddLink(linkType, targetKind, targetIndex, 1); }

    samplegen::TempFolder folder;
    TMxrqManager front;
};
