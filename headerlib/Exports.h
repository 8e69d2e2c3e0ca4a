#pragma once
// The three C exports of the header library, and the function type the program binds them as.
// Each takes (path, caller's record, layout code) and returns 1 on success, 0 on failure.

#define KAPTIO_EXPORT extern "C" __attribute__((visibility("default")))

KAPTIO_EXPORT int vnReadMoxImageHeader(const char* path, void* record, int layout);
KAPTIO_EXPORT int vnWriteMoxImageHeader(const char* path, void* record, int layout);
KAPTIO_EXPORT int vnCreateMoxImageHeader(const char* path, void* record, int layout);

using MoxImageHeaderExport = int (*)(const char* path, void* record, int layout);
