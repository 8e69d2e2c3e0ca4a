// Every text of the viewer's windows and dialogs can be read, in English and in Japanese: each
// label, button, check box, group caption and panel caption fits the space it has in its own
// font, nothing else stands over it, and no link button on the view covers a label.
#include "MainFormFixture.h"
#include "platform/system/Library.h"
#include "platform/system/PathText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DirectoryListBox.h"
#include "platform/ui/FileListBox.h"
#include "platform/ui/MediaPlayer.h"
#include "platform/ui/MessageBoxes.h"
#include "tools/BoreholeDocument.h"
#include "tools/DocumentSample.h"
#include "tests/support/MessageBoxLines.h"
#include "tools/ClipSample.h"
#include "tools/MoxSample.h"
#include "tools/TempFolder.h"
#include "viewer/document/LinkWindowFactory.h"
#include "viewer/document/MxrqManager.h"
#include "viewer/imaging/KnMonitorA.h"
#include "viewer/window/CmpJpegDlg.h"
#include "viewer/window/DepthDlg.h"
#include "viewer/window/FormControls.h"
#include "viewer/window/LinkWindows.h"
#include "viewer/window/MdaPly.h"
#include "viewer/window/MonSet.h"
#include "viewer/window/PropDlg.h"
#include "viewer/window/model/DepthNavigation.h"
#include "viewer/window/model/MonitorSettings.h"
#include "viewer/window/model/PictureGeometry.h"
#include "viewer/window/render/ViewPainter.h"

#include <QApplication>
#include <QCheckBox>
#include <QImageReader>
#include <QMouseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kJapanese = 17;
constexpr int kEnglish = 9;

// Where a control writes its text and the space it has for it, in its own coordinates.
struct TextPlace {
    QRect text;
    QRect space;
};

QRect ButtonTextRect(const QRect& space, const QFontMetrics& metrics, const QString& text, int iconWidth)
{
    int width = metrics.boundingRect(space, Qt::AlignCenter | Qt::TextShowMnemonic, text).width();
    if (iconWidth > 0)
        width += iconWidth + 4;  // the style's gap between glyph and text
    return {space.x() + (space.width() - width) / 2, space.center().y() - metrics.height() / 2, width,
            metrics.height()};
}

std::optional<TextPlace> PushButtonPlace(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    const QRect space = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const int iconWidth = button.icon().isNull() ? 0 : button.iconSize().width();
    return TextPlace{ButtonTextRect(space, button.fontMetrics(), button.text(), iconWidth), space};
}

std::optional<TextPlace> ToolButtonPlace(const QToolButton& button)
{
    const bool glyphOnly = !button.icon().isNull() && button.toolButtonStyle() == Qt::ToolButtonIconOnly;
    if (glyphOnly || button.text().isEmpty())
        return std::nullopt;
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.toolButtonStyle = button.toolButtonStyle();
    option.subControls = QStyle::SC_ToolButton;
    QRect space = button.style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, &button);
    const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
    space.adjust(frame, frame, -frame, -frame);
    const int iconWidth = button.icon().isNull() ? 0 : button.iconSize().width();
    return TextPlace{ButtonTextRect(space, button.fontMetrics(), button.text(), iconWidth), space};
}

std::optional<TextPlace> CheckPlace(const QAbstractButton& button, QStyle::SubElement contents)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect space = button.style()->subElementRect(contents, &option, &button);
    const QRect text = button.fontMetrics().boundingRect(
        space, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button.text());
    return TextPlace{text, space};
}

std::optional<TextPlace> GroupPlace(const QGroupBox& group)
{
    if (group.title().isEmpty())
        return std::nullopt;
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.lineWidth = 1;
    option.textAlignment = group.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
    // The label's rect carries the style's margins; the text is as wide as the metrics say.
    const int width = group.fontMetrics().boundingRect(label, Qt::TextShowMnemonic, group.title()).width();
    const QRect text(label.x() + (label.width() - width) / 2, label.y(), width, label.height());
    return TextPlace{text, group.rect()};
}

std::optional<TextPlace> LabelPlace(const QLabel& label)
{
    if (label.text().isEmpty())
        return std::nullopt;
    const int margin = label.margin();
    const QRect space = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    return TextPlace{label.fontMetrics().boundingRect(space, flags, label.text()), space};
}

std::optional<TextPlace> PlaceOfText(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return LabelPlace(*label);
    if (const auto* button = qobject_cast<const QPushButton*>(&widget))
        return PushButtonPlace(*button);
    if (const auto* button = qobject_cast<const QToolButton*>(&widget))
        return ToolButtonPlace(*button);
    if (const auto* box = qobject_cast<const QCheckBox*>(&widget))
        return CheckPlace(*box, QStyle::SE_CheckBoxContents);
    if (const auto* radio = qobject_cast<const QRadioButton*>(&widget))
        return CheckPlace(*radio, QStyle::SE_RadioButtonContents);
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        return GroupPlace(*group);
    if (const auto* panel = qobject_cast<const TPanel*>(&widget)) {
        if (panel->Caption().isEmpty())
            return std::nullopt;
        const QRect space = panel->contentsRect();
        return TextPlace{panel->fontMetrics().boundingRect(space, Qt::AlignCenter, panel->Caption()), space};
    }
    return std::nullopt;
}

QRect InWindow(const QWidget& widget, const QRect& rect, const QWidget& window)
{
    return {widget.mapTo(&window, rect.topLeft()), rect.size()};
}

// The part of the window where the widget can show anything: its rectangle clipped by every
// ancestor's.
QRect VisibleArea(const QWidget& widget, const QWidget& window)
{
    QRect area = InWindow(widget, widget.rect(), window);
    for (const QWidget* ancestor = widget.parentWidget(); ancestor != nullptr && ancestor != &window;
         ancestor = ancestor->parentWidget())
        area &= InWindow(*ancestor, ancestor->rect(), window);
    return area & window.rect();
}

// The chain from the window down to the widget.
std::vector<const QObject*> Lineage(const QWidget& widget, const QWidget& window)
{
    std::vector<const QObject*> chain;
    for (const QObject* at = &widget; at != nullptr && at != &window; at = at->parent())
        chain.insert(chain.begin(), at);
    return chain;
}

