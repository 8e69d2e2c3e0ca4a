// The main window with an image open: documents beside the image, the pixel option and limits,
// the paint at the rows the layout gives, paging, brightness and monitor, dialogs, and the
// window's mends (double click on an unreadable file, the details grid, the reread rule).
#include "MainFormFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DirectoryListBox.h"
#include "platform/ui/FileListBox.h"
#include "tools/DocumentSample.h"
#include "viewer/controls/NumEdit.h"
#include "tools/MoxSample.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/window/FormControls.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

namespace {

// The band's colour. IsBand compares all three channels exactly, so any brightness or monitor
// adjustment that shifts one channel makes a painted band row stop matching.
constexpr std::uint8_t kBand[3] = {250, 0, 250};
// The band's top and bottom in metres, 2 cm apart. That is 80 rows at 4000 pixels a metre, 40 at
// 2000 and 20 at 1000, the three zooms the paint test checks.
constexpr double kBandTop = 10.50;
constexpr double kBandBottom = 10.52;

// 4 m at 1 mm from 10 m, a magenta band from 10.50 to 10.52 m.
samplegen::MoxSampleOptions BandedImage()
{
    // Only the line count and the band are set; every other option keeps samplegen's default.
    samplegen::MoxSampleOptions options;
    options.lineCount = 4000;
    // One band from kBandTop to kBandBottom, painted in kBand's colour.
    samplegen::SampleBand band{kBandTop, kBandBottom, {kBand[0], kBand[1], kBand[2]}};
    options.bands = {band};
    return options;
}

// Alpha is not compared, only red, green and blue.
bool IsBand(QRgb pixel)
{
    return qRed(pixel) == kBand[0] && qGreen(pixel) == kBand[1] && qBlue(pixel) == kBand[2];
}

// The view as the window paints it.
QImage PaintView(TMainForm& form)
{
    // The bitmap matches the Image widget's size and starts silver, so a row the paint leaves
    // untouched can never read as band.
    platform::Bitmap bitmap(form.Image->width(), form.Image->height(), platform::colors::Silver);
    form.ImagePaint(bitmap.GetCanvas());
    // The copy detaches the pixels from the bitmap, which is destroyed on return.
    return bitmap.Image().copy();
}

// Closes the next modal dialog with `result` once it is up.
void CloseNextDialog(int result, QString* title = nullptr)
{
    // The timer fires only once control returns to an event loop. The caller arms it just before
    // triggering the item, so the poll is already queued when the modal dialog's loop starts.
    // Until a QDialog is the active modal widget, it retries every 10 ms. `title` is written
    // before done(), so the caller's QString must outlive the dialog.
    QTimer::singleShot(0, [=] {
        // The function lives on the heap behind a shared_ptr, so the lambda can hold a copy of it
        // and schedule itself again.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [=] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (title)
                    *title = dialog->windowTitle();
                dialog->done(result);
            } else {
                QTimer::singleShot(10, *poll);
            }
        };
        (*poll)();
    });
}

// Helpers over MainFormTest. They use its programFolder, MakeForm, ShowAndSettle, messages and
// MxrqManager, so every sample file lands in the program folder that the form browses.
class MainViewTest : public MainFormTest {
protected:
    // EXPECT rather than ASSERT: a failed write is reported, but the path is still returned and
    // the test carries on.
    std::string Write(const char* name, samplegen::MoxSampleOptions options = BandedImage())
    {
        const std::string path = programFolder.filePath(name).toStdString();
        EXPECT_TRUE(samplegen::WriteMoxSample(path, options));
        return path;
    }

    // 900 x 800 gives the Image widget room for a view area. The paint, paging and zoom checks
    // depend on that room.
    std::unique_ptr<TMainForm> ShownForm()
    {
        auto form = MakeForm();
        form->resize(900, 800);
        ShowAndSettle(*form);
        return form;
    }

    // A fatal failure in this void helper returns only from the helper; the calling test keeps
    // running.
    static void Open(TMainForm& form, const std::string& path)
    {
        form.OpenImageFile(path);
        ASSERT_EQ(form.Files.ImagePath, path);
    }

    // The depth is set directly rather than through the scroll bar. UpdateLayout then recomputes
    // the layout and rereads the strips at that depth.
    static void GoToDepth(TMainForm& form, double depth)
    {
        form.Files.CurrentDepth = depth;
        form.UpdateLayout();
    }
};

// Four opens cover three cases. A lower-case .mxe beside an upper-case image is found and wins
// over a .MXK. A mixed-case .Mxk alone is found. An image with no document closes the one left
// from the image before.
TEST_F(MainViewTest, DocumentBesideTheImageIsFoundWithoutRegardToCase)
{
    const auto form = ShownForm();
    const std::string plain = Write("PLAIN.MOX");
    Open(*form, plain);
    // PLAIN.MOX has nothing beside it yet, so no document is loaded.
    EXPECT_FALSE(MxrqManager->DocumentLoaded);

    const std::string withMxe = Write("BOTH.MOX");
    ASSERT_TRUE(samplegen::WriteSampleFile(programFolder.filePath("both.mxe").toStdString(),
                                           samplegen::MakeDocumentSample({"BOTH.MOX"})));
    ASSERT_TRUE(samplegen::WriteSampleFile(programFolder.filePath("BOTH.MXK").toStdString(),
                                           samplegen::MakeMxkSample({})));
    Open(*form, withMxe);
    EXPECT_TRUE(MxrqManager->DocumentLoaded);
    // Both both.mxe and BOTH.MXK exist for BOTH.MOX, and the .mxe path is the one loaded.
    EXPECT_EQ(MxrqManager->DocumentPath, programFolder.filePath("both.mxe").toStdString());

    const std::string withMxk = Write("OLDER.MOX");
    ASSERT_TRUE(samplegen::WriteSampleFile(programFolder.filePath("Older.Mxk").toStdString(),
                                           samplegen::MakeMxkSample({})));
    Open(*form, withMxk);
    EXPECT_EQ(MxrqManager->DocumentPath, programFolder.filePath("Older.Mxk").toStdString());

    // Without a document the previous image's one is closed.
    Open(*form, plain);
    EXPECT_FALSE(MxrqManager->DocumentLoaded);
    // The title carries the mode tag and the image path, here "[scale] - " plus the path.
    EXPECT_EQ(form->windowTitle(), QString::fromStdString("[scale] - " + plain));
}

