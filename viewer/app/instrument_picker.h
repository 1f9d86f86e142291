// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Choosing the instrument: the USB instruments found (slot, serial,
// versions) and one added as HOST:PORT over TCP.
#pragma once

#include <QDialog>

#include <optional>

#include "acquisition_worker.h"

class QLineEdit;
class QListWidget;

namespace qvscope {

class InstrumentPicker : public QDialog {
    Q_OBJECT
public:
    explicit InstrumentPicker(QWidget* parent = nullptr);
    std::optional<InstrumentTarget> Chosen() const { return chosen_; }

private:
    void Search();
    void Accept();

    QListWidget* list_;
    QLineEdit* tcp_;
    std::optional<InstrumentTarget> chosen_;
};

// "HOST:PORT" as an instrument target; the error text when it is not one.
std::optional<InstrumentTarget> TcpTargetOf(const QString& text, QString& error);

}  // namespace qvscope
