// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "newest_frame_slot.h"

namespace qvscope {

bool NewestFrameSlot::Put(std::shared_ptr<const ShownFrame> frame) {
    std::shared_ptr<const ShownFrame> replaced;  // freed outside the lock
    std::lock_guard lock(mutex_);
    const bool wasEmpty = !frame_;
    if (!wasEmpty) ++dropped_;
    replaced = std::move(frame_);
    frame_ = std::move(frame);
    return wasEmpty;
}

std::shared_ptr<const ShownFrame> NewestFrameSlot::Take() {
    std::lock_guard lock(mutex_);
    // Moving out leaves the slot null, so the next Put reports it empty.
    return std::move(frame_);
}

std::uint64_t NewestFrameSlot::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace qvscope
