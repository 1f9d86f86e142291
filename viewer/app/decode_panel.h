// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The decode panel: the protocol and its lines' channels, each channel's
// logic threshold and hysteresis in volts, the protocol's options, and the
// table of the items the shown frame held, which can be saved as CSV.
#pragma once

#include <QWidget>

#include <vector>

#include "decode_table.h"
#include "frame_decode_worker.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace qvscope {

class DecodePanel : public QWidget {
    Q_OBJECT
public:
    explicit DecodePanel(QWidget* parent = nullptr);
    DecodeViewOptions Options() const;
    void SetOptions(const DecodeViewOptions& options);
    // The items of the frame decoded last, or why it could not be.
    void ShowItems(const std::vector<DecodeTableRow>& rows, const QString& problem);
    const std::vector<DecodeTableRow>& rows() const { return rows_; }

signals:
    void optionsChanged(const qvscope::DecodeViewOptions& options);
    void saveTableAsked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowProtocolRows();
    void FillTable();

    QCheckBox* on_;
    QComboBox* protocol_;
    QFormLayout* lines_;
    QComboBox* dataChannel_;
    QComboBox* clockChannel_;
    QDoubleSpinBox* threshold_[2];
    QDoubleSpinBox* hysteresis_;
    QFormLayout* uartForm_;
    QWidget* uart_;
    QSpinBox* baud_;
    QSpinBox* dataBits_;
    QComboBox* parity_;
    QComboBox* stopBits_;
    QWidget* spi_;
    QComboBox* cpol_;
    QComboBox* cpha_;
    QComboBox* bitOrder_;
    QSpinBox* wordBits_;
    QTableWidget* table_;
    QLabel* status_;
    QPushButton* save_;
    std::vector<DecodeTableRow> rows_;
    bool tableStale_ = true;
};

}  // namespace qvscope