TEST_F(MainViewTest, PixelOptionOfTheDocumentFixesPixelModeAndZoom)
{
    const auto form = ShownForm();
    const std::string path = Write("LOCKED.MOX");
    std::string document = samplegen::MakeDocumentSample({"LOCKED.MOX"});
    // "Code, SAMPLE" is 12 characters, so the whole header option is swapped for a lower-case
    // pixel code. Opening then has to match that code without regard to case.
    document.replace(document.find("Code, SAMPLE"), 12, "Code, pixel_pixel2");
    ASSERT_TRUE(samplegen::WriteSampleFile(programFolder.filePath("LOCKED.MXE").toStdString(), document));
    Open(*form, path);
    // The document fixes pixel mode 1, zoom step 2 and lock 2; at that zoom the picture is 360
    // pixels wide.
    EXPECT_EQ(form->View.Choices.PixelMode, 1);
    EXPECT_EQ(form->View.Choices.ZoomStep, 2);
    EXPECT_EQ(form->View.Choices.PixelOptionLock, 2);
    EXPECT_EQ(form->View.Layout.ImageWidth, 360);
    EXPECT_TRUE(form->MenuItem("N121")->isChecked());
    EXPECT_TRUE(form->MenuItem("moPixelType")->isChecked());
    EXPECT_FALSE(form->MenuItem("moScaleType")->isChecked());
    // While the lock holds, each zoom control is disabled: the menu, both zoom menu items and both
    // buttons.
    for (const char* name : {"mvZoom", "ZoomUpDumm", "ZoomDownDumm"})
        EXPECT_FALSE(form->MenuItem(name)->isEnabled()) << name;
    EXPECT_FALSE(form->ZoomUp->isEnabled());
    EXPECT_FALSE(form->ZoomDown->isEnabled());
    EXPECT_TRUE(form->windowTitle().startsWith("[pixel] - "));
}

// One row per pixelLine width. zoom21 says whether 2/1 stays allowed, and projection whether the
// outer view does.
struct PixelLimitCase {
    int pixelLine;
    bool zoom21;
    bool projection;
};

TEST_F(MainViewTest, LargeImagesLimitPixelMode)
{
    // The rows straddle the limits. At 1441 the image loses both 2/1 and the outer view. At 1440
    // it keeps 2/1 but loses the outer view. At 720 it keeps both.
    const PixelLimitCase cases[] = {{1441, false, false}, {1440, true, false}, {720, true, true}};
    for (const PixelLimitCase& row : cases) {
        // A fresh form for each row, so no zoom or view choice carries over from the row before.
        // WIDE.MOX is rewritten each time with that row's width.
        const auto form = ShownForm();
        samplegen::MoxSampleOptions options = BandedImage();
        options.pixelLine = row.pixelLine;
        options.lineCount = 300;
        const std::string path = Write("WIDE.MOX", options);
        // Pixel mode is chosen before any image, so the limits are met in pixel mode.
        form->MenuItem("moPixelType")->trigger();
        // 2/1 and the 3D views are chosen with an image that allows them.
        Open(*form, Write("NARROW.MOX"));
        form->MenuItem("N211")->trigger();
        form->MenuItem("mvOuterMode")->trigger();
        // Step 0 is 2/1, as the other zoom tests show.
        ASSERT_EQ(form->View.Choices.ZoomStep, 0);
        // Opening the wide image must take back what it cannot show. 2/1 falls back to step 1, and
        // the outer view falls back to the flat one (ViewMode 0, mvExpandMode checked).
        Open(*form, path);
        EXPECT_EQ(form->View.Choices.ZoomStep, row.zoom21 ? 0 : 1) << row.pixelLine;
        EXPECT_EQ(form->MenuItem("N211")->isEnabled(), row.zoom21) << row.pixelLine;
        EXPECT_EQ(form->MenuItem("N211")->isChecked(), row.zoom21) << row.pixelLine;
        EXPECT_EQ(form->View.Choices.ViewMode, row.projection ? 1 : 0) << row.pixelLine;
        EXPECT_EQ(form->MenuItem("mvOuterMode")->isEnabled(), row.projection) << row.pixelLine;
        EXPECT_EQ(form->MenuItem("mvExpandMode")->isChecked(), !row.projection) << row.pixelLine;
        EXPECT_EQ(form->MenuItem("mvOuterMode")->isChecked(), row.projection) << row.pixelLine;
    }
}

// A zoom menu item and the pixels a metre it gives: N211 4000, N111 2000, N121 1000.
struct ZoomRowCase {
    const char* item;
    double pixelsPerMetre;
};

