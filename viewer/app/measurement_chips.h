// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The chosen measurements as chips in one row under the screen, as a bench
// scope shows them: each in its source's colour with its name and value,
// and under it the mean, standard deviation and count since the last reset
// (all six in its tooltip). Beyond the row's width the chips scroll sideways;
// the row never grows taller. Hidden while nothing is chosen.
#pragma once

#include <QWidget>

#include <vector>

#include "measurement_statistics.h"

class QFrame;
class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace qvscope {

class MeasurementChips : public QWidget {
    Q_OBJECT
public:
    explicit MeasurementChips(QWidget* parent = nullptr);

    void Show(const std::vector<MeasurementReading>& readings);
    // Whether the values are those of a picture no longer live.
    void ShowStale(bool stale);

signals:
    void resetClicked();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildChips(const std::vector<MeasurementReading>& readings);
    void FitHeight();

    QScrollArea* area_;
    QWidget* row_;
    QHBoxLayout* rowLayout_;
    QPushButton* reset_;
    std::vector<ChosenMeasurement> shown_;
    std::vector<QFrame*> chips_;  // in the order of shown_
};

// A value in the reading's unit and engineering prefix; duties in percent;
// "—" where there is none.
QString ChipValueText(const MeasurementReading& reading, double value);

}  // namespace qvscope
