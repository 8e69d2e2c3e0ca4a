// Images opened with their documents in turn from the file list: each open replaces what the last
// one loaded and showed (records, overlays, link buttons), so once the first opens have filled
// the caches the heap holds still.
#include "MainFormFixture.h"
#include "platform/ui/FileListBox.h"
#include "tests/support/HeapInUse.h"
#include "tools/BoreholeDocument.h"
#include "tools/DocumentSample.h"
#include "tools/MoxSample.h"
#include "viewer/window/FormControls.h"

#include <QApplication>
#include <QScrollArea>
#include <QToolButton>

#include <cstddef>
#include <string>

namespace {

constexpr int kImages = 3;

int LinkButtonsShown(TMainForm& form)
{
    int shown = 0;
    for (const QToolButton* button : form.ImageBox->viewport()->findChildren<QToolButton*>())
        if (button->isVisible() && button->objectName().startsWith("NoDE"))
            ++shown;
    return shown;
}

class MainDocumentMemoryTest : public MainFormTest {
protected:
    // HOLE1.MOX ... with their documents HOLE1.MXE ..., which link the same picture and clip.
    std::string WriteBoreholes()
    {
        const std::string folder = programFolder.path().toStdString();
        samplegen::MoxSampleOptions options;
        options.topDepth = 5.0;
        options.lineCount = 3000;
        const tagMoxImageHeader header = samplegen::SampleHeaderRecord(options);
        // HOLE1.MXE with the picture and the clip, then the documents of the other images.
        EXPECT_TRUE(samplegen::WriteBoreholeDocumentFiles(folder, "HOLE1.MOX", header));
        for (int image = 1; image <= kImages; ++image) {
            const std::string name = "HOLE" + std::to_string(image);
            EXPECT_TRUE(samplegen::WriteMoxSample(folder + "/" + name + ".MOX", options));
            if (image > 1) {
                EXPECT_TRUE(samplegen::WriteSampleFile(folder + "/" + name + ".MXE",
                                                       samplegen::MakeBoreholeDocument(name + ".MOX", header)));
            }
        }
        return folder + "/HOLE1.MOX";
    }

    // A double click on the entry, then the paint that shows its overlays and link buttons, and
    // the deletes the open left for later.
    static void DoubleClick(TMainForm& form, int entry)
    {
        form.FileList->SetItemIndex(entry);
        form.FileListDblClick();
        form.Image->repaint();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(MainDocumentMemoryTest, OpeningImagesWithTheirDocumentsInTurnKeepsTheHeapLevel)
{
    const std::string first = WriteBoreholes();
    auto form = MakeForm();
    form->resize(900, 800);
    ShowAndSettle(*form);
    form->SelectFileInBrowser(first);
    ASSERT_EQ(form->FileList->Count(), kImages);
    int opens = 0;
    const auto openInTurn = [&](int count) {
        for (int i = 0; i < count; ++i)
            DoubleClick(*form, opens++ % kImages);
    };
    openInTurn(12);
    ASSERT_TRUE(form->Files.ImageOpen);
    ASSERT_GT(LinkButtonsShown(*form), 0) << "each open shows the document's link buttons";
    const std::ptrdiff_t settled = HeapInUse();
    openInTurn(200);
    // About 1.4 KB an open were kept before; a little slack for Qt's own lazily grown tables.
    EXPECT_LT(HeapInUse() - settled, 32 * 1024) << "bytes kept after 200 more opens";
}

}  // namespace
