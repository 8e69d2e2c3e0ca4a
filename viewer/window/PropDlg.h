#pragma once
// The image property dialog: the fields of one image header, a caption column and a value
// column, in English or Japanese.

#include "headerlib/MoxImageHeader.h"
#include "viewer/window/model/PropertyTexts.h"

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class TPanel;

class TPropertyDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPropertyDlg(QWidget* owner);

    // Keeps the language for the value texts of later SetProperty calls, also of later dialogs,
    // and sets the window caption and the caption column.
    void SetLanguage(int languageId);
    void SetProperty(const tagMoxImageHeader& header);

    QFrame* Bevel1 = nullptr;
    std::array<QLabel*, kPropertyRowCount> CaptionLabels{};  // DateLabel ... PixelLineLabel
    TPanel* Panel1 = nullptr;
    std::array<QLabel*, kPropertyRowCount> ValueLabels{};    // moxDate ... PixelLine
    QPushButton* BitBtn1 = nullptr;

private:
    void FitCaptionColumn();
};

// File > Property and the pop-ups' Property: shows `header` modally (the open image's or the
// file last clicked in the list).
void ShowImageProperty(QWidget* owner, int languageId, const tagMoxImageHeader& header);
