// The information sections and the embedded template of the document file.

#include "viewer/document/MxeData.h"

#include "platform/system/Numbers.h"
#include "viewer/document/TemplateFile.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Digits of bytes [from, to) of the text (1-based positions), up to the first other byte.
std::int32_t DigitsAt(std::string_view text, std::size_t from, std::size_t to)
{
    // Reading starts at from and stops before to, at the text's end or at the first non-digit; a
    // non-digit at from gives 0.
    std::int32_t value = 0;
    for (std::size_t at = from - 1; at < to - 1 && at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10 + (text[at] - '0');
    return value;
}

void ParseAngle(std::string_view text, char negative, std::size_t degreeDigits, std::int32_t& degrees,
                std::int32_t& minutes, std::int32_t& seconds)
{
    // The first byte is skipped, the second is the hemisphere, and one separator byte follows the
    // degrees and the minutes: for "?E139 46 10", positions 3..5 give 139, 7..8 give 46 and 10..11
    // give 10.
    degrees = DigitsAt(text, 3, 3 + degreeDigits);
    // Only the degrees carry the sign, so "?S35 41 20" gives -35, 41, 20.
    if (text.size() >= 2 && text[1] == negative)
        degrees = -degrees;
    minutes = DigitsAt(text, 4 + degreeDigits, 6 + degreeDigits);
    seconds = DigitsAt(text, 7 + degreeDigits, 9 + degreeDigits);
}

// The template region, from its begin line to the end of the document, as a file of its own,
// so that the template reader's search from the first line starts right there.
class TemplateRegionFile {
public:
    TemplateRegionFile(int document, std::int64_t start)
    {
        // The document's size comes from seeking to its end; the region is then read with pread at
        // an explicit offset.
        const off_t size = ::lseek(document, 0, SEEK_END);
        // A start past the end leaves the handle at -1, and ReadTemplate then uses the whole
        // document.
        if (size < start)
            return;
        std::string bytes(static_cast<std::size_t>(size - start), '\0');
        if (::pread(document, bytes.data(), bytes.size(), start) != static_cast<ssize_t>(bytes.size()))
            return;
        // The copy lives in an anonymous memory file closed with this object, so offset 0 of its
        // descriptor is the begin line; a short write also leaves -1.
        handle_ = ::memfd_create("template-region", MFD_CLOEXEC);
        if (handle_ >= 0 && ::write(handle_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            ::close(handle_);
            handle_ = -1;
        }
    }
    ~TemplateRegionFile()
    {
        if (handle_ >= 0)
            ::close(handle_);
    }
    TemplateRegionFile(const TemplateRegionFile&) = delete;
    TemplateRegionFile& operator=(const TemplateRegionFile&) = delete;
    int Handle() const { return handle_; }

private:
    int handle_ = -1;
};

}  // namespace

void ParseLatitude(std::string_view text, std::int32_t& degrees, std::int32_t& minutes, std::int32_t& seconds)
{
    ParseAngle(text, 'S', 2, degrees, minutes, seconds);
}

void ParseLongitude(std::string_view text, std::int32_t& degrees, std::int32_t& minutes, std::int32_t& seconds)
{
    ParseAngle(text, 'W', 3, degrees, minutes, seconds);
}

bool TMxeData::ReadInformation(tagBoringRecord* boring, tagGeometryRecord* geometry, tagAnalysisRecord* analysis)
{
    if (!LineFile.Open(DocPath))
        return false;
    // The three sections are read in a fixed order, but each is found by FindSection, so their
    // order in the file does not matter; the first missing one stops the chain.
    LineFile.SetMarkers("@BEGIN_MOXS_DATA@", "@END_MOXS_DATA@");
    const int handle = LineFile.GetHandle();
    const bool read = ReadBoring(handle, boring) && ReadGeometry(handle, geometry) && ReadAnalysis(handle, analysis);
    return LineFile.Close() && read;
}

bool TMxeData::ReadBoring(int, tagBoringRecord* boring)
{
    if (!FindSection("[Boring]"))
        return false;
    ReadBody([boring](TVnDataLine& line) {
        const std::string key = line.GetString(0);
        const struct {
            const char* key;
            char* field;
            std::size_t size;
        } texts[] = {
            {"Title", boring->Title, sizeof boring->Title},       {"Subtitle", boring->Subtitle, sizeof boring->Subtitle},
            {"Boring", boring->Boring, sizeof boring->Boring},    {"Index", boring->Index, sizeof boring->Index},
            {"Operator", boring->Operator, sizeof boring->Operator}, {"Client", boring->Client, sizeof boring->Client},
            {"Agent", boring->Agent, sizeof boring->Agent},       {"Coreman", boring->Coreman, sizeof boring->Coreman},
            {"Boreman", boring->Boreman, sizeof boring->Boreman}, {"Datefrom", boring->Datefrom, sizeof boring->Datefrom},
            {"Dateto", boring->Dateto, sizeof boring->Dateto},    {"Machine", boring->Machine, sizeof boring->Machine},
        };
        // Text keys return after their first match; other keys fall through to the numeric table,
        // and unknown keys change nothing.
        for (const auto& text : texts) {
            if (key == text.key) {
                CopyTextBounded(text.field, text.size, line.GetString(1));
                return;
            }
        }
        const struct {
            const char* key;
            double* field;
        } reals[] = {{"Length", &boring->Length},
                     {"Diameter", &boring->Diameter},
                     {"St_dir", &boring->St_dir},
                     {"St_inc", &boring->St_inc},
                     {"Slope", &boring->Slope}};
        for (const auto& real : reals) {
            if (key == real.key)
                *real.field = line.GetDouble(1);
        }
    });
    return true;
}

bool TMxeData::ReadGeometry(int, tagGeometryRecord* geometry)
{
    if (!FindSection("[Geometry]"))
        return false;
    ReadBody([this, geometry](TVnDataLine& line) {
        const std::string key = line.GetString(0);
        if (key == "Locality") {
            CopyTextBounded(geometry->Locality, line.GetString(1));
        } else if (key == "Loctype") {
            geometry->Loctype = line.GetInt(1);
        } else if (key == "Height") {
            geometry->Height = line.GetDouble(1);
        } else if (key == "Loc_x") {
            geometry->Loc_x = line.GetDouble(1);
        } else if (key == "Loc_y") {
            geometry->Loc_y = line.GetDouble(1);
        } else if (key == "Loc_z") {
            geometry->Loc_z = line.GetDouble(1);
        } else if (key == "Latitude") {
            ParseLatitude(line.GetString(1), geometry->Latitude[0], geometry->Latitude[1], geometry->Latitude[2]);
        } else if (key == "Longitude") {
            ParseLongitude(line.GetString(1), geometry->Longitude[0], geometry->Longitude[1], geometry->Longitude[2]);
        } else if (key == "Loc_img") {
            const std::string reference = line.GetString(1);
            std::string picture;
            // Only a reference starting with '%' or naming a drive is expanded; any other value,
            // relative ones included, stores an empty Loc_img.
            if (!reference.empty() && (reference[0] == '%' || (reference.size() >= 2 && reference[1] == ':'))) {
                std::string directory;
                std::string name;
                ExpandPath(DocPath, reference, directory, name);
                picture = directory + name;
            }
            CopyTextBounded(geometry->Loc_img, picture);
        }
    });
    return true;
}

bool TMxeData::ReadAnalysis(int, tagAnalysisRecord* analysis)
{
    if (!FindSection("[MoxAnalysis]"))
        return false;
    ReadBody([analysis](TVnDataLine& line) {
        const std::string key = line.GetString(0);
        if (key == "Moxsman") {
            CopyTextBounded(analysis->Moxsman, line.GetString(1));
        } else if (key == "Vnindex") {
            CopyTextBounded(analysis->Vnindex, line.GetString(1));
        } else if (key == "Record") {
            // Record takes two numbers, from columns 1 and 2 of the line.
            analysis->Record[0] = line.GetDouble(1);
            analysis->Record[1] = line.GetDouble(2);
        }
    });
    return true;
}

bool TMxeData::ReadTemplate(TMoxTemplate* templ)
{
    if (!LineFile.Open(DocPath))
        return false;
    // read stays 0 when the document has no template region (start -1), so the call then fails
    // after closing.
    int read = 0;
    {
        // The block ends the reader and the region copy before the document is closed.
        TMoxTemplateFile reader(DocLanguage);
        const std::int64_t start = TemplateRegionStart();
        // Without an index, the reader searches the whole document through its own handle.
        if (start == -2) {
            read = reader.Read(LineFile.GetHandle(), *templ);
        } else if (start >= 0) {
            // If the region copy fails, the whole document is used instead.
            TemplateRegionFile region(LineFile.GetHandle(), start);
            read = reader.Read(region.Handle() >= 0 ? region.Handle() : LineFile.GetHandle(), *templ);
        }
    }
    // Success needs both a clean close and a reader result of exactly 1.
    return LineFile.Close() && read == 1;
}
