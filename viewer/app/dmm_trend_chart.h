// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The multimeter's readings over time: a line through the readings held,
// the time axis in seconds (minutes once the trend spans more than two),
// the value axis in the function's unit, and the least, greatest and mean
// value since the reset as dashed lines. Over-range readings are marks at
// the top edge.
#pragma once

#include <QWidget>

namespace qvscope {

class DmmTrend;

class DmmTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit DmmTrendChart(QWidget* parent = nullptr);
    // The trend drawn, which must outlive the chart or be replaced; nullptr: none.
    void ShowTrend(const DmmTrend* trend);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const DmmTrend* trend_ = nullptr;
};

}  // namespace qvscope
