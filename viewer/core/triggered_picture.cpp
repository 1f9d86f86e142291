// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "triggered_picture.h"

#include <QVHardDll.h>

#include "roll_record.h"

namespace qvscope {

void TriggeredPicture::Show(const std::shared_ptr<ShownFrame>& shown) {
    ShownFrame& frame = *shown;
    // A picture taken under other scales or drawn another way would show old
    // traces against the new ones; a new trigger level or sweep keeps it, as
    // a bench scope waits with its last picture.
    if (last_ && (last_->view != frame.view || !SamePictureSettings(last_->settings, frame.settings))) last_.reset();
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
        frame.fft.clear();
        frame.clipped = {};
    }
}

}  // namespace qvscope
