#pragma once
// Run-time binding of the program's libraries: each is loaded by file name for one call and
// freed right after. A missing library or function makes the call fail quietly.

#include <cstdint>
#include <string>

class QWidget;
struct tagMoxImageHeader;

// One library bound by its Windows file name ("Kaptio.DLL"), counted loads.
class TDllLinkage {
public:
    explicit TDllLinkage(std::string name);
    virtual ~TDllLinkage();
    TDllLinkage(const TDllLinkage&) = delete;
    TDllLinkage& operator=(const TDllLinkage&) = delete;

    // Loads the library on the first call; later calls only count.
    virtual bool Load();
    // Undoes one Load; the last one frees the library. Always true.
    virtual bool Free();
    virtual std::int32_t GetCount() const;

    // False when nothing is loaded (address untouched); else whether the function exists.
    bool GetProc(void*& address, const char* functionName);

private:
    std::string Name;
    void* Module = nullptr;
    std::int32_t Count = 0;
};

// The header library "Kaptio.DLL".
class TDllHeader : public TDllLinkage {
public:
    TDllHeader();
    ~TDllHeader() override;

    // Reads the header of the image file into the caller's record (layout 2). Loads and frees
    // the library around the one read; on failure the record is left as it was.
    static bool ReadHeader(const char* path, tagMoxImageHeader* record);

private:
    bool CallReadHeader(const char* path, tagMoxImageHeader* record);
};

// The about box and the timed logo window of "Corvana.DLL"; 0 when the library or its
// function is missing, else what the dialog returned.
int ShowAboutDialog(const char* programPath, int language, void* programInstance, QWidget* parent);
int ShowLogoDialog(int milliseconds, int language, const char* programPath, void* programInstance,
                   QWidget* parent);
