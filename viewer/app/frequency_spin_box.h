// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A frequency typed and shown as people write it for instruments: "250 k",
// "1.5 MHz", "800 Hz".
#pragma once

#include <QDoubleSpinBox>

namespace qvscope {

class FrequencySpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit FrequencySpinBox(QWidget* parent = nullptr);
    // Up and down double and halve rather than add a fixed step.
    void stepBy(int steps) override;

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;
};

}  // namespace qvscope
