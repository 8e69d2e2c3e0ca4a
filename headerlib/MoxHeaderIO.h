#pragma once
// The header codec object: one read or write of an image header per operation, each with a
// fresh working context. Error holds the header error code of the last failed operation.

#include <cstdint>

#include "headerlib/MoxImageHeader.h"

namespace kaptio {

class TMoxHeaderIO {
public:
    TMoxHeaderIO() = default;
    virtual ~TMoxHeaderIO() = default;

    // Clears the record, takes FileType from the path's extension, reads the file.
    virtual bool ReadHeader(const char* path, tagMoxImageHeader& record);
    // Writes the header over the first 512 bytes of an existing file.
    virtual bool WriteHeader(const char* path, tagMoxImageHeader& record);
    // Creates (or truncates) the file and writes the header.
    virtual bool CreateHeader(const char* path, tagMoxImageHeader& record);
    // Clears the record (FileType 0, so a line scan follows) and parses the open file.
    virtual bool ReadHandle(int file, tagMoxImageHeader& record);
    virtual bool WriteHandle(int file, tagMoxImageHeader& record);
    virtual std::int32_t GetError() const;

private:
    std::int32_t Error = 0;
};

}  // namespace kaptio
