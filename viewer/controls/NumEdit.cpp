/*
 * Keeps a double value and its truncated 32-bit integer in step, and re-renders the text through
 * SetTextEx after every setter. Typed characters pass a number-only filter in CharEvent before the
 * base edit sees them. Change, DoExit and focus loss read the typed text back through UpdateNum,
 * which repairs out-of-range numbers. The up-down mode is a three-state flag: 0 is off, 1 accepts
 * the next written text and -1 ignores it. UpDownSetText resets the flag to 0, and so does focus
 * loss when it is 1.
 */
#include "viewer/controls/NumEdit.h"

#include "platform/system/Numbers.h"
#include "platform/ui/QtStrings.h"

#include <QFocusEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// More decimals than a double can show; keeps a wild value from asking for a huge text.
constexpr long kMaxDecimals = 1000;

// A value that is not a finite number counts as no number at all.
double FiniteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// Callers pass finite values, and the result truncates toward zero with saturation: 3e9 gives
// 2147483647, and -2.7 gives -2.
std::int32_t SaturatedTruncation(double value)
{
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    if (value >= highest)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

TCustomNumEdit::TCustomNumEdit(QWidget* parent) : TCustomEditEx(parent)
{
    // Qt delivers composed input-method text outside key presses, so it would never pass through
    // CharEvent.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // With numDecimals_ at 0 and no focus, the control starts out showing prefix, "0" and suffix.
    SetTextEx();
}

void TCustomNumEdit::SetReal(double value)
{
    value = FiniteOrZero(value);
    integer_ = SaturatedTruncation(value);
    real_ = value;
    SetTextEx();
}

void TCustomNumEdit::SetNumDecimals(long value)
{
    // The value is clamped before the cast, so the int cannot overflow: -3 stores 0 and 5000
    // stores 1000.
    numDecimals_ = static_cast<int>(value > 0 ? std::min(value, kMaxDecimals) : 0);
    SetTextEx();
}

void TCustomNumEdit::SetPrefix(const std::string& value)
{
    prefix_ = value;
    SetTextEx();
}

void TCustomNumEdit::SetSuffix(const std::string& value)
{
    suffix_ = value;
    SetTextEx();
}

void TCustomNumEdit::SetClearStart(bool value)
{
    clearStart_ = value;
    // Turning ClearStart on also clears the text at once.
    cleared_ = value;
    SetTextEx();
}

void TCustomNumEdit::Clear()
{
    cleared_ = true;
    SetTextEx();
}

void TCustomNumEdit::Loaded()
{
    if (max_ == 0 && min_ == 0) {
        max_ = 1000000;
        min_ = -1000000;
    }
}

std::string TCustomNumEdit::NumberText() const
{
    // The number is formatted printf-style with numDecimals_ places, so 3.14159 with 2 decimals
    // shows "3.14".
    return platform::FormatC("%.*f", numDecimals_, real_);
}

void TCustomNumEdit::SetShownText(const QString& text)
{
    // When the text is already the same, setText is skipped, so the caret and selection stay where
    // they are.
    if (this->text() != text)
        setText(text);
}

void TCustomNumEdit::SetTextEx()
{
    const QString number = QString::fromStdString(NumberText());
    if (IsEditMode())
        SetShownText(number);
    else if (cleared_)
        SetShownText(QString());
    else
        SetShownText(platform::Cp932ToQString(prefix_) + number + platform::Cp932ToQString(suffix_));
}

void TCustomNumEdit::UpdateNum()
{
    if (!IsEditMode()) {
        SetTextEx();
        return;
    }
    // A non-finite parse counts as 0, just as it does in SetReal.
    double num = FiniteOrZero(platform::ReadLeadingDouble(platform::QStringToCp932(text()).c_str()));
    if (num < min_ || num > max_) {
        // The violated bound is taken before the handler runs, so nrSetBound uses it even if the
        // handler changed num. With min 0 and max 100, a typed 150 becomes 100 under the preset
        // answer.
        const double bound = num < min_ ? min_ : max_;
        const enNumEdit_OutOfRange answer = OutOfRange(num);
        // Any other answer, such as nrKeepPrevious, leaves real_ untouched, and the typed text
        // stays until SetTextEx runs.
        if (answer == nrSetBound)
            real_ = bound;
        else if (answer == nrTakeNumber)
            real_ = FiniteOrZero(num);
    } else {
        real_ = num;
    }
    // integer_ is recomputed on every path, including the kept-previous one.
    integer_ = SaturatedTruncation(real_);
}

enNumEdit_OutOfRange TCustomNumEdit::OutOfRange(double& num)
{
    enNumEdit_OutOfRange answer = nrSetBound;
    if (OnOutOfRange)
        OnOutOfRange(*this, num, answer);
    return answer;
}

void TCustomNumEdit::UpDownEntry(bool accept)
{
    upDownMode_ = accept ? 1 : -1;
}

QString TCustomNumEdit::UpDownText() const
{
    return upDownMode_ != 0 ? QString::number(integer_) : text();
}

void TCustomNumEdit::UpDownSetText(const QString& text)
{
    // The flag is copied and reset first, so every call disarms it. Mode -1 drops the text, and
    // mode 1 sets the value without a range test.
    const int mode = upDownMode_;
    upDownMode_ = 0;
    if (mode == 1)
        SetInteger(static_cast<long>(platform::ReadLeadingInteger(text.toStdString().c_str())));
    else if (mode == 0)
        setText(text);
}

bool TCustomNumEdit::PressMinusKey() const
{
    // A minus is allowed only at position 0 with negatives enabled. It must also either replace a
    // selection that starts there, or the text must have no minus yet. With "-5" and the caret at
    // 0 and nothing selected, the minus is refused.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    return start == 0 && enableNegative_ &&
           (hasSelectedText() || !text().startsWith(QLatin1Char('-')));
}

bool TCustomNumEdit::PressPeriodKey() const
{
    if (numDecimals_ <= 0)
        return false;
    const qsizetype point = text().indexOf(QLatin1Char('.'));
    if (point < 0)
        return true;
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    // An existing point permits another only when the selection being replaced covers it. In
    // "12.5" with "2.5" selected (start 1, size 3), the point at 2 lies in [1,4), so the key
    // passes.
    return point >= start && point < start + selectedText().size();
}

bool TCustomNumEdit::CharEvent(int character)
{
    bool passes = false;
    // Backspace, Enter and delete always pass. Any other character, such as a letter or a space,
    // is swallowed.
    if (character == 8 || character == 13 || character == 127) {
        passes = true;
    } else if (character == '-') {
        passes = PressMinusKey();
    } else if (character == '.') {
        passes = PressPeriodKey();
    } else if (character >= '0' && character <= '9') {
        // No digit in front of the minus sign.
        const bool caretBeforeMinus = !hasSelectedText() && cursorPosition() == 0 &&
                                      text().startsWith(QLatin1Char('-'));
        passes = !caretBeforeMinus;
    }
    return passes && TCustomEditEx::CharEvent(character);
}

void TCustomNumEdit::Change()
{
    // The value is updated before the base step, so OnChange handlers already see the new Real.
    UpdateNum();
    TCustomEditEx::Change();
}

void TCustomNumEdit::DoEnter()
{
    TCustomEditEx::DoEnter();
    SetTextEx();
}

void TCustomNumEdit::DoExit()
{
    // The text is read back before the base exit step. A modification then ends the cleared state,
    // so the number shows again with prefix and suffix.
    UpdateNum();
    TCustomEditEx::DoExit();
    if (modified_)
        cleared_ = false;
    SetTextEx();
}

void TCustomNumEdit::focusOutEvent(QFocusEvent* event)
{
    // Focus left while the mode was armed to accept, so the typed text is taken as the value
    // instead of waiting for UpDownSetText.
    if (upDownMode_ == 1) {
        upDownMode_ = 0;
        UpdateNum();
        SetTextEx();
    }
    TCustomEditEx::focusOutEvent(event);
}
