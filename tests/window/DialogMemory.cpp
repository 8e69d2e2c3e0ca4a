// The main window's dialogs opened again and again, each painted and ended with its own button as
// a user ends it: once the first openings have filled the caches, the heap holds still.
#include "MainFormFixture.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/HeapInUse.h"
#include "tools/MoxSample.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

// Picks the button that ends a modal window; null when the window is not the expected one.
using ButtonChoice = std::function<QAbstractButton*(QWidget& modal)>;

ButtonChoice Named(const char* name)
{
    return [name](QWidget& modal) { return modal.findChild<QAbstractButton*>(name); };
}

QAbstractButton* MessageBoxOk(QWidget& modal)
{
    auto* box = qobject_cast<platform::MessageBoxWindow*>(&modal);
    return box != nullptr ? box->Button(platform::MessageAnswer::Ok) : nullptr;
}

// Clicks, in each modal window as it shows up and is painted, the button that `presses` picks
// for it, in order. Polled from the event loop, so every window's exec returns before the next
// window is looked for.
class ButtonPresser {
public:
    explicit ButtonPresser(std::vector<ButtonChoice> presses) : presses_(std::move(presses))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { PressIfShown(); });
        poll_.start(1);
    }

    bool AllPressed() const { return next_ == presses_.size(); }
    bool Failed() const { return failed_; }

private:
    void PressIfShown()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == pressedIn_ || AllPressed())
            return;
        // Drawn as the screen draws it, the buttons' icons included.
        modal->grab();
        QAbstractButton* button = presses_[next_](*modal);
        if (button == nullptr) {
            failed_ = true;
            modal->close();
            return;
        }
        pressedIn_ = modal;
        ++next_;
        button->click();
    }

    std::vector<ButtonChoice> presses_;
    std::size_t next_ = 0;
    QPointer<QWidget> pressedIn_;
    bool failed_ = false;
    QTimer poll_;
};

// The desktop's style puts the standard icons on the buttons of message boxes; the offscreen
// platform's style does not.
class IconsOnBoxButtons : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

struct DialogCase {
    const char* command;
    void (TMainForm::*open)();
    std::vector<ButtonChoice> presses;
};

class DialogMemoryTest : public MainFormTest {
protected:
    // The main window with a sample image open, its boxes on the screen as the program shows
    // them.
    void SetUp() override
    {
        MainFormTest::SetUp();
        styleName = QApplication::style()->name();
        QApplication::setStyle(new IconsOnBoxButtons);
        form = MakeForm();
        ShowAndSettle(*form);
        const std::string image = programFolder.path().toStdString() + "/HOLE1.MOX";
        ASSERT_TRUE(samplegen::WriteMoxSample(image, samplegen::MoxSampleOptions{}));
        form->OpenImageFile(image);
        ASSERT_TRUE(form->Files.ImageOpen);
        boxes.SetParent(form.get());
        platform::InstallMessageSink(&boxes);
    }

    void TearDown() override
    {
        form.reset();
        QApplication::setStyle(QStyleFactory::create(styleName));
        MainFormTest::TearDown();
    }

    // Runs the command and ends its windows; false when a window was not the expected one.
    bool OpenAndEnd(const DialogCase& dialog)
    {
        ButtonPresser presser(dialog.presses);
        (form.get()->*dialog.open)();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return presser.AllPressed() && !presser.Failed();
    }

    std::unique_ptr<TMainForm> form;
    platform::QtMessageSink boxes;
    QString styleName;
};

TEST_F(DialogMemoryTest, OpeningADialogManyTimesKeepsTheHeapLevel)
{
    const DialogCase dialogs[] = {
        {"View > Depth", &TMainForm::mvDepthSetClick, {Named("CancelButton")}},
        {"File > Property", &TMainForm::PropertyClick, {Named("BitBtn1")}},
        {"Option > Monitor setting > Gamma", &TMainForm::momGammaClick, {MessageBoxOk, Named("AbortButton")}},
        {"Help > Contents", &TMainForm::mhContentsClick, {MessageBoxOk}},
    };
    for (const DialogCase& dialog : dialogs) {
        SCOPED_TRACE(dialog.command);
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(OpenAndEnd(dialog));
        const std::ptrdiff_t settled = HeapInUse();
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(OpenAndEnd(dialog));
        // 2 to 4 KB an opening were kept before; a little slack for the allocator's own lists.
        EXPECT_LT(HeapInUse() - settled, 64 * 1024) << "bytes kept after 200 more openings";
    }
}

}  // namespace
