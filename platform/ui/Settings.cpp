#include "platform/ui/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/system/File.h"

namespace platform {
namespace {

std::string ConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config";
}

// "Software\Vorn\Program" -> "Vorn/Program"; empty and dot components are dropped so the
// file stays inside the configuration folder.
std::string RelativePathOf(const std::string& keyPath)
{
    std::string relative;
    std::string component;
    bool first = true;
    auto flush = [&] {
        const bool isSoftwareRoot = first && QString::fromStdString(component)
                                                 .compare("Software", Qt::CaseInsensitive) == 0;
        if (!component.empty() && component != "." && component != ".." && !isSoftwareRoot)
            relative += (relative.empty() ? "" : "/") + component;
        if (!component.empty())
            first = false;
        component.clear();
    };
    for (char c : keyPath) {
        if (c == '\\' || c == '/')
            flush();
        else
            component += c;
    }
    flush();
    return relative;
}

// Qt reads the file and its lock as files: a FIFO would block the read until a writer came.
bool RegularOrMissing(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) != 0 ? errno == ENOENT : S_ISREG(status.st_mode);
}

// Qt waits for the lock of another writer, and takes the lock of a writer that is gone for stale
// only after 30 s: a lock left empty by a kill just after it was made names no process to ask
// about. Every writer holds flock on its lock from the moment it has made it until it removes
// it, so a lock that no one holds is a gone writer's, and goes.
void ClearLockOfAGoneWriter(const std::string& lock)
{
    const int descriptor = ::open(lock.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        ::unlink(lock.c_str());
    ::close(descriptor);
}

}  // namespace

std::string SettingsKey::FileFor(const std::string& keyPath)
{
    return ConfigFolder() + "/" + RelativePathOf(keyPath) + ".conf";
}

std::unique_ptr<SettingsKey> SettingsKey::OpenExisting(const std::string& keyPath)
{
    const std::string file = FileFor(keyPath);
    if (!IsRegularFile(file))
        return nullptr;
    return std::unique_ptr<SettingsKey>(new SettingsKey(file));
}

std::unique_ptr<SettingsKey> SettingsKey::OpenOrCreate(const std::string& keyPath)
{
    const std::string file = FileFor(keyPath);
    if (!QDir().mkpath(QFileInfo(QString::fromStdString(file)).absolutePath()) || !RegularOrMissing(file))
        return nullptr;
    return std::unique_ptr<SettingsKey>(new SettingsKey(file));
}

SettingsKey::SettingsKey(const std::string& file)
    : File(file), Store(std::make_unique<QSettings>(QString::fromStdString(file), QSettings::IniFormat))
{
}

SettingsKey::~SettingsKey() = default;

std::optional<std::string> SettingsKey::ReadText(const std::string& name) const
{
    const QVariant value = Store->value(QString::fromStdString(name));
    // The INI reader gives a string list for a text with commas: never one of our values.
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().trimmed().toStdString();
}

std::optional<bool> SettingsKey::ReadBool(const std::string& name) const
{
    const auto text = ReadText(name);
    if (!text)
        return std::nullopt;
    if (*text == "true")
        return true;
    if (*text == "false")
        return false;
    if (const auto number = ReadInteger(name))
        return *number != 0;
    return std::nullopt;
}

std::optional<int> SettingsKey::ReadInteger(const std::string& name) const
{
    const auto text = ReadText(name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = QLocale::c().toInt(QString::fromStdString(*text), &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> SettingsKey::ReadFloat(const std::string& name) const
{
    const auto text = ReadText(name);
    if (!text)
        return std::nullopt;
    const char* first = text->data();
    const char* last = first + text->size();
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

void SettingsKey::WriteBool(const std::string& name, bool value)
{
    Changes.emplace_back(name, value ? "true" : "false");
}

void SettingsKey::WriteInteger(const std::string& name, int value)
{
    Changes.emplace_back(name, std::to_string(value));
}

void SettingsKey::WriteFloat(const std::string& name, double value)
{
    // The shortest text that reads back to the same double, whatever the locale.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    Changes.emplace_back(name, error == std::errc() ? std::string(text, end) : std::string("0"));
}

bool SettingsKey::Flush()
{
    // The changes reach the store only when it can be written without blocking: a store that
    // holds changes writes them again when it is destroyed.
    const std::string lock = File + ".lock";
    if (!RegularOrMissing(File) || !RegularOrMissing(lock)) {
        Changes.clear();
        return false;
    }
    ClearLockOfAGoneWriter(lock);
    for (const auto& [name, value] : std::exchange(Changes, {}))
        Store->setValue(QString::fromStdString(name), QString::fromStdString(value));
    Store->sync();
    return Store->status() == QSettings::NoError;
}

}  // namespace platform
