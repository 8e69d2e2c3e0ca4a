#pragma once
// Image files whose line tags are chosen one by one, for exercising the reader's seek on long
// runs of empty lines, jumps in the tags and stray tags. Built on the sample generator: the
// header and pixels are the generator's, only the stored tags are replaced.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/MoxSample.h"

namespace samplegen {

// Writes a .MOX file of options' version and format with one line per entry of `tags`, each
// line storing its entry as its tag (-1 for an empty line). False on any failure.
bool WriteMoxWithTags(const std::string& path, MoxSampleOptions options, const std::vector<std::int32_t>& tags);

// Writes a .MOX file scanned down of `lead + hole + trail` lines, the middle `hole` of them a
// file hole (zeros, read as tag 0; no disk used): a preallocated or interrupted scan. The outer
// lines are those of the sample of all the lines. False on any failure, a file system without
// holes included.
bool WriteMoxWithHole(const std::string& path, MoxSampleOptions options, int lead, int hole, int trail);

// Stored tags of a regular file of `lines` lines (first, first + step, ...) with the lines in
// [emptyBegin, emptyEnd) empty; the lines after the run go on where the lines before it ended.
std::vector<std::int32_t> TagsWithEmptyRun(int lines, std::int32_t first, std::int32_t step, int emptyBegin,
                                           int emptyEnd);
// Stored tags of a regular file of `lines` lines with the last `runLength` lines of every
// `period` lines empty (so the file ends in such a run), the tags going on across the runs.
std::vector<std::int32_t> TagsWithEmptyRuns(int lines, std::int32_t first, std::int32_t step, int period,
                                            int runLength);
// Stored tags of a regular file whose tags jump by `jump` after line `at`.
std::vector<std::int32_t> TagsWithJump(int lines, std::int32_t first, std::int32_t step, int at, std::int32_t jump);

}  // namespace samplegen
