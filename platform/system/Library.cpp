/*
 * Finds the running program through /proc/self/exe and binds libraries from its folder with
 * dlopen. A Windows-style DLL name becomes lib<stem>.so beside the program.
 */
#include "platform/system/Library.h"

#include "platform/system/PathText.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace platform {

std::string ProgramPath()
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink writes no NUL and cuts long paths without a word, so a length that fills the whole
    // buffer counts as a failure and gives an empty path.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string ProgramDirectory()
{
    const std::string directory = DirectoryOf(ProgramPath());
    // When DirectoryOf yields an empty string, the current folder "." is used.
    return directory.empty() ? std::string(".") : directory;
}

std::string LibraryPathFor(const std::string& windowsName)
{
    if (windowsName.empty())
        return {};
    std::string stem = windowsName;
    // Only the last dot is cut: "Kaptio.DLL" gives "Kaptio", "a.b.dll" gives "a.b"; the case of
    // the name is kept.
    const auto dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.resize(dot);
    return ProgramDirectory() + "/lib" + stem + ".so";
}

void* LoadLibrary(const std::string& windowsName)
{
    const std::string path = LibraryPathFor(windowsName);
    if (path.empty())
        return nullptr;
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here with nullptr.
    return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindSymbol(void* module, const char* name)
{
    if (module == nullptr || name == nullptr)
        return nullptr;
    return ::dlsym(module, name);
}

void FreeLibrary(void* module)
{
    if (module != nullptr)
        ::dlclose(module);
}

}  // namespace platform
