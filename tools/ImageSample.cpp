#include "tools/ImageSample.h"

#include "platform/system/File.h"

namespace samplegen {

bool WriteMoxWithTags(const std::string& path, MoxSampleOptions options, const std::vector<std::int32_t>& tags)
{
    if (tags.empty())
        return false;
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
        line[0] = static_cast<char>(tag >> 24);
        line[1] = static_cast<char>(tag >> 16);
        line[2] = static_cast<char>(tag >> 8);
        line[3] = static_cast<char>(tag);
    }
    platform::File file(path, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
    return file.IsOpen() && file.Write(bytes.data(), bytes.size());
}

std::vector<std::int32_t> TagsWithEmptyRun(int lines, std::int32_t first, std::int32_t step, int emptyBegin,
                                           int emptyEnd)
{
    std::vector<std::int32_t> tags;
    std::int32_t next = first;
    for (int i = 0; i < lines; ++i) {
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
