#pragma once
// A folder for the scratch files of one fuzz process: some readers take only a path, so each
// input is written to a file first. The folder is made in the temporary folder (TMPDIR) at the
// first use and removed with its files when the process exits, which libFuzzer does through
// exit() also when -max_total_time or -runs ends the run.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

class ScratchFolder {
public:
    // The path of the scratch file `name` of this process.
    static std::string File(const std::string& name) { return (Instance().path_ / name).string(); }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    static ScratchFolder& Instance()
    {
        static ScratchFolder folder;
        return folder;
    }

    std::filesystem::path path_;
};

}  // namespace fuzz
