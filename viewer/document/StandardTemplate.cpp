/*
 * Fills a template with the standard set of eight attribute columns, named from a Japanese or an
 * English text table according to the caller's language, and then fills four of those columns with
 * classification terms. BuildStandardColumns sets the title and appends the columns.
 * BuildStandardTemplate calls it and hands each term table to AddTerms, using the position its
 * column received. Each term becomes one item whose texts and code come from a single table row.
 */
#include "viewer/document/StandardTemplate.h"

#include <string>

#include "viewer/document/Language.h"
#include "viewer/document/MoxTemplate.h"

namespace {

// One column to append: its name in each language, the tag written with it, and its type number.
struct StandardColumn {
    const char* japanese;
    const char* english;
    const char* tag;
    std::int32_t type;
};

// Japanese texts are code page 932 bytes.
constexpr StandardColumn kColumns[] = {
    {"\x8C\x76\x91\xAA\x90\x5B\x93\x78", "Rec. Depth", "REC_DEPTH", 1},
    {"\x95\xE2\x90\xB3\x90\x5B\x93\x78", "Adj. Depth", "ADJ_DEPTH", 1},
    {"\x91\x96\x8C\xFC\x8C\x58\x8E\xCE", "Strike/Dip", "REC_STR_DIP", 5},
    {"\x8B\xE6\x95\xAA", "Sort", "ATR_SORT", 3},
    {"\x8A\x4A\x8C\xFB\x97\xCA", "Width", "REC_WIDTH", 2},
    {"\x8C\x60\x8F\xF3", "Form", "ATR_FORM", 4},
    {"\x8F\xF3\x91\xD4", "Condition", "ATR_CONDITION", 4},
    {"\x94\xF5\x8D\x6C", "Remark", "ATR_REMARK", 4},
};

// One classification term; its code passes unchanged into the item in either language, while the
// texts chosen depend on the language.
struct Term {
    const char* japanese;  // also the Japanese short name
    const char* english;
    const char* englishShort;
    std::int32_t code;
};

constexpr Term kSortTerms[] = {
    {"\x8F\x89\x90\xB6\x8D\x5C\x91\xA2", "Primary structure", "Prim-str", 0},
    {"\x8A\x4A\x8C\xFB\x8B\x54\x97\xF4", "Crack", "Crack", 1},
    {"\xCD\xB1\xB0\xB8\xD7\xAF\xB8", "Hair crack", "Hair-crk", 2},
    {"\x94\x6A\x8D\xD3\x91\xD1", "Fracture zone", "Frac-zn", 3},
    {"\x8D\x7A\x95\xA8\x96\xAC", "Mineral vain", "Mine-vn", 0},
};

constexpr Term kFormTerms[] = {
    {"\x95\xBD\x8A\x8A", "Plain", "Plain", 0},
    {"\x95\x73\x8B\x4B\x91\xA5", "Irregular", "Irreg", 0},
    {"\xDA\xDD\xBD\xDE\x8F\xF3", "Lens", "Lens", 0},
    {"\x95\x73\x98\x41\x91\xB1", "Uncontinual", "Un-cont", 0},
    {"\xC8\xAF\xC4\xDC\xB0\xB8", "Network", "Newtwork", 0},
    {"\x8A\x70\xE2\x49\x8F\xF3", "Brecciated", "Brcc", 0},
    {"\x99\x92\x92\x66", "Share", "Share", 0},
    {"\x95\xB2\x8F\xF3", "Crushed", "Crushed", 0},
};

constexpr Term kConditionTerms[] = {
    {"\x90\x56\x91\x4E", "Fresh", "Fresh", 0},
    {"\x95\x97\x89\xBB", "Weathered", "Weathered", 0},
    {"\x95\xCF\x8E\xBF", "Altered", "Altered", 0},
    {"\x8E\x5F\x89\xBB\x89\x98\x90\xF5", "Oxide polluiton", "Oxided", 0},
    {"\x94\x53\x93\x79\x89\xEE\x8D\xDD", "Crayey", "Crayey", 0},
};

constexpr Term kRemarkTerms[] = {
    {"\x91\x77\x97\x9D", "Bedding", "Bedding", 0},
    {"\x95\xD0\x97\x9D", "Schistosity", "Schststy", 0},
    {"\x97\x74\x97\x9D", "Lamia structure", "Lmn-str", 0},
    {"\x97\xAC\x97\x9D", "Flow structure", "Flw-str", 0},
    {"\x97\xCE\x93\x44\x90\xCE\x96\xAC", "Chlorite vein", "Cl-vn", 0},
    {"\x90\xCE\x89\x70\x96\xAC", "Quartz vein", "Qz-vn", 0},
    {"\x95\xFB\x89\xF0\x90\xCE\x96\xAC", "Clcite vein", "Ca-vn", 0},
    {"\x8D\x7A\x90\xCE\x96\xAC", "Ore vein", "Or-vn", 0},
    {"\x8F\xE3\x94\xD5", "Heigh-wall", "Hg-wall", 2},
    {"\x89\xBA\x94\xD5", "Foot-wall", "Ft-wall", 3},
    {"\xB8\xDE\xD7\xB3\xC4\x8F\x5B\x93\x55", "Grout fill", "Gr-fill", 1},
};

// Appends every term in table order to the column at `column`. An index the template has no column
// for leaves the template unchanged, without a report. A Japanese item uses its one text as both
// the name and the short name; an English item uses the long text and the short text.
template <std::size_t N>
void AddTerms(TMoxTemplate& templ, std::size_t column, const Term (&terms)[N], bool japanese)
{
    TMoxTemplItems* items = templ.GetColumn(column);
    if (items == nullptr)
        return;
    for (const Term& term : terms) {
        const tagMoxItem item = japanese ? MakeMoxItem(term.japanese, term.japanese, term.code)
                                         : MakeMoxItem(term.english, term.englishShort, term.code);
        items->Add(&item);
    }
}

}  // namespace

int BuildStandardColumns(TMoxTemplate& templ, std::int32_t language)
{
    const bool japanese = language == kLanguageJapanese;
    templ.SetTitle(japanese ? "\x95\x57\x8F\x80\x83\x65\x83\x93\x83\x76\x83\x8C\x81\x5B\x83\x67"
                            : "Standerd Template",
                   TMoxTemplate::kDefaultVersion);
    // One column object serves every entry, because Set overwrites its name, tag and type before
    // each AddColumn.
    TMoxTemplItems column;
    for (const StandardColumn& standard : kColumns) {
        column.Set(japanese ? standard.japanese : standard.english, standard.tag, standard.type);
        templ.AddColumn(&column);
    }
    return 1;
}

int BuildStandardTemplate(TMoxTemplate& templ, std::int32_t language)
{
    // The language test is repeated here so that the term texts follow the same choice as the
    // column names.
    const bool japanese = language == kLanguageJapanese;
    // The terms go to the columns this build appends, after any the template held already.
    const std::size_t first = templ.ColumnCount();
    BuildStandardColumns(templ, language);
    // Offsets 3, 5, 6 and 7 are the sort, form, condition and remark entries of kColumns. For
    // example, with two columns already present, the sort terms go to column 5 and the remark
    // terms to column 9.
    AddTerms(templ, first + 3, kSortTerms, japanese);
    AddTerms(templ, first + 5, kFormTerms, japanese);
    AddTerms(templ, first + 6, kConditionTerms, japanese);
    AddTerms(templ, first + 7, kRemarkTerms, japanese);
    return 1;
}
