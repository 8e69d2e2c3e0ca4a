#pragma once
// Files may grow to `bytes` only while the object lives; a write beyond fails with EFBIG through
// the program's own start-up call for the signal of the limit, made here from the signal's default
// action: should that call stop handling the signal, the write ends the test program.

#include "platform/system/FileReplace.h"

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction initial = {};
        initial.sa_handler = SIG_DFL;
        sigemptyset(&initial.sa_mask);
        sigaction(SIGXFSZ, &initial, &previousAction_);
        platform::CatchFileSizeSignal();
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        sigaction(SIGXFSZ, &previousAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    struct sigaction previousAction_ = {};
};
