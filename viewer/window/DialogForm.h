#pragma once
// What the viewer's small dialogs share: a fixed client size, the forms' 12-pixel font that
// carries Japanese, a title bar with only the close box, and buttons that end the dialog with a
// modal result.

#include <QString>

class QDialog;
class QPushButton;
class QRect;
class QWidget;

// Modal results as the dialogs hand them back.
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;

void SetUpDialogForm(QDialog& form, const char* name, int clientWidth, int clientHeight);

// A push button at `bounds` that ends `form` with `modalResult` when clicked (0: does not end
// it); Enter presses it while it has the focus. The OK and cancel kinds carry the style's OK
// and cancel glyphs; the OK kind is the dialog's default button.
enum class ButtonKind { Plain, Ok, Cancel };
QPushButton* MakeDialogButton(QDialog& form, QWidget* parent, const char* name,
                              const QString& caption, const QRect& bounds, int modalResult,
                              ButtonKind kind = ButtonKind::Plain);
