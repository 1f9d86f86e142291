// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The hand-over between the acquisition worker and the display: one place
// that holds the newest finished frame. Putting a frame replaces one the
// display has not taken yet, so a slow display drops frames instead of
// queueing them.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "shown_frame.h"

namespace qvscope {

class NewestFrameSlot {
public:
    // True when the slot was empty (the display needs telling).
    bool Put(std::shared_ptr<const ShownFrame> frame);
    // The newest frame, or null when none came since the last Take.
    std::shared_ptr<const ShownFrame> Take();
    std::uint64_t dropped() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const ShownFrame> frame_;
    std::uint64_t dropped_ = 0;
};

}  // namespace qvscope
