// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A spin box that holds one of a setting's codes and shows it as a physical
// value ("+1.50 div", "1.000 V", "-2.000 µs"). Typed values are read with
// their SI prefix and unit and go back to the nearest code; an arrow press
// steps as many codes as the reading's `stepUp` (the scope dock's position
// and level rows two, the horizontal position one), the way that makes the
// value larger or smaller. What a code
// means can change with the other settings (a level in volts follows its
// channel's volts/div), so the box is told how to read codes with each
// read-back.
#pragma once

#include <QAbstractSpinBox>

#include <functional>
#include <optional>

namespace qvscope {

class CodeSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    struct Reading {
        std::function<QString(int code)> text;
        // The nearest code to a typed value; none when it is not a number in the unit.
        std::function<std::optional<int>(const QString& typed)> codeOf;
        int stepUp = 1;  // the code step of one Up press
    };

    CodeSpinBox(int low, int high, QWidget* parent = nullptr);

    int code() const { return code_; }
    // Shows `code` under `reading`, sending nothing; the digits being typed stay.
    void Show(int code, Reading reading);
    // Typed digits not yet entered (the box sends on Enter or on losing focus).
    bool BeingTyped() const;
    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user asked for `code`, by an arrow press or typed value.
    void codeChosen(int code);

protected:
    StepEnabled stepEnabled() const override;

private:
    void Choose(int code);
    void TakeTyped();
    void ShowText();

    int low_;
    int high_;
    int code_;
    Reading reading_;
    QString shown_;
};

}  // namespace qvscope
