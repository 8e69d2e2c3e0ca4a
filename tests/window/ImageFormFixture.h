#pragma once
// A shown main window with a generated image open, for the tests of rotation, auto scroll,
// measurement and export.

#include "MainFormFixture.h"
#include "platform/ui/Canvas.h"
#include "tools/MoxSample.h"
#include "viewer/window/FormControls.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

// The view as the window's static paint draws it.
inline QImage PaintView(TMainForm& form)
{
    platform::Bitmap bitmap(form.Image->width(), form.Image->height(), platform::colors::Silver);
    form.ImagePaint(bitmap.GetCanvas());
    return bitmap.Image().copy();
}

// Closes the next modal dialog with `result` once it is up.
inline void CloseNextDialog(int result)
{
    QTimer::singleShot(0, [=] {
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [=] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->done(result);
            else
                QTimer::singleShot(10, *poll);
        };
        (*poll)();
    });
}

class ImageFormTest : public MainFormTest {
protected:
    // `lineCount` lines at 1 mm from 10 m, with a band at 10.50 m.
    std::string WriteImage(const char* name, int lineCount = 4000)
    {
        samplegen::MoxSampleOptions options;
        options.lineCount = lineCount;
        options.bands = {samplegen::SampleBand{10.50, 10.52, {250, 0, 250}}};
        const std::string path = programFolder.filePath(name).toStdString();
        EXPECT_TRUE(samplegen::WriteMoxSample(path, options));
        return path;
    }

    std::unique_ptr<TMainForm> OpenedForm(int width = 900, int height = 700, int lineCount = 4000)
    {
        auto form = MakeForm();
        form->resize(width, height);
        ShowAndSettle(*form);
        form->OpenImageFile(WriteImage("BH.MOX", lineCount));
        EXPECT_TRUE(form->Files.ImageOpen);
        return form;
    }

    static void Trigger(TMainForm& form, const char* item) { form.MenuItem(item)->trigger(); }
};
