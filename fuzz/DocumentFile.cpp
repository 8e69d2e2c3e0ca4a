// Every section reader of the document file, and the whole load, on arbitrary bytes.

#include "viewer/document/DataManager.h"
#include "viewer/document/MxeData.h"

#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/ScratchFolder.h"

// The scratch path is made once per process; each input truncates and rewrites that same file, so
// no bytes of a longer earlier input remain after a shorter one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::ScratchFolder::File("document.MXE");
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    TDataManager manager;
    tagImageEntry image{};
    image.StartDepth = 0.0;
    image.EndDepth = 100.0;
    // One image entry spanning depths 0 to 100 is set before the document opens, and the depth
    // window below covers the same span.
    manager.SetImageEntries(1, &image);
    manager.OpenDocument(path);
    manager.SetDepthWindow(0, 100);
    for (int kind : {kRecordDiscontinuities, kRecordWidths, kRecordComments}) {
        std::size_t index = 0;
        // GetNext is called at least once per kind, starting from index 0, and the loop ends only
        // when GetNext sets the index back to 0.
        do {
            manager.GetNext(kind, index);
        } while (index != 0);
    }
    // Depth 50 lies in the middle of the 0 to 100 window.
    manager.DepthAdjust->RecordToAdjusted(50.0);
    manager.DepthAdjust->AdjustedToRecord(50.0);
    manager.GetVerticalDepth(50.0);
    return 0;
}
