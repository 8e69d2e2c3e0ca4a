#include "platform/ui/HelpWindow.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace platform {

HelpWindow::HelpWindow(const QString& html, QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName("HelpWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("HelpBrowser");
    // The help's links lead to its own sections; nothing is fetched from elsewhere.
    browser_->setOpenExternalLinks(false);
    browser_->setHtml(html);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    setWindowTitle(browser_->documentTitle());
    resize(640, 600);
    // Over the middle of the window it helps with, as its dialogs stand.
    if (owner != nullptr)
        move(owner->window()->frameGeometry().center() - rect().center());
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

}  // namespace platform
