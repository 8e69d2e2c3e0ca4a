#pragma once
// Base of the fixtures on a generated image: 360 pixels a line at 0.5 mm from 10 m, written to
// a temporary folder, with its header as the reader gives it.

#include <gtest/gtest.h>

#include <string>

#include "tools/MoxSample.h"
#include "tools/TempFolder.h"
#include "viewer/imaging/MoxImageFile.h"

class SampleImageTest : public testing::Test {
protected:
    SampleImageTest()
    {
        options.version = 5.0;
        options.pixelLine = 360;
        options.topDepth = 10.0;
        options.encPrec = 0.5;
    }

    // Writes the image of `options` as `name` and reads its header back; call through
    // ASSERT_NO_FATAL_FAILURE.
    void WriteSample(const std::string& name)
    {
        ASSERT_TRUE(folder.IsMade());
        path = folder.File(name);
        ASSERT_TRUE(samplegen::WriteMoxSample(path, options));
        RMoxImageFile probe;
        ASSERT_TRUE(probe.Open(path, false));
        header = probe.GetHeader();
    }

    samplegen::TempFolder folder;
    samplegen::MoxSampleOptions options;
    std::string path;
    tagMoxImageHeader header{};
};