// The band's first and last rows and its columns stand where the layout puts 10.50 and 10.52 m.
TEST_F(MainViewTest, PaintPutsTheBandAtTheRowsTheLayoutGives)
{
    const auto form = ShownForm();
    Open(*form, Write("BAND.MOX"));
    for (const ZoomRowCase& row : {ZoomRowCase{"N211", 4000}, ZoomRowCase{"N111", 2000}, ZoomRowCase{"N121", 1000}}) {
        form->MenuItem(row.item)->trigger();
        // The view top is 10 cm above the band. At 2000 pixels a metre the band should run from
        // TopMargin + 200 to TopMargin + 240.
        GoToDepth(*form, 10.4);
        const TViewLayout& layout = form->View.Layout;
        ASSERT_DOUBLE_EQ(layout.PixelsPerMetre, row.pixelsPerMetre);
        ASSERT_NEAR(form->Files.CurrentDepth, 10.4, 1e-9) << row.item;
        const QImage view = PaintView(*form);
        // The middle column of the picture is scanned down the whole view height for the first and
        // last band rows.
        const int column = layout.ImageLeft + layout.ImageWidth / 2;
        int first = -1;
        int last = -1;
        for (int y = layout.TopMargin; y < layout.TopMargin + layout.ViewHeight; ++y) {
            if (IsBand(view.pixel(column, y))) {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        // The same mapping the layout uses: (depth − CurrentDepth) × PixelsPerMetre below
        // TopMargin.
        const double top = layout.TopMargin + (kBandTop - form->Files.CurrentDepth) * layout.PixelsPerMetre;
        const double bottom = layout.TopMargin + (kBandBottom - form->Files.CurrentDepth) * layout.PixelsPerMetre;
        EXPECT_NEAR(first, top, 1.0) << row.item;
        // last + 1 is compared because bottom is the edge below the band's last row. The one-row
        // tolerance allows for rounding.
        EXPECT_NEAR(last + 1, bottom, 1.0) << row.item;
        const int middle = (first + last) / 2;
        // At the band's middle row, band colour must fill exactly the columns from ImageLeft to
        // ImageLeft + ImageWidth − 1, and stop on both sides.
        EXPECT_TRUE(IsBand(view.pixel(layout.ImageLeft, middle))) << row.item;
        EXPECT_TRUE(IsBand(view.pixel(layout.ImageLeft + layout.ImageWidth - 1, middle))) << row.item;
        EXPECT_FALSE(IsBand(view.pixel(layout.ImageLeft - 1, middle))) << row.item;
        EXPECT_FALSE(IsBand(view.pixel(layout.ImageLeft + layout.ImageWidth, middle))) << row.item;
    }
}

TEST_F(MainViewTest, PagingMovesByOneViewAndReadsWhereTheViewIs)
{
    const auto form = ShownForm();
    Open(*form, Write("PAGES.MOX"));
    ASSERT_TRUE(form->DepthScroll->isEnabled());
    // DepthStep is metres per scroll unit, so one page moves pageStep × DepthStep metres. From the
    // image top at 10.0 m, Next lands at 10.0 + page × step.
    const double step = form->View.Layout.DepthStep;
    const int page = form->DepthScroll->pageStep();
    ASSERT_GT(page, 0);
    form->MenuItem("mvNext")->trigger();
    EXPECT_NEAR(form->Files.CurrentDepth, 10.0 + page * step, 1e-9);
    // After each move, the strips must have been read at the depth now shown.
    EXPECT_DOUBLE_EQ(*form->Opened.Strips.ReadDepth(), form->Files.CurrentDepth);
    form->MenuItem("ippBottom")->trigger();
    EXPECT_EQ(form->DepthScroll->value(), form->DepthScroll->maximum());
    EXPECT_DOUBLE_EQ(*form->Opened.Strips.ReadDepth(), form->Files.CurrentDepth);
    form->MenuItem("mvPrevious")->trigger();
    // Previous from the bottom goes back exactly one page in scroll units.
    EXPECT_EQ(form->DepthScroll->value(), form->DepthScroll->maximum() - page);
    form->MenuItem("mvTop")->trigger();
    EXPECT_NEAR(form->Files.CurrentDepth, 10.0, 1e-9);

    // A relayout (here a resize) keeps the view where it is.
    GoToDepth(*form, 11.3);
    const double before = form->Files.CurrentDepth;
    form->resize(880, 700);
    // The short wait lets the resize events arrive before the layout is redone.
    QTest::qWait(20);
    form->UpdateLayout();
    EXPECT_NEAR(form->Files.CurrentDepth, before, 1e-9);
    EXPECT_DOUBLE_EQ(*form->Opened.Strips.ReadDepth(), form->Files.CurrentDepth);
}

TEST_F(MainViewTest, ThumbDragShowsTheDepthAndMovesOnRelease)
{
    const auto form = ShownForm();
    Open(*form, Write("DRAG.MOX"));
    // Pressing the thumb and moving it to 10 stands in for a drag.
    form->DepthScroll->setSliderDown(true);
    form->DepthScroll->setSliderPosition(10);
    // During the drag only the depth box shows the new depth.
    EXPECT_TRUE(form->DepthBox->isVisible());
    EXPECT_NEAR(form->Files.CurrentDepth, 10.0, 1e-9);  // the view waits for the release
    form->DepthScroll->setSliderDown(false);
    EXPECT_FALSE(form->DepthBox->isVisible());
    // On release the view moves to scroll value 10, that is 10 × DepthStep below 10.0 m.
    EXPECT_NEAR(form->Files.CurrentDepth, 10.0 + 10 * form->View.Layout.DepthStep, 1e-9);
}

TEST_F(MainViewTest, BrightnessAndMonitorRereadTheStrip)
{
    const auto form = ShownForm();
    // Before an image: only the state and the mark change.
    form->MenuItem("momAdj1")->trigger();
    // momAdj1 sets MonitorSet 2; further down, momAdj5 sets 6.
    EXPECT_EQ(form->Display.MonitorSet, 2);
    EXPECT_TRUE(form->MenuItem("momAdj1")->isChecked());
    form->MenuItem("momNone")->trigger();

    Open(*form, Write("BRIGHT.MOX"));
    GoToDepth(*form, 10.45);
    // Reads the pixel 1 cm into the band (10.51 m), 10 columns inside the picture's left edge. At
    // depth 10.45 and 2000 pixels a metre, for instance, that is row TopMargin + 120.
    const auto bandRow = [&] {
        const TViewLayout& layout = form->View.Layout;
        const int y = layout.TopMargin + static_cast<int>((kBandTop + 0.01 - form->Files.CurrentDepth) *
                                                          layout.PixelsPerMetre);
        return PaintView(*form).pixel(layout.ImageLeft + 10, y);
    };
    EXPECT_TRUE(IsBand(bandRow()));
    // Twenty-one clicks leave Brightness at 99.
    for (int click = 0; click < 21; ++click)
        form->MenuItem("mvbBrightness")->trigger();
    EXPECT_EQ(form->Display.Brightness, 99);
    const QRgb brighter = bandRow();
    // The result is 250 + 99 clamped to 255 for red, and 0 + 99 for green.
    EXPECT_EQ(qRed(brighter), 255);
    EXPECT_EQ(qGreen(brighter), 99);
    form->MenuItem("mvbDefault")->trigger();
    EXPECT_TRUE(IsBand(bandRow()));
    // One click of darkness from the default gives −5: red 250 − 5 = 245, and green stays at 0
    // rather than going below it.
    form->MenuItem("mvbDarkness")->trigger();
    EXPECT_EQ(form->Display.Brightness, -5);
    EXPECT_EQ(qGreen(bandRow()), 0);
    EXPECT_EQ(qRed(bandRow()), 245);
    form->MenuItem("mvbDefault")->trigger();

    form->MenuItem("momAdj5")->trigger();
    EXPECT_EQ(form->Display.MonitorSet, 6);
    // The monitor adjustment changes the band's colour, and the strip is reread with it.
    EXPECT_FALSE(IsBand(bandRow()));
    // Choosing momAdj5 unchecks the other monitor items.
    for (const char* name : {"momNone", "momGammaOnly", "momAdj1"})
        EXPECT_FALSE(form->MenuItem(name)->isChecked()) << name;
}

TEST_F(MainViewTest, ViewModeMarksFollowTheMode)
{
    const auto form = ShownForm();
    Open(*form, Write("MODES.MOX"));
    form->MenuItem("mvOuterMode")->trigger();
    EXPECT_TRUE(form->MenuItem("mvOuterMode")->isChecked());
    EXPECT_FALSE(form->MenuItem("mvExpandMode")->isChecked());
    EXPECT_TRUE(form->ImageOuterButton->isChecked());
    // The outer view reads a projection of the strips, and the paint still yields an image.
    EXPECT_TRUE(form->Opened.Strips.HasProjection());
    EXPECT_FALSE(PaintView(*form).isNull());
    // Clicking the checked item again leaves its mark on.
    form->MenuItem("mvOuterMode")->trigger();
    EXPECT_TRUE(form->MenuItem("mvOuterMode")->isChecked());
    form->MenuItem("moBoth")->trigger();
    form->MenuItem("moBoth")->trigger();
    EXPECT_TRUE(form->MenuItem("moBoth")->isChecked());
    EXPECT_FALSE(form->MenuItem("moRecordOnly")->isChecked());
    // moBoth sets DepthViewMode 1, and moRecordOnly's mark goes off.
    EXPECT_EQ(form->View.DepthViewMode, 1);
}

TEST_F(MainViewTest, DialogsOpenFromTheirMenuItems)
{
    const auto form = ShownForm();
    Open(*form, Write("DIALOG.MOX"));
    QString title;
    // Armed before the trigger, because the modal dialog holds the trigger until it closes. A
    // non-empty title shows that a dialog came up.
    CloseNextDialog(QDialog::Rejected, &title);
    form->MenuItem("mfProperty")->trigger();
    EXPECT_FALSE(title.isEmpty());

    title.clear();
    CloseNextDialog(QDialog::Rejected, &title);
    form->MenuItem("mvDepthSet")->trigger();
    EXPECT_FALSE(title.isEmpty());
    // Rejecting the depth dialog leaves the view at the image top.
    EXPECT_NEAR(form->Files.CurrentDepth, 10.0, 1e-9);

    title.clear();
    CloseNextDialog(QDialog::Rejected, &title);
    form->MenuItem("momGamma")->trigger();
    EXPECT_FALSE(title.isEmpty());
    // Besides its dialog, the gamma item leaves at least one message text.
    ASSERT_FALSE(messages.texts.empty());
}

TEST_F(MainViewTest, DoubleClickOnAnUnreadableFileOpensNothing)
{
    const auto form = ShownForm();
    // The A_ and B_ prefixes put the good file at index 0 and the bad one at index 1 of the
    // name-ordered list.
    const std::string good = Write("A_GOOD.MOX");
    ASSERT_TRUE(samplegen::WriteSampleFile(programFolder.filePath("B_BAD.MOX").toStdString(), "not an image"));
    form->SelectFileInBrowser(good);
    form->FileListClick();
    // A readable header enables the date caption and fills the locality.
    EXPECT_TRUE(form->DateLabel->isEnabled());
    EXPECT_FALSE(form->Locality->text().isEmpty());
    form->FileList->SetItemIndex(1);
    form->FileListClick();
    // An unreadable header greys the captions and clears the values, so nothing from the good file
    // is left showing.
    EXPECT_FALSE(form->DateLabel->isEnabled());
    EXPECT_TRUE(form->Locality->text().isEmpty());
    form->FileListDblClick();
    // The double-click opens nothing and records exactly one message: the header-read failure
    // text, converted from code page 932.
    EXPECT_TRUE(form->Files.ImagePath.empty());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], platform::ScreenText::FromCp932(kHeaderReadFailedMessage));
}

