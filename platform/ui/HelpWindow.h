#pragma once
// The program's own help window: a small modeless window that shows the help's HTML, scrolls,
// follows the help's links to its own sections, closes with Esc and is deleted once closed.

#include <QWidget>

class QTextBrowser;

namespace platform {

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // A window centred over `owner`, which it goes with; its title is the document's title.
    HelpWindow(const QString& html, QWidget* owner);

    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace platform
