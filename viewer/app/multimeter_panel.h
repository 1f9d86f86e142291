// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The multimeter: the reading in large digits with its function and unit,
// the function choice, the trend of the readings with their least, greatest
// and mean value, and the buttons of the CSV log.
#pragma once

#include <QWidget>

#include <optional>

#include "qv/client/multimeter.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace qvscope {

class DmmTrend;
class DmmTrendChart;

class MultimeterPanel : public QWidget {
    Q_OBJECT
public:
    explicit MultimeterPanel(QWidget* parent = nullptr);
    void ShowReading(const std::optional<qv::client::DmmReading>& reading);
    // `trend` must outlive the panel.
    void ShowTrend(const DmmTrend& trend);
    // Not logging when `path` is empty; `note` a line under the buttons.
    void ShowLog(const QString& path, bool paused, const QString& note);

signals:
    void functionChosen(int function);
    void trendResetRequested();
    void logRequested();
    void logPauseRequested(bool paused);
    void logStopRequested();

private:
    QComboBox* function_;
    QLabel* reading_;
    QLabel* name_;
    DmmTrendChart* chart_;
    QLabel* statistics_;
    QPushButton* log_;
    QPushButton* pause_;
    QPushButton* stop_;
    QLabel* logState_;
};

}  // namespace qvscope
