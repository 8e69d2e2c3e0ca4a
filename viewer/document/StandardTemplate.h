#pragma once
// The built-in standard template: eight attribute columns named in the language of the caller
// and the classification terms of its four classification columns.

#include <cstdint>

class TMoxTemplate;

// The standard title ("Standerd Template" in English) with version 402, then the eight columns
// appended without terms. Returns 1.
int BuildStandardColumns(TMoxTemplate& templ, std::int32_t language);
// BuildStandardColumns and the terms of columns 3, 5, 6 and 7. Returns 1.
int BuildStandardTemplate(TMoxTemplate& templ, std::int32_t language);
