#pragma once
// A temporary folder for document files, removed with the fixture.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class DocumentFolder {
public:
    DocumentFolder()
        : root_(std::filesystem::temp_directory_path() /
                ("document-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++)))
    {
        std::filesystem::create_directories(root_);
    }
    ~DocumentFolder() { std::filesystem::remove_all(root_); }
    DocumentFolder(const DocumentFolder&) = delete;
    DocumentFolder& operator=(const DocumentFolder&) = delete;

    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    std::string Root() const { return root_.string() + "/"; }
    // The root as a document written on Windows names it: "C:\...\".
    std::string WindowsRoot() const
    {
        std::string root = "C:" + Root();
        std::ranges::replace(root, '/', '\\');
        return root;
    }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name, std::ios::binary) << bytes;
        return Path(name);
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path root_;
};

// A data region holding the given sections (CR LF line ends) and a minimal template region.
inline std::string DataRegion(const std::string& sections)
{
    std::string text = "@BEGIN_MOXS_DATA@\n" + sections + "@END_MOXS_DATA@\n";
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

inline std::string MinimalTemplate()
{
    return "@BEGIN_TEMPLATE@\r\n[HEADER]\r\nTitle, T\r\nVersion, 402\r\nEnd\r\n[COLUMN]\r\nName, Sort\r\n"
           "Tag, ATR_SORT\r\nType, 3\r\nItem, Crack, Crack, 1, 2, 1, 2\r\nEnd\r\n@END_TEMPLATE@\r\n";
}
