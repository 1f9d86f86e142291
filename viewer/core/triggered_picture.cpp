// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "triggered_picture.h"

#include <QVHardDll.h>

#include "roll_record.h"

namespace qvscope {

void TriggeredPicture::Show(const std::shared_ptr<ShownFrame>& shown) {
    ShownFrame& frame = *shown;
    // A picture taken under other settings or drawn another way would show
    // old traces against the new scales.
    if (last_ && (last_->view != frame.view || !SameAcquisition(last_->settings, frame.settings))) last_.reset();
    const bool waiting = frame.settings.sweep != QV_SWEEP_AUTO && frame.triggered == false;
    if (!waiting) {
        last_ = shown;
        return;
    }
    frame.pictureHeld = true;
    if (last_) {
        frame.traces = last_->traces;
        frame.measurements = last_->measurements;
        frame.fft = last_->fft;
        frame.clipped = last_->clipped;
    } else {
        frame.traces.clear();
        frame.measurements = {};
        frame.fft.reset();
        frame.clipped = {};
    }
}

}  // namespace qvscope