// The offsets stand in 18 x 12 boxes of their colour; the captions beside them are plain text
// that greys with the others.
TEST_F(MainViewTest, ColourOffsetsShowInBoxesOfTheirColourBesidePlainCaptions)
{
    const auto form = ShownForm();
    samplegen::MoxSampleOptions options = BandedImage();
    // Red +12 shows with its sign, green is left at 0 and shows "0", and blue shows −5.
    options.colourOffsets[0] = 12;
    options.colourOffsets[2] = -5;
    form->SelectFileInBrowser(Write("OFFSETS.MOX", options));
    form->FileListClick();
    struct Box {
        QLabel* caption;
        QLabel* value;
        const char* text;
        QColor back, fore;
    };
    const Box boxes[] = {
        {form->RedLabel, form->Red, "+12", Qt::red, Qt::black},
        {form->GreenLabel, form->Green, "0", QColor(0, 128, 0), QColor(0, 255, 0)},
        {form->BlueLabel, form->Blue, "-5", Qt::blue, QColor(0, 255, 255)},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.text);
        EXPECT_EQ(box.value->text(), box.text);
        // 18 x 12, or wider where the text needs more.
        EXPECT_EQ(box.value->height(), 12);
        EXPECT_GE(box.value->width(), 18);
        EXPECT_GE(box.value->width(), box.value->fontMetrics().horizontalAdvance(box.value->text()) + 2);
        EXPECT_TRUE(box.value->autoFillBackground());
        EXPECT_EQ(box.value->palette().color(QPalette::Window), box.back);
        EXPECT_EQ(box.value->palette().color(QPalette::WindowText), box.fore);
        // Captions do not fill their background, and they stay enabled while a file's header is
        // shown.
        EXPECT_FALSE(box.caption->autoFillBackground());
        EXPECT_TRUE(box.caption->isEnabled());
        // The caption ends before its box begins.
        EXPECT_LE(box.caption->x() + box.caption->fontMetrics().horizontalAdvance(box.caption->text()),
                  box.value->x());
    }
}

TEST_F(MainViewTest, HeaderValuesStartClearOfTheirCaptionsInBothLanguages)
{
    // Each language gets its own form, because the caption widths, and so the value positions,
    // depend on the language.
    for (const char* language : {"/US", "/JP"}) {
        SCOPED_TRACE(language);
        const auto form = MakeForm({language});
        struct Row {
            QLabel* caption;
            QLabel* value;
            int designLeft;
        };
        // designLeft is each value's x in the form's design: 56, 80 or 40.
        const Row rows[] = {{form->LocalityLabel, form->Locality, 56}, {form->BoringLabel, form->Boring, 56},
                            {form->DateLabel, form->Date, 80},         {form->TimeLabel, form->Time, 80},
                            {form->DepthLabel, form->Depth, 40}};
        for (const Row& row : rows) {
            SCOPED_TRACE(row.caption->objectName().toStdString());
            const int captionEnd = row.caption->x() + row.caption->fontMetrics().horizontalAdvance(row.caption->text());
            EXPECT_GT(row.value->x(), captionEnd);
            // Never left of the design, and moved no further than the caption needs.
            EXPECT_GE(row.value->x(), row.designLeft);
            // For example, a caption ending at 70 with a design left of 56 puts the value anywhere
            // from 71 to 74: past the caption, no further than 4 pixels beyond it.
            EXPECT_LE(row.value->x(), std::max(row.designLeft, captionEnd + 4));
            EXPECT_EQ(row.value->y(), row.caption->y());
        }
        form->close();
    }
}

