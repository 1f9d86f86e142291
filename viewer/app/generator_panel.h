// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The signal generator: wave, frequency, amplitude, offset, duty, output
// on/off, an arbitrary wave loaded from CSV, and the instrument's read-back.
#pragma once

#include <QWidget>

#include "qv/client/generator.h"
#include "qv/client/waveform_csv.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSettings;

namespace qvscope {

class GeneratorPanel : public QWidget {
    Q_OBJECT
public:
    explicit GeneratorPanel(QWidget* parent = nullptr);
    qv::client::GeneratorRequest Request() const;
    void ShowState(const qv::client::GeneratorState& state);
    void ShowMessage(const QString& text);
    // The fields as the user left them, kept between runs.
    void SaveFields(QSettings& settings) const;
    void RestoreFields(const QSettings& settings);

signals:
    void applyRequested(const qv::client::GeneratorRequest& request);
    void arbitraryLoaded(const qv::client::ArbitraryWave& wave);
    void readBackRequested();

private:
    void LoadArbitrary();

    QComboBox* wave_;
    QDoubleSpinBox* frequency_;
    QDoubleSpinBox* amplitude_;
    QDoubleSpinBox* offset_;
    QDoubleSpinBox* duty_;
    QCheckBox* output_;
    QLabel* readBack_;
};

}  // namespace qvscope
