#pragma once
// The go-to-depth dialog: a depth field kept within the open image's depth range. Enter in the
// field closes the dialog with OK.

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class TNumEdit;

class TDepthSetDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDepthSetDlg(QWidget* owner);

    // The field's range and value, and the range shown as "12.500m ->57.318m".
    void SetDepthRange(double max, double min, double value);
    // Only the cancel button follows the language.
    void SetLanguage(int languageId);

    TNumEdit* Depth = nullptr;
    QLabel* DepthRangeLabel = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void DepthEnterKey();
};

// View > Depth: the depth chosen between `top` and `bottom`, starting at `current`; nothing when
// the user cancels.
std::optional<double> AskDepth(QWidget* owner, int languageId, double bottom, double top,
                               double current);