// Versions 4 and 5 name pixel sizes of 1 to 9 bytes; the viewer draws grey as nothing and colour
// as it is. An image of any other size reads its header into the panel and the details grid and
// opens as a grey image does (depth scale, no picture), and a box says in the user's language
// what cannot be drawn. Grey and colour images open without a box.
TEST_F(MainViewTest, AnImageOfAPixelSizeTheViewerCannotDrawOpensAsAGreyOneAndSaysSo)
{
    // Every sample here has 500 lines and the locality "WIDE-PIXELS", so the panel and the grid
    // can be checked by that text.
    const auto image = [this](const char* name, samplegen::MoxPixelFormat format, int bytesPerPixel) {
        samplegen::MoxSampleOptions options;
        options.lineCount = 500;
        options.pixelFormat = format;
        options.otherBytesPerPixel = bytesPerPixel;
        options.locality = "WIDE-PIXELS";
        return Write(name, options);
    };
    // Grey is opened first so that its paint (depth scale, no picture) is the reference the other
    // sizes must match.
    const std::string grey = image("A_GREY.MOX", samplegen::MoxPixelFormat::Grey, 1);
    const std::string colour = image("B_COLOUR.MOX", samplegen::MoxPixelFormat::Rgb, 3);
    const std::string two = image("C_TWO.MOX", samplegen::MoxPixelFormat::Other, 2);
    const std::string nine = image("D_NINE.MOX", samplegen::MoxPixelFormat::Other, 9);
    const struct {
        const char* language;
        const char* says;  // code page 932, with # for the size
    } languages[] = {
        {"/US", "This image stores # bytes a pixel, which the viewer cannot draw. Its depths and data are shown "
                "without the picture."},
        // "この画像は1画素#バイトで記録されているため表示できません。深度とデータは画像なしで表示します。"
        {"/JP", "\x82\xb1\x82\xcc\x89\xe6\x91\x9c\x82\xcd" "1\x89\xe6\x91" "f#\x83o\x83" "C\x83g\x82\xc5\x8bL"
                "\x98^\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x82\xbd\x82\xdf\x95\x5c\x8e\xa6\x82\xc5\x82\xab"
                "\x82\xdc\x82\xb9\x82\xf1\x81" "B\x90[\x93x\x82\xc6\x83" "f\x81[\x83^\x82\xcd\x89\xe6\x91\x9c\x82\xc8"
                "\x82\xb5\x82\xc5\x95\x5c\x8e\xa6\x82\xb5\x82\xdc\x82\xb7\x81" "B"},
    };
    // Replaces the first '#' with the size, then converts from code page 932. Each text must
    // contain a '#'.
    const auto saying = [](std::string text, int size) {
        return platform::ScreenText::FromCp932(text.replace(text.find('#'), 1, std::to_string(size)));
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        // Messages are cleared for each language, so each count below covers only that form.
        messages.texts.clear();
        const auto form = MakeForm({l.language});
        form->resize(900, 800);
        ShowAndSettle(*form);
        form->SelectFileInBrowser(grey);
        form->FileListDblClick();
        ASSERT_EQ(form->Files.ImagePath, grey);
        const QImage greyView = PaintView(*form);
        form->SelectFileInBrowser(colour);
        form->FileListDblClick();
        ASSERT_EQ(form->Files.ImagePath, colour);
        // Neither grey nor colour may leave a message.
        EXPECT_TRUE(messages.texts.empty());

        for (const auto& [path, size] : {std::pair{two, 2}, std::pair{nine, 9}}) {
            form->SelectFileInBrowser(path);
            // Selecting the file alone fills the header panel, before any double-click.
            EXPECT_TRUE(form->DateLabel->isEnabled()) << size;
            EXPECT_EQ(form->Locality->text(), "WIDE-PIXELS") << size;
            form->FileListDblClick();
            EXPECT_EQ(form->Files.ImagePath, path) << size;
            // Each unsupported size opens, records exactly one message naming that size, and
            // paints the same as the grey image.
            ASSERT_EQ(messages.texts.size(), 1u) << size;
            EXPECT_EQ(messages.texts[0], saying(l.says, size)) << size;
            EXPECT_EQ(PaintView(*form), greyView) << size;
            messages.texts.clear();
        }
        form->MoxMorePanelClick();
        // The grid lists all four samples. Column 1 shows each one's locality, read from its
        // header whatever its pixel size.
        ASSERT_EQ(form->MoxMoreList->rowCount(), 4);
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(form->MoxMoreList->item(row, 1)->text(), "WIDE-PIXELS") << row;
        form->close();
    }

    // Opened from the command line, the image says the same.
    messages.texts.clear();
    // The path passed as the form's argument opens the file at start-up. With no language argument
    // the English text is expected.
    const auto opened = MakeForm({nine});
    ShowAndSettle(*opened);
    EXPECT_EQ(opened->Files.ImagePath, nine);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], saying(languages[0].says, 9));
}

TEST_F(MainViewTest, DetailsGridFollowsTheFileList)
{
    const auto form = ShownForm();
    const std::string first = Write("ONE.MOX");
    Write("TWO.MOX");
    // A second folder with one image, so the grid can be seen to follow a folder change.
    QDir(programFolder.path()).mkdir("other");
    const std::string other = programFolder.filePath("other/THREE.MOX").toStdString();
    ASSERT_TRUE(samplegen::WriteMoxSample(other, BandedImage()));
    form->SelectFileInBrowser(first);
    form->MoxMorePanelClick();
    ASSERT_TRUE(form->MoxMoreList->isVisible());
    // The program folder holds the two images written here, and TWO.MOX is the second row.
    EXPECT_EQ(form->MoxMoreList->rowCount(), 2);
    EXPECT_EQ(form->MoxMoreList->item(1, 0)->text(), "TWO.MOX");

    form->DirectoryTree->SetDirectory(programFolder.filePath("other").toStdString());
    ASSERT_EQ(form->FileList->Count(), 1);
    // Changing folder rebuilds the grid from the new file list.
    EXPECT_EQ(form->MoxMoreList->rowCount(), 1);
    EXPECT_EQ(form->MoxMoreList->item(0, 0)->text(), "THREE.MOX");
    // A row past the list's end selects nothing and clears the panel.
    form->MoxMoreListSelectCell(5);
    EXPECT_EQ(form->FileList->ItemIndex(), -1);
    EXPECT_FALSE(form->DateLabel->isEnabled());
    form->MoxMoreListSelectCell(0);
    EXPECT_EQ(form->FileList->ItemIndex(), 0);
    EXPECT_TRUE(form->DateLabel->isEnabled());

    // Opening hides the grid.
    form->FileListDblClick();
    EXPECT_EQ(form->Files.ImagePath, other);
    EXPECT_FALSE(form->MoxMoreList->isVisible());
    EXPECT_EQ(form->MoxMorePanel->Caption(), ">");
}

