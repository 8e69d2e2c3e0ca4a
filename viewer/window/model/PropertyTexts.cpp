/*
 * Builds the property dialog's texts from fixed caption pairs and the image header. Each pair
 * holds a code page 932 text and an English one, and Pick chooses between them by language id.
 * Captions, enumerated values and units therefore switch language together. The caption table's
 * order is the row order PropertyValues returns, so a row added to one must go in the other at the
 * same index.
 */
#include "viewer/window/model/PropertyTexts.h"

#include "platform/system/Language.h"
#include "viewer/document/Helpers.h"
#include "viewer/window/model/FloatPicture.h"

#include <cstdint>
#include <string_view>

namespace {

// Both members point at string literals with static storage, so the pointers Pick returns stay
// valid.
struct CaptionPair {
    const char* japanese;
    const char* english;
};

// The table is sized by kPropertyRowCount, so more initializers than rows fail to compile. A
// literal split after a hex escape keeps the following hex-digit letter, such as E, from being
// read as part of the escape.
const CaptionPair kCaptions[kPropertyRowCount] = {
    {"\x93\xfa\x95t", "Date"},
    {"\x8e\x9e\x8a\xd4", "Time"},
    {"\x92n\x96\xbc", "Locality"},
    {"\x8d" "E\x94\xd4", "B. No."},
    {"\xb5\xcd\xdf\xda\xb0\xc0\x96\xbc", "Oparator"},
    {"\x8d" "E\x8c" "a", "Diameter"},
    {"\x8bL\x98^\x8aJ\x8en\x90[\x93x", "Rec. start"},
    {"\x8bL\x98^\x8fI\x97\xb9\x90[\x93x", "Rec. end"},
    {"\xcc\xdf\xdb\xb0\xcc\xde\x95\xfb\x88\xca", "Probe dir."},
    {"\xcc\xdf\xdb\xb0\xcc\xde\x8cX\x8e\xce", "Probe inc."},
    {"\x92n\x8e\xa5\x8b" "C\x95\xce\x8ap", "Magnetic. dec."},
    {"\x92n\x8e\xa5\x8b" "C\x95\x9a\x8ap", "Magnetic. inc."},
    {"\x95\xfb\x88\xca\x90\xa7\x8c\xe4\xd3\xb0\xc4\xde", "Dir. Control"},
    {"\xbd\xb7\xac\xdd\x95\xfb\x8c\xfc", "Scan dir."},
    {"\x93W\x8aJ\xd3\xb0\xc4\xde", "Projection mode"},
    {"\xbd\xca\xdf\xdd", "Span"},
    {"\xb4\xdd\xba\xb0\xc0\xde\x90\xb8\x93x", "Enc. prec."},
    {"\xcb\xdf\xb8\xbe\xd9/\xd7\xb2\xdd", "Pixel/Line"},
};

// Projection modes 0 to 4, then the text for any other value.
const CaptionPair kExpandModes[] = {
    {"360\x93x", "360degree"},
    {"180\x93x(N)", "180degree(N)"},
    {"180\x93x(E)", "180degree(E)"},
    {"180\x93x(S)", "180degree(S)"},
    {"180\x93x(W)", "180degree(W)"},
    {"\x95s\x96\xbe", "Unknown"},
};

const CaptionPair kCompass = {"\xba\xdd\xca\xdf\xbd", "Compass"};
// Split here too, because a hex escape takes every hex digit after it and d would otherwise join
// it.
const CaptionPair kGravityBall = {"\x8f" "d\x97\xcd\xce\xde\xb0\xd9", "Grav. Ball"};
const CaptionPair kScanDown = {"\x8d" "E\x92\xea\x95\xfb\x8c\xfc", "Scan down"};
const CaptionPair kScanUp = {"\x8d" "E\x8c\xfb\x95\xfb\x8c\xfc", "Scan up"};
const CaptionPair kDegreeUnit = {"\x93x", "(deg)"};
const CaptionPair kPixelLineUnit = {" \xcb\xdf\xb8\xbe\xd9/\xd7\xb2\xdd", " Pixel/Line"};

// Every language-dependent text goes through this one id check, which picks the table column.
const char* Pick(const CaptionPair& pair, int languageId)
{
    return platform::IsJapanese(languageId) ? pair.japanese : pair.english;
}

}  // namespace

std::string PropertyWindowCaption(int languageId)
{
    // Uses the same rule as Pick for the dialog's own caption, which has no pair.
    return platform::IsJapanese(languageId) ? "\x89\xe6\x91\x9c\x82\xcc\xcc\xdf\xdb\xca\xdf\xc3\xa8"
                                   : "Image Property";
}

TPropertyTexts PropertyCaptions(int languageId)
{
    TPropertyTexts captions;
    // Row i of the result is kCaptions[i], copied into a std::string.
    for (std::size_t row = 0; row < kPropertyRowCount; ++row)
        captions[row] = Pick(kCaptions[row], languageId);
    return captions;
}

TPropertyTexts PropertyValues(const tagMoxImageHeader& header, int languageId)
{
    // The degree unit is built once and reused by four rows: as a suffix for the whole-number
    // angles, and inside the format pattern for the declination and inclination.
    const std::string degrees = Pick(kDegreeUnit, languageId);
    const std::int32_t expandMode =
        header.ExpandMode >= 0 && header.ExpandMode <= 4 ? header.ExpandMode : 5;
    // Initializer order is row order and must match kCaptions. Only DirCtrlMode 0 reads as
    // compass, and any other value as gravity ball. Only ScanDir 1 reads as scan down, and any
    // other value as scan up.
    return {
        FieldText(header.Date),
        FieldText(header.Time),
        FieldText(header.Locality),
        FieldText(header.Boring),
        FieldText(header.OpName),
        FormatFloat("0.0mm", header.Diameter),
        FormatFloat("0.000m", header.RecStart),
        FormatFloat("0.000m", header.RecEnd),
        std::to_string(header.ProbeDir) + degrees,
        std::to_string(header.ProbeInc) + degrees,
        FormatFloat("0.0" + degrees, header.MagDec),
        FormatFloat("0.0" + degrees, header.MagInc),
        Pick(header.DirCtrlMode == 0 ? kCompass : kGravityBall, languageId),
        Pick(header.ScanDir == 1 ? kScanDown : kScanUp, languageId),
        Pick(kExpandModes[expandMode], languageId),
        std::to_string(header.Span),
        FormatFloat("0.000mm", header.EncPrec),
        std::to_string(header.PixelLine) + Pick(kPixelLineUnit, languageId),
    };
}