// True when `upper` is painted after `lower` and neither holds the other.
bool PaintedOver(const QWidget& upper, const QWidget& lower, const QWidget& window)
{
    const std::vector<const QObject*> up = Lineage(upper, window);
    const std::vector<const QObject*> down = Lineage(lower, window);
    std::size_t common = 0;
    while (common < up.size() && common < down.size() && up[common] == down[common])
        ++common;
    if (common == up.size() || common == down.size())
        return false;
    const QObject* parent = up[common]->parent();
    const QObjectList& siblings = parent->children();
    return siblings.indexOf(up[common]) > siblings.indexOf(down[common]);
}

bool Related(const QWidget& a, const QWidget& b)
{
    return a.isAncestorOf(&b) || b.isAncestorOf(&a) || &a == &b;
}

// What a widget paints over the widgets under it: containers and labels without a background
// only their text; every other control its whole rectangle.
std::optional<QRect> Cover(const QWidget& widget, const QWidget& window)
{
    static const std::set<std::string> transparent = {"QWidget", "QFrame", "TPanel", "QGroupBox", "QLabel"};
    const auto* label = qobject_cast<const QLabel*>(&widget);
    const bool hasPicture = label != nullptr && !label->pixmap().isNull();
    if (widget.autoFillBackground() || hasPicture || !transparent.contains(widget.metaObject()->className()))
        return VisibleArea(widget, window);
    if (const auto place = PlaceOfText(widget))
        return InWindow(widget, place->text, window) & VisibleArea(widget, window);
    return std::nullopt;
}

std::string Describe(const QWidget& widget)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        text = group->title();
    else if (const auto* panel = qobject_cast<const TPanel*>(&widget))
        text = panel->Caption();
    return (widget.window()->objectName() + "." + widget.objectName() + " \"" + text + "\"").toStdString();
}

// Every text of the shown window that is cut or stood over.
std::vector<std::string> TextProblems(const QWidget& window)
{
    struct Shown {
        const QWidget* widget;
        QRect text;  // in window coordinates
    };
    std::vector<Shown> texts;
    std::vector<std::string> problems;
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        if (!widget->isVisibleTo(&window) || widget->isWindow())
            continue;
        const std::optional<TextPlace> place = PlaceOfText(*widget);
        if (!place)
            continue;
        const QRect text = InWindow(*widget, place->text, window);
        const QRect area = VisibleArea(*widget, window);
        if (place->text.left() < place->space.left() || place->text.right() > place->space.right() ||
            text.left() < area.left() || text.right() > area.right())
            problems.push_back(Describe(*widget) + " is cut: it needs " + std::to_string(place->text.width()) +
                               " pixels, it has " + std::to_string(std::min(place->space.width(), area.width())));
        texts.push_back({widget, text});
    }
    for (const Shown& shown : texts) {
        for (const QWidget* other : widgets) {
            if (!other->isVisibleTo(&window) || other->isWindow() || Related(*other, *shown.widget))
                continue;
            const std::optional<QRect> cover = Cover(*other, window);
            const bool over = PaintedOver(*other, *shown.widget, window) || PlaceOfText(*other).has_value();
            if (over && cover && cover->intersects(shown.text))
                problems.push_back(Describe(*shown.widget) + " is overlapped by " + Describe(*other));
        }
    }
    return problems;
}

// Runs `open`, which shows a modal dialog; hands the dialog to `inspect` once it is up and
// closes it.
void InspectModal(const std::function<void()>& open, const std::function<void(QDialog&)>& inspect)
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        poll.stop();
        // Let the dialog finish its first show (the media window sizes itself then).
        QTimer::singleShot(200, dialog, [&inspect, dialog] {
            inspect(*dialog);
            dialog->done(0);
        });
    });
    poll.start();
    open();
}

// Runs `open`, which shows a modal dialog; checks the dialog's texts once it is up and closes it.
std::vector<std::string> ProblemsOfModal(const std::function<void()>& open)
{
    std::vector<std::string> problems = {"no dialog appeared"};
    InspectModal(open, [&problems](QDialog& dialog) { problems = TextProblems(dialog); });
    return problems;
}

tagMoxImageHeader SampleHeader()
{
    tagMoxImageHeader header{};
    std::strcpy(header.Date, "2024/05/17");
    std::strcpy(header.Time, "13:45:10");
    std::strcpy(header.Locality, "Sample quarry");
    std::strcpy(header.Boring, "HOLE1");
    std::strcpy(header.OpName, "Operator");
    header.Diameter = 76;
    header.RecStart = 5;
    header.RecEnd = 24.999;
    header.ProbeDir = 270;
    header.ProbeInc = -90;
    header.MagDec = -7.5;
    header.MagInc = 49.5;
    header.DirCtrlMode = 1;
    header.ScanDir = 0;
    header.ExpandMode = 4;
    header.Span = 1000;
    header.EncPrec = 0.25;
    header.PixelLine = 720;
    return header;
}

std::string LanguageName(int language)
{
    return language == kJapanese ? "Japanese" : "English";
}

class TextFit : public MainFormTest, public testing::WithParamInterface<int> {
protected:
    int Language() const { return GetParam(); }

    // The main window, in the test's language and of `size`, with the image at `path` open.
    std::unique_ptr<TMainForm> FormOpenOn(const std::string& path, QSize size = {900, 1000})
    {
        auto form = MakeForm({}, Language() == kJapanese ? 0x0411 : 0x0409);
        ShowAndSettle(*form);
        // After the first show, which places the window as the settings say.
        form->resize(size);
        // The file browser in the image's folder, as the user would choose it.
        form->DirectoryTree->SetDirectory(platform::DirectoryOf(path));
        form->OpenImageFile(path);
        EXPECT_TRUE(form->Files.ImageOpen);
        return form;
    }
};

TEST_P(TextFit, DialogsShowEveryTextWhole)
{
    const int language = Language();
    const tagMoxImageHeader header = SampleHeader();
    std::map<std::string, std::vector<std::string>> problems;
    problems["property"] = ProblemsOfModal([&] { ShowImageProperty(nullptr, language, header); });
    problems["depth"] = ProblemsOfModal([&] { AskDepth(nullptr, language, 57.318, 12.5, 20); });
    int quality = 75;
    problems["jpeg"] = ProblemsOfModal([&] { AskJpegQuality(nullptr, language, quality); });
    TKnMonitorA monitor;
    problems["gamma"] = ProblemsOfModal([&] { AskMonitorGamma(nullptr, monitor); });
    for (const auto& [dialog, found] : problems)
        for (const std::string& problem : found)
            ADD_FAILURE() << LanguageName(language) << " " << dialog << ": " << problem;
}

