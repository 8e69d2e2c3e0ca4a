#pragma once
// A borehole's folders copied from Windows into a Japanese desktop's own folder: ダウンロード is
// UTF-8, 地表調査/表ソ below it keep their code page 932 bytes, whose 表 (0x95 0x5C) and ソ
// (0x83 0x5C) end in the byte of a backslash. Qt's temporary folders cannot remove such names:
// the folder above them is removed by bytes.

#include <QString>

#include <filesystem>
#include <string>

struct MixedEncodingFolders {
    // Makes the folders under `root`.
    explicit MixedEncodingFolders(const std::string& root)
        : Downloads(root + "/ダウンロード"),
          Survey(Downloads + "/\x92\x6e\x95\x5c\x92\xb2\x8d\xb8"),
          Deep(Survey + "/\x95\x5c\x83\x5c")
    {
        std::filesystem::create_directories(Deep);
    }

    // A path below Downloads as the screen shows it, from its text (UTF-8) as it reads.
    QString Shown(const char* below) const { return QString::fromStdString(Downloads) + "/" + QString::fromUtf8(below); }

    std::string Downloads;  // ダウンロード
    std::string Survey;     // ダウンロード/地表調査
    std::string Deep;       // ダウンロード/地表調査/表ソ
};
