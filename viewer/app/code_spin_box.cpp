// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "code_spin_box.h"

#include <QLineEdit>
#include <QStyleOptionSpinBox>

#include <algorithm>

namespace qvscope {

// A spin box over an integer code, whose text and parsing come from a replaceable reading. Show()
// brings in a code without a signal, while steps and finished typing are clamped and go through
// Choose(), which emits codeChosen() only when the code changes. shown_ keeps the last text the
// box wrote, and a line edit that differs from it is how typing is recognised.
CodeSpinBox::CodeSpinBox(int low, int high, QWidget* parent)
    : QAbstractSpinBox(parent), low_(low), high_(high), code_(low) {
    reading_.text = [](int code) { return QString::number(code); };
    setKeyboardTracking(false);
    connect(this, &QAbstractSpinBox::editingFinished, this, &CodeSpinBox::TakeTyped);
    ShowText();
}

void CodeSpinBox::Show(int code, Reading reading) {
    reading_ = std::move(reading);
    code_ = std::clamp(code, low_, high_);
    // The new code and reading are already stored, so typing that ends later is parsed by the new
    // reading.
    if (BeingTyped()) return;
    const QString text = reading_.text(code_);
    // Read-backs arrive with every frame; a repaint for each would show.
    if (text != shown_ || lineEdit()->text() != shown_) ShowText();
}

bool CodeSpinBox::BeingTyped() const { return hasFocus() && lineEdit()->text() != shown_; }

// With stepUp at -1, one step up from code 10 gives 9.
void CodeSpinBox::stepBy(int steps) { Choose(std::clamp(code_ + steps * reading_.stepUp, low_, high_)); }

QSize CodeSpinBox::sizeHint() const {
    // The texts change with the other settings: room for the longest a value
    // in engineering units takes, whatever the box shows now.
    static const QString kWidest = QStringLiteral("-888.8 mV ");
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    int width = metrics.horizontalAdvance(kWidest);
    for (int code : {low_, high_, code_}) width = std::max(width, metrics.horizontalAdvance(reading_.text(code) + ' '));
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize text(width + 2, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

QAbstractSpinBox::StepEnabled CodeSpinBox::stepEnabled() const {
    const bool higherUp = reading_.stepUp > 0;
    StepEnabled enabled = StepNone;
    if (code_ != (higherUp ? high_ : low_)) enabled |= StepUpEnabled;
    if (code_ != (higherUp ? low_ : high_)) enabled |= StepDownEnabled;
    return enabled;
}

void CodeSpinBox::Choose(int code) {
    if (code == code_) {
        // The typed text may spell the same code differently, so the reading's own form is put
        // back.
        ShowText();
        return;
    }
    code_ = code;
    // Code and text are settled before the signal, so a slot calling Show() does not find the box
    // being typed in.
    ShowText();
    emit codeChosen(code);
}

void CodeSpinBox::TakeTyped() {
    // Editing also finishes on a mere loss of focus; untouched text is not parsed, so rounding in
    // it cannot move the code.
    if (lineEdit()->text() == shown_) return;
    const std::optional<int> typed = reading_.codeOf ? reading_.codeOf(lineEdit()->text()) : std::nullopt;
    if (typed) {
        Choose(std::clamp(*typed, low_, high_));
    } else {
        ShowText();
    }
}

void CodeSpinBox::ShowText() {
    shown_ = reading_.text(code_);
    lineEdit()->setText(shown_);
}

}  // namespace qvscope
