// The embedded template of a document: the template region read through the document reader,
// then the discontinuity manager's value columns built from it.

#include "viewer/document/DiscontinuityManager.h"
#include "viewer/document/MoxTemplate.h"
#include "viewer/document/MxeData.h"

#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::ScratchFolder::File("template.MXE");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << "@BEGIN_MOXS_DATA@\r\n[Header]\r\nEnd\r\n@END_MOXS_DATA@\r\n";
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    TMxeData reader(nullptr);
    if (!reader.ReadHeader(path))
        return 0;
    TMoxTemplate templ;
    if (reader.ReadTemplate(&templ)) {
        TDiscontinuityManager manager(nullptr);
        manager.SetTemplate(templ);
        tagDiscontinuityRow row;
        row.Slots[manager.MarkerSlot < 0 ? 0 : manager.MarkerSlot].SetInt(3);
        manager.AddDiscontinuity(row);
        manager.SetDiscontinuity(1, row);
        manager.PenFromTerm(-1);
    }
    return 0;
}
