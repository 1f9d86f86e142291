// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The processing dock's controller: its options and the FFT's go to the
// worker together, the pass/fail test is armed and cleared, and each frame's
// counts are shown.
#pragma once

#include <QObject>

#include "frame_processor.h"

namespace qvscope {

class FftController;
class InstrumentSession;
class ProcessingControls;

class ProcessingController : public QObject {
    Q_OBJECT
public:
    ProcessingController(InstrumentSession* session, ProcessingControls* controls, FftController* fft,
                         QObject* parent = nullptr);

    // As if chosen in the dock.
    void SetOptions(const ProcessingOptions& options);
    ProcessingOptions Options() const;

private:
    void Apply(const ProcessingOptions& options);

    InstrumentSession* session_;
    ProcessingControls* controls_;
    FftController* fft_;
};

}  // namespace qvscope