TEST_F(MainViewTest, TinyViewReadsAndDrawsNoPicture)
{
    const auto form = ShownForm();
    Open(*form, Write("TINY.MOX"));
    // A 30-pixel image area leaves no view area, so nothing is read for a picture and the outer
    // view is disabled.
    form->Image->resize(form->Image->width(), 30);
    form->UpdateLayout();
    EXPECT_FALSE(form->View.Layout.HasViewArea());
    EXPECT_FALSE(form->Opened.Strips.HasPicture());
    EXPECT_FALSE(form->MenuItem("mvOuterMode")->isEnabled());
    // Painting is still done with no view area, and yields an image.
    EXPECT_FALSE(PaintView(*form).isNull());
}

}  // namespace

namespace {

TEST_F(MainViewTest, NamesFromWindowsShowDecodedAndTheListFontFitsItsRows)
{
    const auto form = ShownForm();
    // "テスト.MOX" in code page 932: not valid UTF-8.
    const std::string name = "\x83" "e\x83X\x83g.MOX";
    // The path keeps the raw code page 932 bytes; only the text on screen is decoded.
    const std::string path = programFolder.path().toStdString() + "/" + name;
    ASSERT_TRUE(samplegen::WriteMoxSample(path, BandedImage()));
    form->SelectFileInBrowser(path);
    ASSERT_EQ(form->FileList->Count(), 1);
    const QString shown = QString::fromUtf8("\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88.MOX");
    // The file list and the details grid both show the decoded name.
    EXPECT_EQ(form->FileList->item(0)->text(), shown);
    form->MoxMorePanelClick();
    EXPECT_EQ(form->MoxMoreList->item(0, 0)->text(), shown);
    form->FileListDblClick();
    EXPECT_EQ(form->Files.ImagePath, path);
    // The opened path is the raw one, while the title ends with the decoded name.
    EXPECT_TRUE(form->windowTitle().endsWith(shown));
    // The list font must fit rows at most 12 pixels high.
    EXPECT_LE(QFontMetrics(form->FileList->font()).height(), 12);
}

// Folders and files copied from Windows keep their code page 932 names; 表 (0x95 0x5C),
// ソ (0x83 0x5C), 能 (0x94 0x5C) and 十 (0x8F 0x5C) end in the byte of a backslash.
TEST_F(MainViewTest, FolderAndFileListsInAFolderNamedInCodePage932)
{
    const std::string folder = programFolder.path().toStdString() + "/\x95\x5c";  // 表
    // POSIX mkdir; a folder name ending in the backslash byte must survive as a path component.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const struct {
        const char* name;
        const char* shown;
    } images[] = {
        {"\x83\x5c.MOX", "ソ.MOX"},
        {"\x8f\x5c.MOX", "十.MOX"},
        {"\x94\x5c.MOX", "能.MOX"},
    };
    for (const auto& image : images) {
        samplegen::MoxSampleOptions options;
        // The locality header holds the raw file name, so the panel's decoded locality can be
        // compared with the shown name.
        options.locality = image.name;
        ASSERT_TRUE(samplegen::WriteMoxSample(folder + "/" + image.name, options));
    }
    // The document beside ソ.MOX, with its extension in another case.
    ASSERT_TRUE(samplegen::WriteSampleFile(folder + "/\x83\x5c.mxe", samplegen::MakeDocumentSample({images[0].name})));

