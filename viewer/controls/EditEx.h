#pragma once
// A single-line edit that turns Enter, Escape, Tab and the arrow keys into events of its own,
// can move the focus on by itself and can put back on Escape the text it held on entry.

#include <QLineEdit>

#include <functional>

enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

class TCustomEditEx : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomEditEx(QWidget* parent = nullptr);

    // Events (unassigned by default). `key` of OnCursorKey is the key code: 37 left, 38 up,
    // 39 right, 40 down; what the handler writes there is not used. OnKeyPress sees every
    // typed character that the control lets through (Enter as 13) and may set it to 0 to
    // drop it.
    std::function<void(TCustomEditEx& sender, char& key)> OnCursorKey;
    std::function<void(TCustomEditEx& sender)> OnEnterKey;
    std::function<void(TCustomEditEx& sender, bool& canReset, bool& canExit)> OnEscapeKey;
    std::function<void(TCustomEditEx& sender)> OnTabKey;
    std::function<void(TCustomEditEx& sender, char& key)> OnKeyPress;
    std::function<void(TCustomEditEx& sender)> OnChange;
    std::function<void(TCustomEditEx& sender)> OnEnter;
    std::function<void(TCustomEditEx& sender)> OnExit;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool EnterKeyToExit() const { return enterKeyToExit_; }
    void SetEnterKeyToExit(bool value) { enterKeyToExit_ = value; }
    bool EscToExit() const { return escToExit_; }
    // True also sets EscToReset; false leaves it.
    void SetEscToExit(bool value);
    bool EscToReset() const { return escToReset_; }
    void SetEscToReset(bool value) { escToReset_ = value; }
    bool TabKeyToExit() const { return tabKeyToExit_; }
    void SetTabKeyToExit(bool value) { tabKeyToExit_ = value; }
    // Select the whole text when the focus arrives by keyboard (true by default).
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }

    // The text changed since the control last got the focus.
    bool Modified() const { return modified_; }
    // The control has the focus.
    virtual bool IsEditMode() const { return editMode_; }
    QString EntryText() const { return entryText_; }

    // The control that should get the focus next: the first leaf control after this one in
    // the window's tab order that can take the focus, wrapping once; this control itself when
    // none qualifies.
    QWidget* SearchNextControl() const;
    void ExitExEvent();

protected:
    virtual void CursorKey(char key);
    virtual void EnterKey();
    // True when the control keeps the key.
    virtual bool EscapeKey();
    virtual void TabKey();

    // A typed character on its way into the edit; false swallows it (no OnKeyPress, no edit).
    virtual bool CharEvent(int character);
    virtual void Change();
    virtual void DoEnter();
    virtual void DoExit();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    bool modified_ = false;
    bool editMode_ = false;

private:
    // The special-key query: true when the control claims the key.
    bool WantSpecialKey(int key);
    // Runs a typed character through CharEvent and OnKeyPress; false when it was dropped.
    bool PassCharacter(int character);

    TAlignment alignment_ = taLeftJustify;
    bool enterKeyToExit_ = false;
    bool escToExit_ = false;
    bool escToReset_ = false;
    bool tabKeyToExit_ = true;
    bool autoSelect_ = true;
    QString entryText_;
};

class TEditEx : public TCustomEditEx {
    Q_OBJECT
public:
    using TCustomEditEx::TCustomEditEx;
};