TEST_P(TextFit, MediaWindowShowsItsButtonsWhole)
{
    platform::ChooseMediaBackend();
    samplegen::TempFolder folder;
    ASSERT_TRUE(samplegen::WriteBytes(folder.File("CLIP.AVI"), samplegen::MakeMjpegAvi()));
    class Clip : public TMxrqManager {
    public:
        explicit Clip(std::string path) : TMxrqManager(nullptr), path_(std::move(path)) {}
        int GetLinkFileName(int, std::string& fileName) const override
        {
            fileName = path_;
            return 1;
        }

    private:
        std::string path_;
    };
    // A clip with its video, and one that cannot be opened (the window keeps its first size).
    for (const std::string& path : {folder.File("CLIP.AVI"), folder.File("missing.avi")}) {
        Clip links(path);
        TMxrqManager* const previous = std::exchange(MxrqManager, &links);
        TLinkWindowFactory* const factory = InstallLinkWindows();
        const LinkErrorReporter reporter = InstallLinkErrorReporter([](const platform::ScreenText&) {});
        for (const std::string& problem :
             ProblemsOfModal([] { InstalledLinkWindowFactory()->ShowMediaWindow(nullptr, 1); }))
            ADD_FAILURE() << LanguageName(Language()) << " " << path << ": " << problem;
        InstallLinkErrorReporter(reporter);
        InstallLinkWindowFactory(factory);
        MxrqManager = previous;
    }
}

TEST_P(TextFit, AboutBoxShowsEveryTextWhole)
{
    void* library = platform::LoadLibrary("Corvana.DLL");
    ASSERT_NE(library, nullptr);
    using AboutFunction = int (*)(const char*, int, void*, QWidget*, void*);
    const auto about = reinterpret_cast<AboutFunction>(platform::FindSymbol(library, "vnShowMoxsAboutDialog"));
    ASSERT_NE(about, nullptr);
    const std::string program = QCoreApplication::applicationDirPath().toStdString() + "/sorbix32";
    const int language = Language();
    const std::vector<std::string> problems =
        ProblemsOfModal([&] { about(program.c_str(), language, nullptr, nullptr, library); });
    for (const std::string& problem : problems)
        ADD_FAILURE() << LanguageName(language) << " about box: " << problem;
    platform::FreeLibrary(library);
}

// The main window with the sample borehole and its document open at its first metres.
class MainTextFit : public TextFit {
protected:
    std::unique_ptr<TMainForm> OpenedForm()
    {
        samplegen::MoxSampleOptions options;
        options.topDepth = 5.0;
        options.lineCount = 3000;
        const std::string folder = programFolder.path().toStdString();
        const std::string path = folder + "/HOLE1.MOX";
        EXPECT_TRUE(samplegen::WriteMoxSample(path, options));
        EXPECT_TRUE(
            samplegen::WriteBoreholeDocumentFiles(folder, "HOLE1.MOX", samplegen::SampleHeaderRecord(options)));
        return FormOpenOn(path);
    }
};

TEST_P(MainTextFit, PanelsShowEveryTextWhole)
{
    const std::unique_ptr<TMainForm> form = OpenedForm();
    QApplication::processEvents();
    for (const std::string& problem : TextProblems(*form))
        ADD_FAILURE() << LanguageName(Language()) << " main window: " << problem;
}

// True where the view shows a letter: a dark pixel on the silver label column.
bool Inked(const QImage& view, int x, int y)
{
    const QColor colour = view.pixelColor(x, y);
    return colour.red() < 140 && colour.green() < 140 && colour.blue() < 140;
}

// The link buttons the view shows.
std::vector<const QToolButton*> ShownLinkButtons(const TMainForm& form)
{
    std::vector<const QToolButton*> shown;
    for (const QToolButton* button : form.ImageBox->viewport()->findChildren<QToolButton*>())
        if (button->objectName().startsWith("NoDE") && button->isVisible())
            shown.push_back(button);
    return shown;
}

// Checks that each link button the view shows lies whole in it; returns how many it checked.
int ExpectShownButtonsWhole(const TMainForm& form, const std::string& where)
{
    const QWidget* box = form.ImageBox->viewport();
    const std::vector<const QToolButton*> shown = ShownLinkButtons(form);
    for (const QToolButton* button : shown)
        EXPECT_TRUE(box->rect().contains(button->geometry()))
            << where << ": " << button->objectName().toStdString() << " ends at " << button->geometry().right()
            << ", the view at " << box->rect().right();
    return static_cast<int>(shown.size());
}

TEST_P(MainTextFit, LinkButtonsCoverNoLabel)
{
    const std::unique_ptr<TMainForm> form = OpenedForm();
    // The view's first metres hold a picture link on a joint's label, a clip link on a width's
    // value and one on a comment.
    int buttons = 0;
    const int page = std::max(1, form->DepthScroll->pageStep());
    for (int at = form->DepthScroll->minimum(); at <= form->DepthScroll->maximum() && at < 6 * page; at += page) {
        form->DepthScroll->setValue(at);
        QApplication::processEvents();
        QApplication::processEvents();
        platform::Bitmap bitmap(form->Image->width(), form->Image->height(), platform::colors::Silver);
        form->ImagePaint(bitmap.GetCanvas());
        const QImage view = bitmap.Image().copy();
        QApplication::processEvents();
        const QWidget* box = form->ImageBox->viewport();
        for (const QToolButton* button : ShownLinkButtons(*form)) {
            ++buttons;
            // The line under the label runs through the button's lower part; only letters count.
            const QRect onView = button->geometry().translated(-form->Image->pos());
            const QRect over = onView.adjusted(0, 0, 0, -5) & view.rect();
            int letters = 0;
            for (int y = over.top(); y <= over.bottom(); ++y)
                for (int x = over.left(); x <= over.right(); ++x)
                    letters += Inked(view, x, y) ? 1 : 0;
            EXPECT_EQ(letters, 0) << LanguageName(Language()) << ": the button " << button->objectName().toStdString()
                                  << " at " << button->x() << "," << button->y() << " covers a label";
            EXPECT_TRUE(box->rect().contains(button->geometry())) << "the button is cut by the view's edge";
        }
    }
    EXPECT_GE(buttons, 3);
}

