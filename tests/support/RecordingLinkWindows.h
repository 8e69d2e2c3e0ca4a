#pragma once
// Stands in for the link windows while it lives and records which links asked for one.

#include <vector>

#include "viewer/document/LinkWindowFactory.h"

class RecordingLinkWindows : public TLinkWindowFactory {
public:
    RecordingLinkWindows() { InstallLinkWindowFactory(this); }
    ~RecordingLinkWindows() override { InstallLinkWindowFactory(nullptr); }
    RecordingLinkWindows(const RecordingLinkWindows&) = delete;
    RecordingLinkWindows& operator=(const RecordingLinkWindows&) = delete;

    void ShowPictureWindow(TMainForm*, int linkNumber) override { pictures.push_back(linkNumber); }
    void ShowMediaWindow(TMainForm*, int linkNumber) override { media.push_back(linkNumber); }

    std::vector<int> pictures;
    std::vector<int> media;
};
