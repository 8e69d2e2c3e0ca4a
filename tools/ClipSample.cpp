/*
 * Builds the sample picture and clip as byte vectors. EncodeFrame draws a gradient with a light
 * bar and encodes it through platform::EncodeJpeg. MakePictureJpeg takes frame 0 of it, and
 * MakeMjpegAvi encodes every frame, then wraps them in RIFF chunks: the headers, a movie list of
 * one chunk per frame, and an index. BeginChunk writes a zero size and returns where it sits, and
 * EndChunk patches it from the bytes written since, so every chunk must be closed after the chunks
 * nested in it. WriteBytes stores a result in a file.
 */
#include "tools/ClipSample.h"

#include "platform/system/File.h"
#include "platform/system/Jpeg.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace samplegen {

namespace {

// A gradient with a light bar that moves 16 pixels a frame; nothing for a size a frame of the
// clip may not have.
std::vector<std::uint8_t> EncodeFrame(int width, int height, int quality, int frame)
{
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        return {};
    // One row buffer is reused: each rowAt call overwrites it, so the pointer it returns holds row
    // y only until the next call.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    // The bar steps 16 pixels a frame and wraps at the width: frame 3 at width 320 starts at 48. A
    // bar that starts within 16 pixels of the right edge is cut off there.
    const int barLeft = frame * 16 % width;
    const auto rowAt = [&](int y) {
        for (int x = 0; x < width; ++x) {
            const bool bar = x >= barLeft && x < barLeft + 16;
            // Outside the bar, red rises from 40 to 199 across a 320-wide frame, green from 60 to
            // 199 down a 240-high one, and blue stays 150.
            row[x * 3] = static_cast<std::uint8_t>(bar ? 250 : 40 + 160 * x / width);
            row[x * 3 + 1] = static_cast<std::uint8_t>(bar ? 250 : 60 + 140 * y / height);
            row[x * 3 + 2] = static_cast<std::uint8_t>(bar ? 40 : 150);
        }
        return row.data();
    };
    std::vector<std::uint8_t> bytes;
    std::string error;
    platform::EncodeJpeg(width, height, rowAt, quality, bytes, error);
    return bytes;
}

// Least significant byte first, as RIFF stores its numbers.
void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The array type accepts only four-character literals, and the terminating zero is not written.
void PutCode(std::vector<std::uint8_t>& bytes, const char (&code)[5])
{
    bytes.insert(bytes.end(), code, code + 4);
}

// Writes a chunk or list header whose size is filled in by EndChunk.
std::size_t BeginChunk(std::vector<std::uint8_t>& bytes, const char (&code)[5])
{
    PutCode(bytes, code);
    const std::size_t sizeAt = bytes.size();
    Put32(bytes, 0);
    return sizeAt;
}

void EndChunk(std::vector<std::uint8_t>& bytes, std::size_t sizeAt)
{
    // The size counts only the bytes after the size field. An odd size gets one zero pad byte that
    // it does not include, but an outer chunk closed later does count that pad.
    const auto size = static_cast<std::uint32_t>(bytes.size() - sizeAt - 4);
    for (int i = 0; i < 4; ++i)
        bytes[sizeAt + i] = static_cast<std::uint8_t>(size >> (8 * i));
    if (size % 2 != 0)
        bytes.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> MakePictureJpeg(int width, int height, int quality)
{
    return EncodeFrame(width, height, quality, 0);
}

std::vector<std::uint8_t> MakeMjpegAvi(const ClipOptions& o)
{
    // All frames are encoded before any header is written, because the largest frame size goes
    // into both headers. One failed frame makes the whole clip empty.
    std::vector<std::vector<std::uint8_t>> frames;
    std::uint32_t largest = 0;
    for (int i = 0; i < o.frames; ++i) {
        frames.push_back(EncodeFrame(o.width, o.height, 80, i));
        if (frames.back().empty())
            return {};
        largest = std::max<std::uint32_t>(largest, static_cast<std::uint32_t>(frames.back().size()));
    }
    const auto width = static_cast<std::uint32_t>(o.width);
    const auto height = static_cast<std::uint32_t>(o.height);
    const auto count = static_cast<std::uint32_t>(o.frames);
    std::vector<std::uint8_t> avi;
    const std::size_t riff = BeginChunk(avi, "RIFF");
    PutCode(avi, "AVI ");

    const std::size_t headers = BeginChunk(avi, "LIST");
    PutCode(avi, "hdrl");
    const std::size_t main = BeginChunk(avi, "avih");
    // Microseconds per frame, then the largest frame times the rate as the byte rate: 10 frames a
    // second gives 100000 here.
    Put32(avi, static_cast<std::uint32_t>(1000000 / o.framesPerSecond));
    Put32(avi, largest * static_cast<std::uint32_t>(o.framesPerSecond));
    Put32(avi, 0);
    Put32(avi, 0x10);  // has an index
    Put32(avi, count);
    Put32(avi, 0);
    Put32(avi, 1);  // streams
    Put32(avi, largest);
    Put32(avi, width);
    Put32(avi, height);
    for (int i = 0; i < 4; ++i)
        Put32(avi, 0);
    EndChunk(avi, main);

    const std::size_t stream = BeginChunk(avi, "LIST");
    PutCode(avi, "strl");
    const std::size_t streamHeader = BeginChunk(avi, "strh");
    PutCode(avi, "vids");
    PutCode(avi, "MJPG");
    Put32(avi, 0);  // flags
    Put16(avi, 0);  // priority
    Put16(avi, 0);  // language
    Put32(avi, 0);  // initial frames
    Put32(avi, 1);  // scale
    // The rate over a scale of 1 gives frames per second.
    Put32(avi, static_cast<std::uint32_t>(o.framesPerSecond));
    Put32(avi, 0);  // start
    Put32(avi, count);
    Put32(avi, largest);
    Put32(avi, 0xFFFFFFFF);  // quality
    Put32(avi, 0);           // sample size
    Put16(avi, 0);
    Put16(avi, 0);
    Put16(avi, static_cast<std::uint16_t>(width));
    Put16(avi, static_cast<std::uint16_t>(height));
    EndChunk(avi, streamHeader);
    const std::size_t format = BeginChunk(avi, "strf");
    // A 40-byte bitmap info header: its size, width, height, one plane, 24 bits, MJPG, the
    // uncompressed image size, and four zero fields.
    Put32(avi, 40);
    Put32(avi, width);
    Put32(avi, height);
    Put16(avi, 1);
    Put16(avi, 24);
    PutCode(avi, "MJPG");
    Put32(avi, width * height * 3);
    for (int i = 0; i < 4; ++i)
        Put32(avi, 0);
    EndChunk(avi, format);
    EndChunk(avi, stream);
    EndChunk(avi, headers);

    const std::size_t movie = BeginChunk(avi, "LIST");
    // Index offsets count from the "movi" code, so the first frame's chunk sits at offset 4. After
    // a 1001-byte frame padded to 1002, the next sits at 4 + 8 + 1002 = 1014.
    const std::size_t movieStart = avi.size();
    PutCode(avi, "movi");
    std::vector<std::uint8_t> index;
    for (const std::vector<std::uint8_t>& frame : frames) {
        PutCode(index, "00dc");
        Put32(index, 0x10);  // key frame
        Put32(index, static_cast<std::uint32_t>(avi.size() - movieStart));
        // The index records the frame's unpadded size, taken before EndChunk adds any pad byte.
        Put32(index, static_cast<std::uint32_t>(frame.size()));
        const std::size_t chunk = BeginChunk(avi, "00dc");
        avi.insert(avi.end(), frame.begin(), frame.end());
        EndChunk(avi, chunk);
    }
    EndChunk(avi, movie);
    const std::size_t indexChunk = BeginChunk(avi, "idx1");
    avi.insert(avi.end(), index.begin(), index.end());
    EndChunk(avi, indexChunk);
    // The RIFF chunk is closed last, so its size covers the headers, the movie list and the index.
    EndChunk(avi, riff);
    return avi;
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    platform::File file(path, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
    // The file is opened, and so created or truncated, before the empty check runs.
    return !bytes.empty() && file.IsOpen() && file.Write(bytes.data(), bytes.size());
}

}  // namespace samplegen
