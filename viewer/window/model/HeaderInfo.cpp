/*
 * Builds the header texts for the information panel and the details grid. Header fields are read
 * through FieldText and made one-row by OneRowText; locality and borehole are also cut to the
 * panel width, and their whole texts are kept as hints. Depths are printed to three decimals in
 * metres.
 */
#include "viewer/window/model/HeaderInfo.h"

#include "viewer/document/Helpers.h"
#include "viewer/window/model/FloatPicture.h"

std::string FitPanelText(const std::string& text)
{
    constexpr std::size_t kFits = 18;
    constexpr std::size_t kKept = 16;
    if (text.size() <= kFits)
        return text;
    // A 20-byte text keeps 16 bytes plus "..", 18 in all. When byte 16 would split a double-byte
    // character it keeps 15.
    const std::size_t kept = IsCutInsideChar(text, kKept) ? kKept - 1 : kKept;
    return text.substr(0, kept) + "..";
}

std::string FourDigitYearDate(const std::string& date)
{
    // An empty date gets "20", because '\0' is below '7'.
    const char first = date.empty() ? '\0' : date.front();
    return (first < '7' ? "20" : "19") + date;
}

std::string OneRowText(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return text;
}

std::string SignedOffsetText(int offset)
{
    // Zero and negative offsets get no "+": 0 gives "0", -3 gives "-3".
    return (offset >= 1 ? "+" : "") + std::to_string(offset);
}

std::string DepthRangeText(double startDepth, double endDepth)
{
    return FormatFloat("0.000m", startDepth) + " -> " + FormatFloat("0.000m", endDepth);
}

THeaderInfoTexts HeaderInfoTexts(const tagMoxImageHeader& header)
{
    THeaderInfoTexts texts;
    // The hint is taken before OneRowText, so it keeps the control bytes that the panel row shows
    // as blanks.
    texts.LocalityHint = FieldText(header.Locality);
    texts.Locality = FitPanelText(OneRowText(texts.LocalityHint));
    texts.BoringHint = FieldText(header.Boring);
    texts.Boring = FitPanelText(OneRowText(texts.BoringHint));
    texts.Date = OneRowText(FourDigitYearDate(FieldText(header.Date)));
    texts.Time = OneRowText(FieldText(header.Time));
    texts.Depth = DepthRangeText(header.RecStart, header.RecEnd);
    texts.Red = SignedOffsetText(header.OffsetR);
    texts.Green = SignedOffsetText(header.OffsetG);
    texts.Blue = SignedOffsetText(header.OffsetB);
    return texts;
}

TMoreListRow MoreListRow(const std::string& fileName, const tagMoxImageHeader& header)
{
    return {fileName, FieldText(header.Locality), FieldText(header.Boring),
            DepthRangeText(header.RecStart, header.RecEnd)};
}
