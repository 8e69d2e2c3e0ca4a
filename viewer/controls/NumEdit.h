#pragma once
// A numeric edit: holds a double within a range, lets only number keys through, shows a fixed
// count of decimals, and without the focus puts a prefix and a suffix around the number or
// shows nothing at all (the cleared state).

#include "viewer/controls/EditEx.h"

#include <cstdint>
#include <functional>
#include <string>

// Answer of OnOutOfRange.
enum enNumEdit_OutOfRange : unsigned char {
    nrKeepPrevious = 0,  // any value other than the two below
    nrSetBound = 1,      // preset: the violated bound becomes the value
    nrTakeNumber = 2,    // the number as the handler left it, unchecked
};

class TCustomNumEdit : public TCustomEditEx {
    Q_OBJECT
public:
    explicit TCustomNumEdit(QWidget* parent = nullptr);

    std::function<void(TCustomNumEdit& sender, double& num, enNumEdit_OutOfRange& repairMode)>
        OnOutOfRange;

    double Real() const { return real_; }
    // No range test; the cleared state stays. A non-finite value counts as no number (0).
    void SetReal(double value);
    std::int32_t Integer() const { return integer_; }
    void SetInteger(long value) { SetReal(static_cast<double>(value)); }
    double Max() const { return max_; }
    void SetMax(double value) { max_ = value; }
    double Min() const { return min_; }
    void SetMin(double value) { min_ = value; }
    int NumDecimals() const { return numDecimals_; }
    // Negative values store 0.
    void SetNumDecimals(long value);
    // Prefix and suffix are code page 932 texts.
    std::string Prefix() const { return prefix_; }
    void SetPrefix(const std::string& value);
    std::string Suffix() const { return suffix_; }
    void SetSuffix(const std::string& value);
    bool EnableNegative() const { return enableNegative_; }
    void SetEnableNegative(bool value) { enableNegative_ = value; }
    bool ClearStart() const { return clearStart_; }
    void SetClearStart(bool value);
    bool Cleared() const { return cleared_; }

    // Enters the cleared state: the text shows empty while the control has no focus.
    void Clear();
    // To call once the properties of a control built from a description are set: a range of
    // 0 to 0 becomes -1000000 to 1000000.
    void Loaded();

    // Shows the value: the bare number in edit mode, else nothing when cleared, else prefix,
    // number and suffix.
    void SetTextEx();
    // Reads the typed text back into the value (edit mode only), repairing a value out of
    // range.
    void UpdateNum();

    // Up-down buddy mode: arms the control before an attached up-down control reads and writes
    // its text, so that it works on Integer. True accepts the next written text, false ignores
    // it.
    void UpDownEntry(bool accept);
    // What the up-down control reads: the decimal text of Integer while armed, else the text.
    QString UpDownText() const;
    // What the up-down control writes; disarms the mode.
    void UpDownSetText(const QString& text);

protected:
    bool CharEvent(int character) override;
    void Change() override;
    void DoEnter() override;
    void DoExit() override;
    virtual enNumEdit_OutOfRange OutOfRange(double& num);
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::string NumberText() const;
    bool PressMinusKey() const;
    bool PressPeriodKey() const;
    void SetShownText(const QString& text);

    int upDownMode_ = 0;
    bool clearStart_ = false;
    int numDecimals_ = 0;
    bool cleared_ = false;
    bool enableNegative_ = true;
    std::int32_t integer_ = 0;
    double max_ = 0;
    double min_ = 0;
    std::string prefix_;
    std::string suffix_;
    double real_ = 0;
};

class TNumEdit : public TCustomNumEdit {
    Q_OBJECT
public:
    using TCustomNumEdit::TCustomNumEdit;
};