    const auto form = ShownForm();
    form->DirectoryTree->SetDirectory(programFolder.path().toStdString());
    // The folder list opens 表 as a user does: its entry, then Enter.
    const auto entries = form->DirectoryTree->findItems(QString::fromUtf8("表"), Qt::MatchEndsWith);
    ASSERT_EQ(entries.size(), 1);
    form->DirectoryTree->setCurrentItem(entries.first());
    QTest::keyClick(form->DirectoryTree, Qt::Key_Return);
    // The folder change may arrive through the event loop, so the test waits up to 5 s for the
    // tree to report the raw folder path.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->DirectoryTree->Directory() == folder; }, 5000));
    ASSERT_EQ(form->FileList->Count(), 3);
    for (int entry = 0; entry < 3; ++entry) {
        // The list returns the raw names, in the same order as the images array.
        ASSERT_EQ(form->FileList->Item(entry), images[entry].name);
        form->FileList->SetItemIndex(entry);
        form->FileListClick();
        EXPECT_TRUE(form->DateLabel->isEnabled()) << images[entry].shown;
        EXPECT_EQ(form->Locality->text(), QString::fromUtf8(images[entry].shown));
        form->FileListDblClick();
        EXPECT_EQ(form->Files.ImagePath, folder + "/" + images[entry].name) << images[entry].shown;
        EXPECT_TRUE(form->windowTitle().endsWith(QString::fromUtf8("/表/") + QString::fromUtf8(images[entry].shown)));
        // Only the first image, the one with the document beside it, loads one.
        EXPECT_EQ(MxrqManager->DocumentLoaded, entry == 0) << images[entry].shown;
    }
    // None of these opens or clicks records a message.
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MainViewTest, JapaneseWindowLoadsQtsOwnTranslations)
{
    // The English check comes first, before any Japanese form exists in this test.
    const auto english = MakeForm();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    english.get()->close();
    const auto japanese = MakeForm({"/JP"});
    // After a Japanese form is made, Qt's own "Cancel" comes back translated.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

// Before any image 2/1 cannot be chosen: the keypad's plus, the zoom-in button and View > Zoom >
// 2/1 leave the empty view at 1/1, and the first image opens there; its limits then allow 2/1.
TEST_F(MainViewTest, ZoomTwoToOneWaitsForTheFirstImage)
{
    const auto form = ShownForm();
    // 1/1 is zoom step 1 and a 360-pixel picture, with N111 checked and N211 not.
    const auto showsOneToOne = [&](const char* after) {
        EXPECT_EQ(form->View.Choices.ZoomStep, 1) << after;
        EXPECT_EQ(form->View.Layout.ImageWidth, 360) << after;
        EXPECT_TRUE(form->MenuItem("N111")->isChecked()) << after;
        EXPECT_FALSE(form->MenuItem("N211")->isChecked()) << after;
    };
    QTest::keyClick(form.get(), Qt::Key_Plus, Qt::KeypadModifier);
    showsOneToOne("keypad plus");
    QTest::mouseClick(form->ZoomUp, Qt::LeftButton);
    showsOneToOne("zoom-in button");
    // From 1/2, the first plus reaches 1/1 and the second must stop there.
    QTest::mouseClick(form->ZoomDown, Qt::LeftButton);
    QTest::keyClick(form.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(form.get(), Qt::Key_Plus, Qt::KeypadModifier);
    showsOneToOne("1/2 and keypad plus twice");
    form->MenuItem("N211")->trigger();
    showsOneToOne("View > Zoom > 2/1");

    Open(*form, Write("FIRST.MOX"));
    showsOneToOne("the first image");
    // Once an image is open, 2/1 is enabled, and the keypad plus reaches step 0 with the picture
    // doubled to 720 pixels.
    EXPECT_TRUE(form->MenuItem("N211")->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(form->View.Choices.ZoomStep, 0);
    EXPECT_EQ(form->View.Layout.ImageWidth, 720);
}

TEST_F(MainViewTest, ZoomKeysAndButtonsMoveTheZoomMarkFromAnywhereInTheWindow)
{
    const auto form = ShownForm();
    Open(*form, Write("ZOOM.MOX"));
    // The mvZoom menu's tag tracks the step, and exactly one of the four zoom items is checked:
    // the one named.
    const auto shows = [&](const char* item, int step) {
        EXPECT_EQ(form->View.Choices.ZoomStep, step) << item;
        EXPECT_EQ(TMainForm::Tag(form->MenuItem("mvZoom")), step) << item;
        for (const char* name : {"N211", "N111", "N121", "N151"})
            EXPECT_EQ(form->MenuItem(name)->isChecked(), std::string(name) == item) << name;
    };
    QTest::mouseClick(form->ZoomDown, Qt::LeftButton);
    shows("N121", 2);
    QTest::mouseClick(form->ZoomUp, Qt::LeftButton);
    shows("N111", 1);

    // The keypad's keys zoom wherever the focus is; the main keyboard's plus and minus do not.
    for (QWidget* focus : std::initializer_list<QWidget*>{form->FileList, form->DirectoryTree, form.get()}) {
        QTest::keyClick(focus, Qt::Key_Minus, Qt::KeypadModifier);
        shows("N121", 2);
        // The main keyboard's minus and shifted plus must leave the zoom at 1/2.
        QTest::keyClick(focus, Qt::Key_Minus);
        QTest::keyClick(focus, Qt::Key_Plus, Qt::ShiftModifier);
        shows("N121", 2);
        QTest::keyClick(focus, Qt::Key_Plus, Qt::KeypadModifier);
        shows("N111", 1);
    }
}

// The same window in English and in Japanese.
class MainViewInBothLanguages : public MainViewTest, public testing::WithParamInterface<int> {
protected:
    // Hides the base helper, so calls in this suite build the form in the parameter's language.
    std::unique_ptr<TMainForm> ShownForm()
    {
        auto form = MakeForm({}, GetParam());
        form->resize(900, 800);
        ShowAndSettle(*form);
        return form;
    }

    // A document beside `image`, its header's option code and its borehole's height as given.
    void WriteDocument(const char* image, const char* name, const std::string& code, const std::string& height)
    {
        std::string document = samplegen::MakeDocumentSample({image});
        document.replace(document.find("Code, SAMPLE"), 12, "Code, " + code);
        document.replace(document.find("Height, 100.5"), 13, "Height, " + height);
        ASSERT_TRUE(samplegen::WriteSampleFile(programFolder.filePath(name).toStdString(), document));
    }

    // Five rounds of event processing let posted layout and resize events settle before positions
    // are read.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // Where the picture's left edge stands in the window.
    static int PictureLeft(const TMainForm& form)
    {
        return form.Image->mapTo(&form, QPoint(form.View.Layout.ImageLeft, 0)).x();
    }
};

std::string LanguageOf(int languageId)
{
    // Gives each test instance its name and labels the failure output; any id but 0x0411 counts as
    // English.
    return languageId == 0x0411 ? "Japanese" : "English";
}

// The picture moves sideways only when another image opens: scale and pixel mode, the flat and
// the outer view, each depth mode, each zoom and the window's height leave its left edge where it
// stood. Images: 2 mm lines from 9,990 to 9,999.998 m, whose last view reaches 10,000 m at some
// heights only; a shallow one whose document's elevations run wider than its record depths; a
// metre at 1 mm lines.
TEST_P(MainViewInBothLanguages, PictureStandsStillThroughEveryChangeButOpening)
{
    // Worked: 5000 lines at 2 mm from 9990 m put the last line at 9990 + 4999 × 0.002 = 9999.998
    // m.
    samplegen::MoxSampleOptions deep;
    deep.topDepth = 9990.0;
    deep.encPrec = 2.0;
    deep.lineCount = 5000;
    samplegen::MoxSampleOptions raised;
    raised.topDepth = 5.0;
    raised.encPrec = 2.0;
    raised.lineCount = 1001;
    samplegen::MoxSampleOptions metre;
    metre.lineCount = 1001;
    // The height of −12345.5 puts the document's elevations far from RAISED.MOX's record depths.
    WriteDocument("RAISED.MOX", "RAISED.MXE", "SAMPLE", "-12345.5");
    const std::pair<const char*, samplegen::MoxSampleOptions> images[] = {
        {"DEEP.MOX", deep}, {"RAISED.MOX", raised}, {"METRE.MOX", metre}};
    for (const auto& [name, options] : images) {
        // A fresh form for each image; the left edge after opening is the reference for every
        // change that follows.
        const auto form = ShownForm();
        Open(*form, Write(name, options));
        Settle();
        const int left = PictureLeft(*form);
        const auto expectStill = [&](const std::string& after) {
            Settle();
            EXPECT_EQ(PictureLeft(*form), left) << LanguageOf(GetParam()) << ", " << name << ", " << after;
        };
        form->MenuItem("moPixelType")->trigger();
        expectStill("pixel mode");
        form->MenuItem("moScaleType")->trigger();
        expectStill("scale mode");
        form->MenuItem("mvOuterMode")->trigger();
        expectStill("the outer view");
        form->MenuItem("mvExpandMode")->trigger();
        expectStill("the flat view");
        for (const char* item : {"moBoth", "moAdjustOnly", "moRecordAndElv", "moRecordOnly"}) {
            form->MenuItem(item)->trigger();
            expectStill(item);
        }
        for (const char* item : {"N211", "N151", "N121", "N111"}) {
            form->MenuItem(item)->trigger();
            expectStill(item);
        }
        // Dragging the bottom edge: heights of 8 mod 40 and those between.
        for (const int height : {808, 809, 848, 860, 888, 1000, 640})
            for (const int by : {0, 1, 2}) {
                form->resize(900, height + by);
                expectStill(std::to_string(height + by) + " pixels high");
            }
    }
}

// A file clicked in the list puts the column where opening it puts it: after a deep image, and
// where its document fixes pixel mode and the zoom (PIXEL_PIXEL2, PIXEL_PIXEL5) or frees it.
TEST_P(MainViewInBothLanguages, ClickedFileFitsTheColumnAsOpeningItDoes)
{
    samplegen::MoxSampleOptions deep;
    deep.topDepth = 9990.0;
    deep.encPrec = 2.0;
    deep.lineCount = 1001;
    // shallow differs from deep only in its top depth. fine is shallow at 0.25 mm lines.
    samplegen::MoxSampleOptions shallow = deep;
    shallow.topDepth = 5.0;
    samplegen::MoxSampleOptions fine = shallow;
    fine.encPrec = 0.25;
    const std::string deepPath = Write("DEEP.MOX", deep);
    const std::string shallowPath = Write("SHALLOW.MOX", shallow);
    struct Case {
        const char* name;
        const char* code;  // of the document beside the file; none without one
    };
    const Case cases[] = {{"PIXEL2.MOX", "PIXEL_PIXEL2"}, {"PIXEL5.MOX", "pixel_pixel5"}, {"FREE.MOX", "SAMPLE"},
                          {"PLAIN.MOX", nullptr}};
    for (const Case& row : cases) {
        const std::string path = Write(row.name, fine);
        if (row.code != nullptr) {
            // PIXEL2.MOX gets PIXEL2.MXE, and so on; PLAIN.MOX gets none.
            const std::string document = QString(row.name).replace(".MOX", ".MXE").toStdString();
            WriteDocument(row.name, document.c_str(), row.code, "100.5");
        }
    }
    const auto form = ShownForm();
    // Compares Panel1's width after a single click with its width after opening the same file.
    // `before` names the image open at the time, for the failure message.
    const auto clickThenOpen = [&](const std::string& path) {
        const std::string before = form->Files.ImagePath.empty() ? "nothing" : form->Files.ImagePath;
        form->SelectFileInBrowser(path);
        form->FileListClick();
        Settle();
        const int clicked = form->Panel1->width();
        form->FileListDblClick();
        Settle();
        ASSERT_EQ(form->Files.ImagePath, path);
        EXPECT_EQ(form->Panel1->width(), clicked) << LanguageOf(GetParam()) << ", " << path << " after " << before;
    };
    clickThenOpen(deepPath);
    clickThenOpen(shallowPath);
    // Each file after the deep image, and the deep image after each: a zoom fixed by a document
    // stays fixed for an image without one.
    for (const Case& row : cases) {
        // Each case file, then the deep image again, so the deep image is checked after every kind
        // of zoom lock.
        clickThenOpen(programFolder.filePath(row.name).toStdString());
        clickThenOpen(deepPath);
    }
}

// No tool button stands over another at any width the window takes: in a column too narrow for
// the two rows they wrap, the tool bar grows by the rows it needs, and the header panel stands
// below it, also where the window is too short for the column.
TEST_P(MainViewInBothLanguages, ToolButtonsNeverOverlap)
{
    const auto form = ShownForm();
    Open(*form, Write("TOOLS.MOX"));
    // The narrowest width is whatever the form's minimum size hint gives, so it is tested too.
    const int least = form->minimumSizeHint().width();
    std::vector<QSize> sizes;
    // Seven widths at each of two heights; 300 is shorter than the column needs.
    for (const int height : {800, 300})
        for (const int width : {900, 343, 300, 250, 200, 150, least})
            sizes.emplace_back(width, height);
    for (const QSize& size : sizes) {
        form->resize(size);
        Settle();
        const std::string where = LanguageOf(GetParam()) + ", " + std::to_string(form->width()) + " x " +
                                  std::to_string(form->height());
        const QRect bar(form->ToolBar1->mapTo(form->Panel1, QPoint(0, 0)), form->ToolBar1->size());
        // QRect::right() is x + width − 1, so the bar must end inside Panel1.
        EXPECT_LE(bar.right(), form->Panel1->width() - 1) << where;
        std::vector<QRect> buttons;
        for (const QToolButton* button : form->ToolBar1->findChildren<QToolButton*>())
            if (button->isVisibleTo(form.get()))
                buttons.emplace_back(button->mapTo(form->Panel1, QPoint(0, 0)), button->size());
        // Exactly 9 tool buttons are visible at each size.
        ASSERT_EQ(buttons.size(), 9u) << where;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_TRUE(bar.contains(buttons[i])) << where << ": a button stands outside the tool bar";
            // Each pair of buttons is checked once, j > i; 9 buttons make 36 pairs.
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(buttons[i].intersects(buttons[j]))
                    << where << ": buttons at " << buttons[i].x() << "," << buttons[i].y() << " and " << buttons[j].x()
                    << "," << buttons[j].y() << " overlap";
        }
        // bar.bottom() + 1 is the first row below the bar, and the header group must start there
        // or lower.
        EXPECT_GE(form->InformationGroup->mapTo(form->Panel1, QPoint(0, 0)).y(), bar.bottom() + 1) << where;
    }
}

// One instance per language id, named "English" and "Japanese" by LanguageOf.
INSTANTIATE_TEST_SUITE_P(BothLanguages, MainViewInBothLanguages, testing::Values(0x0409, 0x0411),
                         [](const testing::TestParamInfo<int>& info) { return LanguageOf(info.param); });

}  // namespace
