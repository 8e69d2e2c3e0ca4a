/*
 * Adapts the header library's free read and write functions to TMoxHeaderIO. Each call builds a
 * fresh tagHeaderContext, passes the record through, and on failure copies the context's error
 * code into Error, which GetError returns. A success leaves Error untouched, so it keeps the code
 * of the last failure. Read calls zero the record first; write calls pass it on unchanged.
 */
#include "headerlib/MoxHeaderIO.h"

#include <cstring>

#include "headerlib/HeaderParse.h"
#include "headerlib/values/HeaderValues.h"
#include "headerlib/HeaderWrite.h"

namespace kaptio {
namespace {

void Clear(tagMoxImageHeader& record)
{
    std::memset(&record, 0, sizeof record);
}

}  // namespace

bool TMoxHeaderIO::ReadHeader(const char* path, tagMoxImageHeader& record)
{
    Clear(record);
    // Set after Clear, which would otherwise zero it; an unrecognised extension or a null path
    // stores -1.
    record.FileType = GetFileTypeCode(path);
    tagHeaderContext context;
    if (ReadHeaderFile(context, path, record))
        return true;
    Error = context.Error;
    return false;
}

bool TMoxHeaderIO::WriteHeader(const char* path, tagMoxImageHeader& record)
{
    tagHeaderContext context;
    if (WriteHeaderFile(context, path, record, platform::FileDisposition::OpenExisting))
        return true;
    Error = context.Error;
    return false;
}

bool TMoxHeaderIO::CreateHeader(const char* path, tagMoxImageHeader& record)
{
    tagHeaderContext context;
    if (WriteHeaderFile(context, path, record, platform::FileDisposition::CreateAlways))
        return true;
    Error = context.Error;
    return false;
}

bool TMoxHeaderIO::ReadHandle(int file, tagMoxImageHeader& record)
{
    Clear(record);
    tagHeaderContext context;
    if (ParseHeader(context, file, record))
        return true;
    Error = context.Error;
    return false;
}

bool TMoxHeaderIO::WriteHandle(int file, tagMoxImageHeader& record)
{
    tagHeaderContext context;
    if (WriteHeaderToHandle(context, file, record))
        return true;
    Error = context.Error;
    return false;
}

std::int32_t TMoxHeaderIO::GetError() const
{
    return Error;
}

}  // namespace kaptio
