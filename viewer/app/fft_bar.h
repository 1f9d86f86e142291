// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT view's own controls, two compact rows above it: the sources, the
// window, the level unit, the frames averaged and the peaks marked; then the
// band's centre and span.
#pragma once

#include <QWidget>

#include <array>

#include "fft_options.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace qvscope {

class FrequencySpinBox;

class FftBar : public QWidget {
    Q_OBJECT
public:
    explicit FftBar(QWidget* parent = nullptr);
    FftOptions Options() const;
    // Shows `options` without a signal.
    void SetOptions(const FftOptions& options);

signals:
    void optionsChanged(const qvscope::FftOptions& options);

private:
    std::array<QCheckBox*, 3> sources_;
    QComboBox* window_;
    QComboBox* unit_;
    QSpinBox* averages_;
    QSpinBox* peaks_;
    FrequencySpinBox* centre_;
    FrequencySpinBox* span_;
    QPushButton* whole_;
};

}  // namespace qvscope
