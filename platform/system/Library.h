#pragma once
// Run-time binding of the program's own shared libraries. A library named as on Windows
// ("Kaptio.DLL") is the file libKaptio.so in the program's own folder, never anywhere else.

#include <string>

namespace platform {

// The folder that holds the running program, without a trailing '/'.
std::string ProgramDirectory();
// The running program's own file path.
std::string ProgramPath();

// "Kaptio.DLL" -> "<program folder>/libKaptio.so"; empty for an empty name.
std::string LibraryPathFor(const std::string& windowsName);

// Loads the library; nullptr when it is missing or cannot be loaded.
void* LoadLibrary(const std::string& windowsName);
// The exported symbol, or nullptr.
void* FindSymbol(void* module, const char* name);
void FreeLibrary(void* module);

}  // namespace platform
