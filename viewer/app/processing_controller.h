// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The processing dock's controller: the options go to the worker (and show
// or hide the FFT view), the pass/fail test is armed and cleared, and each
// frame's counts and spectrum are shown.
#pragma once

#include <QObject>

#include "frame_processor.h"

namespace qvscope {

class FftView;
class InstrumentSession;
class ProcessingControls;

class ProcessingController : public QObject {
    Q_OBJECT
public:
    ProcessingController(InstrumentSession* session, ProcessingControls* controls, FftView* fft,
                         QObject* parent = nullptr);

    // As if chosen in the dock.
    void SetOptions(const ProcessingOptions& options);
    ProcessingOptions Options() const;

private:
    void Apply(const ProcessingOptions& options);

    InstrumentSession* session_;
    ProcessingControls* controls_;
    FftView* fft_;
};

}  // namespace qvscope
