/*
 * Writes scan-image samples that WriteMoxSample alone cannot produce: each writer has it write a
 * regular file first and then reworks that file. Both treat the file as a 512-byte header followed
 * by lines of equal size. WriteMoxWithTags stamps each line's first four bytes with a tag, while
 * WriteMoxWithHole leaves a run of lines unwritten inside the file. The Tags functions build tag
 * lists for the first writer, with -1 in the runs.
 */
#include "tools/ImageSample.h"

#include "platform/system/File.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace samplegen {

bool WriteMoxWithTags(const std::string& path, MoxSampleOptions options, const std::vector<std::int32_t>& tags)
{
    if (tags.empty())
        return false;
    // One line per tag, with no trailing empty or partial lines, so the bytes after the header
    // divide evenly: a 3512-byte file of three lines gives 1000 bytes per line.
    options.lineCount = static_cast<int>(tags.size());
    options.pattern = MoxLinePattern::Regular;
    options.trailingEmptyLines = 0;
    options.partialLineBytes = 0;
    if (!WriteMoxSample(path, options))
        return false;
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes, INT64_MAX))
        return false;
    const std::size_t header = 512;
    const std::size_t lineSize = (bytes.size() - header) / tags.size();
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const auto tag = static_cast<std::uint32_t>(tags[i]);
        char* line = bytes.data() + header + i * lineSize;
        // Tags go most significant byte first, so -1 writes four 0xFF bytes.
        line[0] = static_cast<char>(tag >> 24);
        line[1] = static_cast<char>(tag >> 16);
        line[2] = static_cast<char>(tag >> 8);
        line[3] = static_cast<char>(tag);
    }
    platform::File file(path, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
    return file.IsOpen() && file.Write(bytes.data(), bytes.size());
}

bool WriteMoxWithHole(const std::string& path, MoxSampleOptions options, int lead, int hole, int trail)
{
    if (options.scanDir != 1 || lead < 0 || hole < 0 || trail < 0)
        return false;
    options.pattern = MoxLinePattern::Regular;
    options.trailingEmptyLines = 0;
    options.partialLineBytes = 0;
    options.lineCount = lead + hole + trail;
    MoxSampleOptions leading = options;
    leading.lineCount = lead;
    if (!WriteMoxSample(path, leading))
        return false;
    platform::File file(path, platform::FileAccess::ReadWrite, platform::FileDisposition::OpenExisting);
    // The line size comes from the file of lead lines. A lead of 0 is rejected below, and max only
    // guards that division.
    const std::int64_t lineSize = file.IsOpen() ? (file.Size() - 512) / std::max(lead, 1) : 0;
    if (lead <= 0 || lineSize <= 0 ||
        ::ftruncate(file.Descriptor(), static_cast<off_t>(512 + std::int64_t{options.lineCount} * lineSize)) != 0)
        return false;
    // Only the trailing lines are written, each at its own offset past the hole.
    for (int index = lead + hole; index < options.lineCount; ++index) {
        const std::vector<std::uint8_t> line = SampleLineBytes(options, index);
        if (!file.Seek(512 + index * lineSize) || !file.Write(line.data(), line.size()))
            return false;
    }
    // Blocks allocated for the hole would mean the file system wrote the zeros out.
    struct stat status {};
    return ::fstat(file.Descriptor(), &status) == 0 &&
           status.st_blocks * 512 < std::int64_t{lead + trail + 64} * lineSize + (1 << 20);
}

std::vector<std::int32_t> TagsWithEmptyRun(int lines, std::int32_t first, std::int32_t step, int emptyBegin,
                                           int emptyEnd)
{
    std::vector<std::int32_t> tags;
    std::int32_t next = first;
    for (int i = 0; i < lines; ++i) {
        // Tags continue after the run without a gap: 6 lines from 100 by 10 with a run of 2 to 4
        // give 100, 110, -1, -1, 120, 130.
        if (i >= emptyBegin && i < emptyEnd) {
            tags.push_back(-1);
        } else {
            tags.push_back(next);
            next += step;
        }
    }
    return tags;
}

std::vector<std::int32_t> TagsWithEmptyRuns(int lines, std::int32_t first, std::int32_t step, int period,
                                            int runLength)
{
    std::vector<std::int32_t> tags;
    std::int32_t next = first;
    for (int i = 0; i < lines; ++i) {
        if (period > 0 && i % period >= period - runLength) {
            tags.push_back(-1);
        } else {
            tags.push_back(next);
            next += step;
        }
    }
    return tags;
}

std::vector<std::int32_t> TagsWithJump(int lines, std::int32_t first, std::int32_t step, int at, std::int32_t jump)
{
    std::vector<std::int32_t> tags;
    for (int i = 0; i < lines; ++i)
        tags.push_back(first + i * step + (i > at ? jump : 0));
    return tags;
}

}  // namespace samplegen
