// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The processing panel: the interpolation method of frames that come as
// sampled, software trigger, channel math and the pass/fail mask test (the
// FFT has its own bar on its view).
#pragma once

#include <QWidget>

#include "frame_processor.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace qvscope {

class ProcessingControls : public QWidget {
    Q_OBJECT
public:
    explicit ProcessingControls(QWidget* parent = nullptr);
    ProcessingOptions Options() const;
    void SetOptions(const ProcessingOptions& options);
    void ShowCounts(const std::optional<PassFailCounts>& counts);
    // What `earlier` (the panel this one replaces) held beyond its options:
    // the pass/fail mask's tolerances.
    void TakeOver(const ProcessingControls& earlier);

signals:
    void optionsChanged(const qvscope::ProcessingOptions& options);
    void passFailArmed(float hTolerance, float vTolerance);
    void passFailCleared();

private:
    QComboBox* method_;
    QCheckBox* softwareTrigger_;
    QComboBox* math_;
    QDoubleSpinBox* hTolerance_;
    QDoubleSpinBox* vTolerance_;
    QLabel* counts_;
};

}  // namespace qvscope