TEST_P(MainTextFit, LinkButtonsFollowTheScrolledView)
{
    const std::unique_ptr<TMainForm> form = OpenedForm();
    // Narrower than the view: the scroll box scrolls it sideways.
    form->resize(520, 1000);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QWidget* box = form->ImageBox->viewport();
    std::map<const QToolButton*, QPoint> onView;
    for (const QToolButton* button : box->findChildren<QToolButton*>())
        if (button->objectName().startsWith("NoDE"))
            onView[button] = button->pos() - form->Image->pos();
    ASSERT_FALSE(onView.empty());
    const QPoint before = form->Image->pos();
    form->ImageBox->horizontalScrollBar()->setValue(form->ImageBox->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_NE(form->Image->pos(), before) << "the view did not scroll";
    for (const auto& [button, place] : onView)
        EXPECT_EQ(button->pos() - form->Image->pos(), place) << button->objectName().toStdString();
}

// The link buttons come whole into view by scrolling, at zoom 2/1 and in a narrow window, where
// a button moved right of a long label lies past the label column.
TEST_P(MainTextFit, LinkButtonsComeWholeIntoViewByScrolling)
{
    struct Case {
        const char* name;
        int zoomStep;
        int windowWidth;
    };
    for (const Case& view : {Case{"zoom 2/1", 0, 900}, Case{"700 pixels wide", 1, 700}}) {
        const std::unique_ptr<TMainForm> form = OpenedForm();
        form->resize(view.windowWidth, 1000);
        form->ZoomClick(view.zoomStep);
        int buttons = 0;
        // The first metres hold the links: six pages at 1/1, twice as many at 2/1.
        const int page = std::max(1, form->DepthScroll->pageStep());
        const int pages = view.zoomStep == 0 ? 12 : 6;
        for (int at = 0; at <= form->DepthScroll->maximum() && at < pages * page; at += page) {
            form->DepthScroll->setValue(at);
            for (int i = 0; i < 4; ++i)
                QApplication::processEvents();
            QScrollBar* sideways = form->ImageBox->horizontalScrollBar();
            sideways->setValue(sideways->maximum());
            QApplication::processEvents();
            buttons += ExpectShownButtonsWhole(*form, LanguageName(Language()) + " " + view.name);
        }
        EXPECT_GE(buttons, 3) << view.name;
        // The exported picture is the view's, however far the buttons reach.
        const QString picture = programFolder.filePath("view.bmp");
        form->SaveViewImage(picture.toStdString());
        EXPECT_EQ(QImageReader(picture).size(), QSize(form->View.Layout.PaintBoxWidth(), form->Image->height()))
            << view.name;
    }
}

// Where the picture's left edge stands in the window.
int ImageEdge(const TMainForm& form)
{
    return form.Image->mapTo(&form, QPoint(form.View.Layout.ImageLeft, 0)).x();
}

// Paging through the links' metres at 2/1 in a 700-pixel window scrolled fully right: the view
// stays where it is, and each button that comes into view shows whole.
TEST_P(MainTextFit, PagingLeavesTheViewWhereItWasWithEveryButtonWhole)
{
    const std::unique_ptr<TMainForm> form = OpenedForm();
    form->resize(700, 1000);
    form->ZoomClick(0);
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    QScrollBar* sideways = form->ImageBox->horizontalScrollBar();
    sideways->setValue(sideways->maximum());
    QApplication::processEvents();
    const int edge = ImageEdge(*form);
    const int width = form->Image->width();
    int buttons = 0;
    const auto page = [&](void (TMainForm::*command)(), const char* name) {
        (form.get()->*command)();
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        EXPECT_EQ(ImageEdge(*form), edge) << LanguageName(Language()) << ": " << name << " to " << form->Files.CurrentDepth;
        EXPECT_EQ(form->Image->width(), width) << name << " to " << form->Files.CurrentDepth;
        buttons += ExpectShownButtonsWhole(*form, LanguageName(Language()));
    };
    for (int i = 0; i < 12; ++i)
        page(&TMainForm::mvNextClick, "page down");
    for (int i = 0; i < 12; ++i)
        page(&TMainForm::mvPreviousClick, "page up");
    EXPECT_GE(buttons, 3);
}

// The last metre above the header's deepest depth, 9999.999 m, with a long locality and borehole
// number, colour offsets of three and four characters and a damaged time field.
class DeepTextFit : public TextFit {
protected:
    std::unique_ptr<TMainForm> OpenedDeepForm()
    {
        samplegen::MoxSampleOptions options;
        options.topDepth = 9998.999;
        options.encPrec = 2.0;
        options.lineCount = 501;
        options.locality = "WESTERN QUARRY NORTH";
        options.boring = "BH-2024-0042-NORTH";
        options.time = "13:45\n10";
        options.colourOffsets[0] = 12;
        options.colourOffsets[1] = -45;
        options.colourOffsets[2] = 99;
        auto form = FormOpenOnSample(options, "DEEP.MOX");
        EXPECT_NEAR(form->Files.ImageHeader.RecEnd, 9999.999, 1e-9);
        Settle();
        return form;
    }

    // The main window of `size` open on a sample of `options` written as `name` in the
    // program's folder.
    std::unique_ptr<TMainForm> FormOpenOnSample(const samplegen::MoxSampleOptions& options, const std::string& name,
                                                QSize size = {900, 1000})
    {
        return FormOpenOn(WriteSample(options, name), size);
    }

    // Writes a sample of `options` as `name` in the program's folder; its path.
    std::string WriteSample(const samplegen::MoxSampleOptions& options, const std::string& name)
    {
        const std::string path = programFolder.path().toStdString() + "/" + name;
        EXPECT_TRUE(samplegen::WriteMoxSample(path, options));
        return path;
    }

    // A sample of a few metres from `topDepth`, 2 mm a line.
    static samplegen::MoxSampleOptions Metres(double topDepth, double metres)
    {
        samplegen::MoxSampleOptions options;
        options.topDepth = topDepth;
        options.encPrec = 2.0;
        options.lineCount = static_cast<int>(metres * 500) + 1;
        return options;
    }

    // Clicks the file of that name in the file list with the mouse.
    static void ClickFile(TMainForm& form, const std::string& name)
    {
        platform::FileListBox& list = *form.FileList;
        for (int entry = 0; entry < list.Count(); ++entry)
            if (list.Item(entry) == name) {
                list.scrollToItem(list.item(entry));
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(entry)).center());
            }
        Settle();
    }

    // Clicks the file of that name in the file list and presses Enter on it: it opens.
    static void OpenFile(TMainForm& form, const std::string& name)
    {
        ClickFile(form, name);
        QTest::keyClick(form.FileList, Qt::Key_Return);
        Settle();
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static void ScrollToBottom(TMainForm& form)
    {
        form.DepthScroll->setValue(form.DepthScroll->maximum());
        Settle();
    }
};

