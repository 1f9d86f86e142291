// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The multimeter: the reading in large digits with its function and unit,
// and the function choice.
#pragma once

#include <QWidget>

#include <optional>

#include "qv/client/multimeter.h"

class QComboBox;
class QLabel;

namespace qvscope {

class MultimeterPanel : public QWidget {
    Q_OBJECT
public:
    explicit MultimeterPanel(QWidget* parent = nullptr);
    void ShowReading(const std::optional<qv::client::DmmReading>& reading);

signals:
    void functionChosen(int function);

private:
    QComboBox* function_;
    QLabel* reading_;
    QLabel* name_;
};

}  // namespace qvscope
