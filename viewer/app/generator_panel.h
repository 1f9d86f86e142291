// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The signal generator: wave, frequency, amplitude, offset, duty, output
// on/off, an arbitrary wave loaded from CSV, and the instrument's read-back.
#pragma once

#include <optional>

#include <QWidget>

#include "qv/client/generator.h"
#include "qv/client/waveform_csv.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace qvscope {

// What the user left in the generator's fields, kept between runs.
struct GeneratorFields {
    int wave = 0;
    double frequency = 0.0;  // Hz
    double amplitude = 0.0;  // mVpp
    double offset = 0.0;     // mV
    double duty = 0.0;       // %
};

// The offset the read-back line shows, in mV. The instrument's query carries
// only the magnitude: the sign is the one of the offset this panel last sent
// (`sentVolts`) when the magnitudes agree; nullopt when no sign is known.
std::optional<int> SignedOffsetMilliVolts(int magnitude, std::optional<double> sentVolts);

class GeneratorPanel : public QWidget {
    Q_OBJECT
public:
    explicit GeneratorPanel(QWidget* parent = nullptr);
    qv::client::GeneratorRequest Request() const;
    void ShowState(const qv::client::GeneratorState& state);
    void ShowMessage(const QString& text);
    GeneratorFields Fields() const;
    void SetFields(const GeneratorFields& fields);
    // What `earlier` (the panel this one replaces) held: its fields, the
    // output switch, the offset last sent and its read-back, in this one's
    // language.
    void TakeOver(const GeneratorPanel& earlier);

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
    std::optional<double> offsetSentVolts_;
    std::optional<qv::client::GeneratorState> shownState_;
};

}  // namespace qvscope
