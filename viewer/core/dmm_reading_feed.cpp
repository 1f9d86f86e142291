// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "dmm_reading_feed.h"

namespace qvscope {

DmmReadingFeed::Kind DmmReadingFeed::Take(const std::optional<qv::client::DmmReading>& carried) {
    if (!carried) {
        if (inGap_) return Kind::kNothingNew;
        inGap_ = true;
        return Kind::kGap;
    }
    // The time is compared exactly. When the old reading returns after a gap, inGap_ stays true,
    // so losing it again reports no second gap.
    if (lastSeconds_ && *lastSeconds_ == carried->secondsSinceStart) return Kind::kNothingNew;
    lastSeconds_ = carried->secondsSinceStart;
    inGap_ = false;
    return Kind::kReading;
}

}  // namespace qvscope
