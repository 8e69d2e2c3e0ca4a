#pragma once
// The user's settings, kept where a Windows program keeps its registry key: the key
// HKEY_CURRENT_USER "Software\<maker>\<program>" is the INI file
// $XDG_CONFIG_HOME/<maker>/<program>.conf (~/.config when XDG_CONFIG_HOME is unset).
// Reads are typed: a missing value, or one of another type, reads as nothing. A file or lock
// that is there but is not a regular file (a FIFO, a folder) is neither read nor written.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QSettings;

namespace platform {

class SettingsKey {
public:
    // The key when it exists; nullptr otherwise. Opening for reading never creates anything.
    static std::unique_ptr<SettingsKey> OpenExisting(const std::string& keyPath);
    // The key, created when missing; nullptr when its folder cannot be made or its file is not a
    // regular file.
    static std::unique_ptr<SettingsKey> OpenOrCreate(const std::string& keyPath);
    // The file that holds the key.
    static std::string FileFor(const std::string& keyPath);

    ~SettingsKey();
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    std::optional<bool> ReadBool(const std::string& name) const;
    std::optional<int> ReadInteger(const std::string& name) const;
    // Doubles keep every bit from write to read.
    std::optional<double> ReadFloat(const std::string& name) const;

    void WriteBool(const std::string& name, bool value);
    void WriteInteger(const std::string& name, int value);
    void WriteFloat(const std::string& name, double value);

    // Writes what was changed to the file; false when that failed. Changes not flushed are lost.
    bool Flush();

private:
    explicit SettingsKey(const std::string& file);
    std::optional<std::string> ReadText(const std::string& name) const;

    std::string File;
    std::unique_ptr<QSettings> Store;
    // Names and texts written since the last flush.
    std::vector<std::pair<std::string, std::string>> Changes;
};

}  // namespace platform
