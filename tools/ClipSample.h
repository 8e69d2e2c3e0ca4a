#pragma once
// Pictures and video clips for the linked-file windows: a JPEG picture and a short MJPEG AVI
// clip, both encoded through libjpeg, so that nothing has to be downloaded.

#include <cstdint>
#include <string>
#include <vector>

namespace samplegen {

// A smooth colour picture of width x height pixels as JPEG bytes; empty on failure.
std::vector<std::uint8_t> MakePictureJpeg(int width, int height, int quality = 85);

struct ClipOptions {
    int width = 320;
    int height = 240;
    int frames = 10;
    int framesPerSecond = 10;
};

// An AVI file of one MJPEG video stream whose frames show a bar moving across; empty on failure.
std::vector<std::uint8_t> MakeMjpegAvi(const ClipOptions& options = {});

// Writes bytes to a new or truncated file; false on any failure.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace samplegen
