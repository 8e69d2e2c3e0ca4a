#pragma once
// The monitor gamma test: a grey patch on 50 % black and white stripes. The user moves the bar
// until the patch looks as bright as the stripes; the bar's position in tenths is the gamma.

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;
class TKnMonitorA;
class TPanel;

class TMonsetForm : public QDialog {
    Q_OBJECT
public:
    // Starts at gamma 1.8.
    explicit TMonsetForm(QWidget* owner);

    // Stores the gamma and puts the bar at its tenths; the bar's own gamma replaces it once
    // the dialog shows.
    void SetGamma(double gamma);
    double GetGamma() const { return gamma_; }

    QSlider* GammaBar = nullptr;
    QLabel* GrayBase = nullptr;
    TPanel* GrayImage = nullptr;
    QPushButton* SetButton = nullptr;
    QPushButton* AbortButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void GammaBarChange();
    void SetButtonClick();
    void AbortButtonClick();

    double gamma_ = 0;
};

// Option > Monitor setting > Gamma: lets the user test the monitor starting at its gamma; on
// Set the monitor takes the chosen gamma and the answer is true.
bool AskMonitorGamma(QWidget* owner, TKnMonitorA& monitor);
