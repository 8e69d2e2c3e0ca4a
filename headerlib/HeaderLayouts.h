#pragma once
// Conversions between the library's record and the caller's record by layout code. The
// library's record comes first, the caller's second; each returns 1.

#include "headerlib/MoxImageHeader.h"

namespace kaptio {

int ToLayout1(const tagMoxImageHeader& record, tagMoxImageHeaderV1& caller);
int FromLayout1(tagMoxImageHeader& record, const tagMoxImageHeaderV1& caller);
int ToLayout2(const tagMoxImageHeader& record, tagMoxImageHeader& caller);
int FromLayout2(tagMoxImageHeader& record, const tagMoxImageHeader& caller);

}  // namespace kaptio