TEST_P(DeepTextFit, PanelsShowEveryTextWhole)
{
    const std::unique_ptr<TMainForm> form = OpenedDeepForm();
    ScrollToBottom(*form);
    // Two points measured at the bottom of the deepest view: the left edge reads -180 degrees.
    const TViewLayout& layout = form->View.Layout;
    const QPoint points[] = {{layout.ImageLeft, layout.TopMargin + layout.ViewHeight},
                             {layout.ImageLeft + 1, layout.TopMargin + layout.ViewHeight - 3}};
    for (const QPoint& point : points) {
        emit form->Image->mouseMoved({}, point.x(), point.y());
        form->ImageClick();
    }
    Settle();
    EXPECT_TRUE(form->Loc1->text().startsWith("9999.") || form->Loc1->text().startsWith("10000."))
        << form->Loc1->text().toStdString();
    EXPECT_TRUE(form->Loc2->text().endsWith("(deg)")) << form->Loc2->text().toStdString();
    for (const std::string& problem : TextProblems(*form))
        ADD_FAILURE() << LanguageName(Language()) << " main window: " << problem;
}

// The reading Loc1 showed that reached furthest right, and where it ended.
struct ShownReading {
    int end = 0;
    std::string text;
};

// The pointer down every row of the picture's left edge, where the angle reads -180 degrees.
ShownReading SweepRows(TMainForm& form)
{
    const TViewLayout& layout = form.View.Layout;
    ShownReading furthest;
    for (int y = layout.TopMargin; y <= layout.TopMargin + layout.ViewHeight; ++y) {
        emit form.Image->mouseMoved({}, layout.ImageLeft, y);
        const int end = form.Loc1->x() + form.Loc1->fontMetrics().horizontalAdvance(form.Loc1->text());
        if (end > furthest.end)
            furthest = {end, form.Loc1->text().toStdString()};
        if (y % 64 == 0)
            QApplication::processEvents();
    }
    QApplication::processEvents();
    return furthest;
}

// An image at 9,990 m with a line step of 0.25 mm: readings of five decimals at 2/1 and of six
// in pixel mode.
class SweepTextFit : public DeepTextFit {
protected:
    std::unique_ptr<TMainForm> OpenedFineForm()
    {
        samplegen::MoxSampleOptions options;
        options.topDepth = 9990.0;
        options.encPrec = 0.25;
        options.lineCount = 1200;
        auto form = FormOpenOnSample(options, "FINE.MOX");
        Settle();
        return form;
    }
};

TEST_P(SweepTextFit, PointerOverEveryRowAtEachZoomAndModeLeavesTheImageWhereItWas)
{
    const std::unique_ptr<TMainForm> form = OpenedFineForm();
    for (const int pixelMode : {0, 1})
        for (const int zoomStep : {0, 1, 2, 3}) {
            form->SetPixelMode(pixelMode);
            form->ZoomClick(zoomStep);
            Settle();
            const std::string where = LanguageName(Language()) + " pixel mode " + std::to_string(pixelMode) +
                                      " zoom " + std::to_string(form->View.Choices.ZoomStep);
            const int edge = ImageEdge(*form);
            const int column = form->Panel1->width();
            for (const bool bottom : {false, true}) {
                form->DepthScroll->setValue(bottom ? form->DepthScroll->maximum() : 0);
                Settle();
                const ShownReading reading = SweepRows(*form);
                EXPECT_EQ(ImageEdge(*form), edge) << where << (bottom ? ", last view" : ", first view");
                EXPECT_EQ(form->Panel1->width(), column) << where;
                // The room was made: each reading shows whole inside the column.
                EXPECT_LE(reading.end, form->LocatePanel->width()) << where << ": " << reading.text;
            }
        }
}

// Where the window shows the seam between the left column and the view: the middle of the three
// pixels left of the view, halfway down.
QPoint Seam(const TMainForm& form)
{
    return form.ImageBox->mapTo(&form, QPoint(-2, form.ImageBox->height() / 2));
}

// The name of the control at the seam, as a failure shows it.
std::string AtSeam(const TMainForm& form)
{
    const QWidget* widget = form.childAt(Seam(form));
    return widget == nullptr ? "nothing" : widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString();
}

