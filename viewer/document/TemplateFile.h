#pragma once
// Template files (.TPL, text; also the template region of a document) and the older attribute
// files (.ATR, binary, 704 or 752 bytes).

#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/document/Language.h"

class TMoxTemplate;
class TVnDataLine;

constexpr std::size_t kAtrSize31 = 704;  // "MOXS ver3.1 Atr File", 12 terms a list
constexpr std::size_t kAtrSize30 = 752;  // "MOXS ver3.0 Atr File", 13 terms a list

class TMoxTemplateFile {
public:
    explicit TMoxTemplateFile(const TVnLanguage& language);
    virtual ~TMoxTemplateFile() = default;

    // 1 on success, else 0 (the template then keeps the standard columns, or the attribute
    // columns without terms when the magic is wrong).
    virtual int ReadAtr(const std::string& path, TMoxTemplate& templ);
    // 1 on success; 0 when the file cannot be opened, cannot be read or holds no header.
    virtual int ReadFile(const std::string& path, TMoxTemplate& templ);
    // As ReadFile on a descriptor opened elsewhere, which stays open.
    virtual int Read(int handle, TMoxTemplate& templ);
    // Writes the 752-byte layout into a new file (an existing file is not replaced). 1 when the
    // whole image was written; 0 otherwise and for a template of fewer than seven columns.
    virtual int WriteAtr(const std::string& path, const TMoxTemplate& templ);
    // 1 when written; 0 when the file cannot be created. A line that cannot be written raises
    // enErrorType::WriteFailed.
    virtual int WriteFile(const std::string& path, const TMoxTemplate& templ);
    virtual int Write(int handle, const TMoxTemplate& templ);

private:
    TVnLanguage Language;
};

// The template text reader and writer on a line file whose descriptor is attached.
int ReadTemplateText(TVnDataLine& lines, TMoxTemplate& templ);
void WriteTemplateText(TVnDataLine& lines, const TMoxTemplate& templ);

// Colour numbers of template files and the COLORREF values they stand for.
std::int32_t ColorFromTemplateNumber(std::int32_t number);
std::int32_t TemplateNumberFromColor(std::int32_t color);

// Attribute files. Reading replaces the template's columns by the seven attribute columns and
// fills their terms; 1 on success, 0 for a wrong size or magic.
int ReadAttributeImage(std::string_view image, TMoxTemplate& templ);
// The file image of the template in the layout of `size` (kAtrSize30 or kAtrSize31); empty for
// another size or a template of fewer than seven columns.
std::string BuildAttributeImage(const TMoxTemplate& templ, std::size_t size);
// Replaces the columns by "depth", "strike-dip", "sort", "width", "form", "condition",
// "remark", without terms.
void SetAttributeColumns(TMoxTemplate& templ);
