#pragma once
// The JPEG quality dialog of the view export: a track bar from 10 to 100 per cent.

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

class TCmpJpegDlgForm : public QDialog {
    Q_OBJECT
public:
    explicit TCmpJpegDlgForm(QWidget* owner);

    QLabel* ImgCmpLabel = nullptr;
    QSlider* CmpTrackBar = nullptr;
    QPushButton* OkButton = nullptr;
    QLabel* CmpRateBox = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void CmpTrackBarChange();
};

// The dialog while AskJpegQuality runs, else null.
extern TCmpJpegDlgForm* CmpJpegDlgForm;

// Asks for the quality starting at `quality`; `quality` receives the bar's position however the
// dialog closes. True when the user chose OK.
bool AskJpegQuality(QWidget* owner, int languageId, int& quality);