// Drags the seam between the column and the view by `dx` pixels as a user does: the press goes
// to whatever the window shows there.
void DragSplitter(TMainForm& form, int dx)
{
    QWindow* window = form.windowHandle();
    const QPoint from = Seam(form);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + QPoint(dx / 2, 0));
    QTest::mouseMove(window, from + QPoint(dx, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(dx, 0));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The column is as wide as the user made it with its splitter or as its texts need, whichever
// is wider: pointer moves and clicks leave a wider width alone, a drag cannot cut the texts,
// and the room made for the readings of 2/1 stays at 1/1, whose readings have a digit less.
TEST_P(SweepTextFit, ColumnIsTheUsersWidthOrWhatItsTextsNeedWhicheverIsWider)
{
    // A second file whose locality runs longer than the column.
    samplegen::MoxSampleOptions other;
    other.locality = "WESTERN QUARRY NORTH EXTENSION";
    WriteSample(other, "LONG.MOX");
    const std::unique_ptr<TMainForm> form = OpenedFineForm();
    form->ZoomClick(0);
    Settle();
    const int fitted = form->Panel1->width();
    DragSplitter(*form, 40);
    const int widened = form->Panel1->width();
    ASSERT_EQ(widened, fitted + 40);
    const int edge = ImageEdge(*form);
    SweepRows(*form);
    form->ImageClick();
    for (const std::string name : {"LONG.MOX", "FINE.MOX"})
        ClickFile(*form, name);
    EXPECT_EQ(form->Panel1->width(), widened) << LanguageName(Language());
    EXPECT_EQ(ImageEdge(*form), edge) << LanguageName(Language());
    // Narrower than its texts, the column does not go.
    DragSplitter(*form, -1000);
    EXPECT_EQ(form->Panel1->width(), fitted) << LanguageName(Language());
    form->ZoomClick(1);
    Settle();
    EXPECT_EQ(form->Panel1->width(), fitted) << LanguageName(Language());
    const ShownReading reading = SweepRows(*form);
    EXPECT_LE(reading.end, form->LocatePanel->width()) << reading.text;
}

// However the column is dragged and the window made narrow, the view keeps its depth scale
// and the least of the picture, and the splitter stays in the window where a drag can take it.
TEST_P(DeepTextFit, ColumnGivesWayToTheView)
{
    const std::unique_ptr<TMainForm> form = FormOpenOnSample(Metres(5.0, 3.0), "SHALLOW.MOX", {1500, 900});
    const auto expectViewKept = [&](const std::string& where) {
        const int least = form->View.Layout.ImageLeft + 100;
        EXPECT_GE(form->ImageBox->viewport()->width(), least) << LanguageName(Language()) << ", " << where;
        EXPECT_EQ(form->ImageBox->horizontalScrollBar()->value(), 0) << where;
        const QRect splitter(form->Splitter2->mapTo(form.get(), QPoint(0, 0)), form->Splitter2->size());
        EXPECT_TRUE(form->rect().contains(splitter)) << where << ": the splitter stands at " << splitter.x();
    };
    DragSplitter(*form, 1300 - form->Panel1->width());
    EXPECT_EQ(form->Panel1->width(), 1300);
    expectViewKept("a column of 1300 pixels");
    form->resize(780, 900);
    Settle();
    expectViewKept("the window made 780 pixels wide");
    // The splitter's drag is bounded by the view's least width.
    DragSplitter(*form, 500);
    expectViewKept("the splitter dragged right");
    const int given = form->Panel1->width();
    DragSplitter(*form, -200);
    EXPECT_EQ(form->Panel1->width(), given - 200) << "the splitter can be taken back";
    // A window made wide again shows the column at the width the user gave it.
    form->resize(1500, 900);
    Settle();
    EXPECT_EQ(form->Panel1->width(), given - 200);
    expectViewKept("the window made wide again");
}

// A window made narrow and wide again leaves the splitter at the column's edge: a drag there
// takes the column along, as it did before.
TEST_P(DeepTextFit, SplitterFollowsTheDragAfterANarrowWindow)
{
    const std::unique_ptr<TMainForm> form = FormOpenOnSample(Metres(5.0, 3.0), "SHALLOW.MOX", {1000, 900});
    const auto expectDragFollowed = [&](const std::string& where) {
        EXPECT_EQ(AtSeam(*form), "TSplitter Splitter2") << LanguageName(Language()) << ", " << where;
        const int width = form->Panel1->width();
        DragSplitter(*form, 150);
        EXPECT_EQ(form->Panel1->width(), width + 150) << LanguageName(Language()) << ", " << where;
        DragSplitter(*form, -150);
        EXPECT_EQ(form->Panel1->width(), width) << LanguageName(Language()) << ", " << where;
    };
    expectDragFollowed("before a narrow window");
    for (const int narrow : {300, 480, 150}) {
        form->resize(narrow, 900);
        Settle();
        const std::string where = "after a window " + std::to_string(narrow) + " pixels wide";
        EXPECT_EQ(AtSeam(*form), "TSplitter Splitter2") << LanguageName(Language()) << ", " << where;
        form->resize(1000, 900);
        Settle();
        expectDragFollowed(where);
    }
}

// A window shorter than the left column's parts cuts the column at its foot: the tool bar, the
// header panel and the measuring panel stand whole one below the other, none over another.
TEST_P(DeepTextFit, ShortWindowCutsTheColumnAtItsFoot)
{
    const std::unique_ptr<TMainForm> form = FormOpenOnSample(Metres(5.0, 3.0), "SHALLOW.MOX", {780, 700});
    for (const int height : {480, 440, 380, 300}) {
        form->resize(780, height);
        Settle();
        const QWidget* const parts[] = {form->ToolBar1, form->InformationGroup, form->LocatePanel, form->Panel6,
                                        form->Splitter1, form->Panel5};
        int below = 0;
        for (const QWidget* part : parts) {
            const int top = part->mapTo(form->Panel1, QPoint(0, 0)).y();
            EXPECT_GE(top, below) << LanguageName(Language()) << ", " << height << " high: " << part->objectName().toStdString();
            below = top + part->height();
        }
        EXPECT_EQ(form->InformationGroup->height(), 121) << height;
        EXPECT_EQ(form->LocatePanel->height(), 66) << height;
    }
}

// A click on a file shows its header whole, as opening it does: the column widens for the
// texts of a file at 9,990 m with a long borehole number, never below a width the user gave.
TEST_P(DeepTextFit, HeaderOfAClickedFileShowsWhole)
{
    samplegen::MoxSampleOptions deep = Metres(9990.0, 2.0);
    deep.boring = "BH-2024-0042-NORTH";
    WriteSample(deep, "DEEP.MOX");
    const std::unique_ptr<TMainForm> form = FormOpenOnSample(Metres(5.0, 2.0), "SHALLOW.MOX");
    const int opened = form->Panel1->width();
    ClickFile(*form, "DEEP.MOX");
    ASSERT_EQ(form->Depth->text().toStdString(), "9990.000m -> 9992.000m");
    for (const std::string& problem : TextProblems(*form))
        ADD_FAILURE() << LanguageName(Language()) << ": " << problem;
    ClickFile(*form, "SHALLOW.MOX");
    EXPECT_EQ(form->Panel1->width(), opened) << LanguageName(Language());
    DragSplitter(*form, 80);
    ClickFile(*form, "DEEP.MOX");
    EXPECT_EQ(form->Panel1->width(), opened + 80) << LanguageName(Language());
}

// A window made taller shows rows past the end of a 99.6-99.7 m image, whose readings reach
// 100 m: the column makes room for them as opening made room for those it showed.
TEST_P(DeepTextFit, TallerWindowMakesRoomForTheReadingsOfItsNewRows)
{
    const std::unique_ptr<TMainForm> form = FormOpenOnSample(Metres(99.6, 0.1), "SHORT.MOX", {900, 560});
    form->resize(900, 1560);
    Settle();
    const ShownReading reading = SweepRows(*form);
    ASSERT_TRUE(form->Loc1->text().startsWith("100.")) << form->Loc1->text().toStdString();
    EXPECT_LE(reading.end, form->LocatePanel->width()) << LanguageName(Language()) << ": " << reading.text;
}

// The room a deep image's texts took goes with it: opened again after it, a shallow image
// stands where it stood when it was opened first.
TEST_P(DeepTextFit, ShallowImageOpenedAfterADeepOneStandsWhereItStoodBefore)
{
    WriteSample(Metres(9990.0, 2.0), "DEEP.MOX");
    const std::unique_ptr<TMainForm> form = FormOpenOnSample(Metres(5.0, 2.0), "SHALLOW.MOX");
    const int column = form->Panel1->width();
    const int edge = ImageEdge(*form);
    OpenFile(*form, "DEEP.MOX");
    ASSERT_EQ(form->Files.ImagePath, programFolder.path().toStdString() + "/DEEP.MOX");
    EXPECT_GT(form->Panel1->width(), column);
    OpenFile(*form, "SHALLOW.MOX");
    ASSERT_EQ(form->Files.ImagePath, programFolder.path().toStdString() + "/SHALLOW.MOX");
    EXPECT_EQ(form->Panel1->width(), column) << LanguageName(Language());
    EXPECT_EQ(ImageEdge(*form), edge) << LanguageName(Language());
}

// Columns of the view where the depth scale's labels show ink, row band by row band.
struct InkSpan {
    int left = -1;
    int right = -1;
};

// A letter of any colour on the silver scale: record depths in black, adjusted ones in red,
// vertical ones in teal.
bool OffSilver(const QImage& view, int x, int y)
{
    const QColor colour = view.pixelColor(x, y);
    return std::abs(colour.red() - 192) > 48 || std::abs(colour.green() - 192) > 48 || std::abs(colour.blue() - 192) > 48;
}

InkSpan LabelInk(const QImage& view, int top, int bottom, int right)
{
    InkSpan ink;
    for (int y = std::max(0, top); y <= bottom && y < view.height(); ++y)
        for (int x = 0; x <= right; ++x)
            if (OffSilver(view, x, y)) {
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

// Checks that each label the depth scale writes in the view as it stands, where the scale
// places it, shows whole left of the ticks.
void ExpectDepthScaleLabelsWhole(TMainForm& form, const std::string& where)
{
    const TViewLayout& layout = form.View.Layout;
    platform::Bitmap bitmap(form.Image->width(), form.Image->height(), platform::colors::Silver);
    form.ImagePaint(bitmap.GetCanvas());
    const QImage view = bitmap.Image().copy();
    const int labelRight = layout.ScaleWidth - kDepthLabelInset;
    const int lineHeight = -bitmap.GetCanvas().FontHeight();
    const std::vector<TDepthTick> ticks = DepthTicks(layout, form.Files.CurrentDepth);
    ASSERT_FALSE(ticks.empty()) << where;
    for (const TDepthTick& tick : ticks)
        for (const TDepthScaleLabel& label : DepthScaleLabels(form.ViewState(), tick.Depth)) {
            using Place = TDepthScaleLabel::Placement;
            const int top = label.Place == Place::OnTick      ? tick.Y - lineHeight
                            : label.Place == Place::AboveTick ? tick.Y - lineHeight - 2
                                                              : tick.Y;
            const int bottomRow = label.Place == Place::OnTick      ? tick.Y + lineHeight / 2
                                  : label.Place == Place::AboveTick ? tick.Y - 1
                                                                    : tick.Y + lineHeight + 1;
            const InkSpan ink = LabelInk(view, top, bottomRow, labelRight);
            const int width = bitmap.GetCanvas().TextWidth(label.Text);
            EXPECT_GT(ink.left, 0) << where << ": " << label.Text << " touches the view's left edge";
            EXPECT_GE(ink.right - ink.left + 1, width - 3)
                << where << ": " << label.Text << " shows " << ink.right - ink.left + 1 << " of its " << width
                << " pixels";
        }
}

// Each label the scale writes in each depth mode, where the scale places it, shows whole left of
// the ticks: the scale is as wide as the labels it draws.
TEST_P(DeepTextFit, DepthScaleLabelsShowEveryDigit)
{
    const std::unique_ptr<TMainForm> form = OpenedDeepForm();
    for (const int depthMode : {0, 1, 2, 3}) {
        form->DepthViewModeClick(depthMode);
        for (const bool bottom : {false, true}) {
            if (bottom)
                ScrollToBottom(*form);
            else
                form->DepthScroll->setValue(0);
            Settle();
            ExpectDepthScaleLabelsWhole(*form, LanguageName(Language()) + " mode " + std::to_string(depthMode));
        }
    }
}

// A depth adjustment that is not monotonic: 10 m is adjusted to 10,000 m and 20 m to 21 m, so
// the widest adjusted labels stand in the middle of a 5-12 m image, not at its ends.
TEST_P(DeepTextFit, DepthScaleLabelsShowEveryDigitOfABentAdjustment)
{
    samplegen::MoxSampleOptions options = Metres(5.0, 7.0);
    options.pixelLine = 72;
    samplegen::DocumentSampleOptions document;
    document.imageFileName = "BENT.MOX";
    document.startDepth = 5.0;
    document.endDepth = 21.0;
    document.discontinuities = document.widths = document.comments = document.links = 0;
    std::string text = samplegen::MakeDocumentSample(document);
    const std::size_t data = text.find("Data, ", text.find("[DepthAdjust]"));
    ASSERT_NE(data, std::string::npos);
    text.replace(data, text.find("\r\n", data) - data, "Data, 10.000, 10000.000\r\nData, 20.000, 21.000");
    ASSERT_TRUE(samplegen::WriteSampleFile(programFolder.path().toStdString() + "/BENT.MXE", text));
    const std::unique_ptr<TMainForm> form = FormOpenOnSample(options, "BENT.MOX");
    for (const int depthMode : {1, 2}) {
        form->DepthViewModeClick(depthMode);
        // The view from 9.9 m: its labels run 9800.100, ..., 10000.000.
        form->DepthScroll->setValue(TDepthGrid{form->Scrolling.ScrollOrigin, form->View.Layout.DepthStep}.PositionAt(9.9));
        Settle();
        ASSERT_NEAR(form->Files.CurrentDepth, 9.9, 1e-9);
        ExpectDepthScaleLabelsWhole(*form, LanguageName(Language()) + " mode " + std::to_string(depthMode));
    }
}

// Where the picture stands after a change of zoom does not depend on where the view stood
// before it: the scale is measured for the labels of the new zoom's views, not for those of a
// view at the old zoom's depth that the new grid never shows.
TEST_P(DeepTextFit, ZoomingFromTheBottomLeavesThePictureWhereZoomingFromTheTopPutsIt)
{
    const std::unique_ptr<TMainForm> form = FormOpenOnSample(Metres(9990.0, 9.75), "TEN.MOX");
    ASSERT_NEAR(form->Files.ImageHeader.RecEnd, 9999.75, 1e-9);
    struct Case {
        int pixelMode;
        int from, to;
    };
    for (const Case& zoom : {Case{0, 1, 2}, Case{0, 2, 3}, Case{1, 1, 2}}) {
        form->SetPixelMode(zoom.pixelMode);
        std::map<bool, int> edges;
        for (const bool bottom : {false, true}) {
            form->ZoomClick(zoom.from);
            if (bottom)
                form->mvBottomClick();
            else
                form->mvTopClick();
            form->ZoomClick(zoom.to);
            Settle();
            edges[bottom] = ImageEdge(*form);
        }
        EXPECT_EQ(edges[true], edges[false]) << LanguageName(Language()) << " pixel mode " << zoom.pixelMode
                                             << " zoom " << zoom.from << " to " << zoom.to;
    }
}

// Zooming moves the picture only along the hole: the column makes room for the readings of every
// zoom at once, and the depth scale for its labels, so the picture's left edge stands still from
// 2/1 to 1/5 in scale and in pixel mode. Metres at 1 mm a line: one at 10 m, one reaching
// 9,999.999 m, and one ending at 9,999.95 m, whose scale reads past 10,000 m only at 1/5.
TEST_P(DeepTextFit, ZoomingMovesThePictureOnlyAlongTheHole)
{
    for (const double top : {10.0, 9998.999, 9998.95}) {
        samplegen::MoxSampleOptions options;
        options.topDepth = top;
        options.lineCount = 1001;
        const std::unique_ptr<TMainForm> form = FormOpenOnSample(options, "METRE.MOX");
        for (const int pixelMode : {0, 1}) {
            form->SetPixelMode(pixelMode);
            std::map<int, int> edges;
            for (const int zoomStep : {1, 0, 2, 3, 1}) {
                form->ZoomClick(zoomStep);
                Settle();
                edges[zoomStep] = ImageEdge(*form);
            }
            for (const auto& [zoomStep, edge] : edges)
                EXPECT_EQ(edge, edges[1]) << LanguageName(Language()) << ", " << top << " m, pixel mode " << pixelMode
                                          << ", zoom step " << zoomStep;
        }
    }
}

// A header shown and the same header opened fit the column alike: a click on a file puts the
// column where opening that file puts it, for deep files and for one whose line step turns pixel
// mode on.
TEST_P(DeepTextFit, ClickedFileFitsTheColumnAsOpeningItDoes)
{
    samplegen::MoxSampleOptions deep = Metres(9990.0, 2.0);
    deep.boring = "BH-2024-0042-NORTH";
    WriteSample(deep, "DEEP.MOX");
    samplegen::MoxSampleOptions deepest;
    deepest.topDepth = 9998.999;
    deepest.lineCount = 1001;
    WriteSample(deepest, "DEEPEST.MOX");
    samplegen::MoxSampleOptions coarse = Metres(9990.0, 2.0);
    coarse.encPrec = 2.5;
    WriteSample(coarse, "COARSE.MOX");
    const std::unique_ptr<TMainForm> form = FormOpenOnSample(Metres(5.0, 2.0), "SHALLOW.MOX");
    for (const std::string name : {"DEEP.MOX", "DEEPEST.MOX", "COARSE.MOX"}) {
        ClickFile(*form, name);
        const int clicked = form->Panel1->width();
        OpenFile(*form, name);
        ASSERT_EQ(form->Files.ImagePath, programFolder.path().toStdString() + "/" + name);
        EXPECT_EQ(form->Panel1->width(), clicked) << LanguageName(Language()) << ", " << name;
        OpenFile(*form, "SHALLOW.MOX");
    }
}

TEST(GammaAdvice, ShowsItsSentenceOnOneLine)
{
    platform::Message advice;
    advice.text = platform::ScreenText::FromCp932(kGammaAdviceMessage);
    advice.defaultCaption = true;
    std::vector<std::string> problems = {"no message appeared"};
    int lines = 0;
    InspectModal([&] { platform::ShowMessageBox(nullptr, advice); }, [&](QDialog& box) {
        problems = TextProblems(box);
        lines = LinesOf(box).lines;
    });
    EXPECT_EQ(lines, 1);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFit, testing::Values(kEnglish, kJapanese),
                         [](const testing::TestParamInfo<int>& info) { return LanguageName(info.param); });
INSTANTIATE_TEST_SUITE_P(BothLanguages, MainTextFit, testing::Values(kEnglish, kJapanese),
                         [](const testing::TestParamInfo<int>& info) { return LanguageName(info.param); });
INSTANTIATE_TEST_SUITE_P(BothLanguages, SweepTextFit, testing::Values(kEnglish, kJapanese),
                         [](const testing::TestParamInfo<int>& info) { return LanguageName(info.param); });
INSTANTIATE_TEST_SUITE_P(BothLanguages, DeepTextFit, testing::Values(kEnglish, kJapanese),
                         [](const testing::TestParamInfo<int>& info) { return LanguageName(info.param); });

}  // namespace
