#pragma once
// What the folder tree tests share: a temporary folder they fill with folders and small files,
// and the names a node of the tree shows.

#include <QTreeWidgetItem>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/TempFolder.h"

class DirTreeFolder {
public:
    std::string Path() const { return folder_.Path(); }
    std::string Sub(const std::string& relative) const { return folder_.File(relative); }
    std::string Folder(const std::string& relative) const
    {
        std::filesystem::create_directories(Sub(relative));
        return Sub(relative);
    }
    void File(const std::string& relative) const { std::ofstream(Sub(relative)) << "x"; }

private:
    samplegen::TempFolder folder_;
};

inline std::vector<std::string> ChildNames(const QTreeWidgetItem* node)
{
    std::vector<std::string> names;
    for (int index = 0; node && index < node->childCount(); ++index)
        names.push_back(node->child(index)->text(0).toStdString());
    return names;
}
