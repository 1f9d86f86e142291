// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "pass_fail_test.h"

#include <QVSoftDll.h>

namespace qvscope {

// Moves through three states: cleared, armed, and holding a mask. Arming drops the old mask and
// counts, the next record checked becomes the reference, and later records are compared with its
// mask and counted.
void PassFailTest::Arm(float hTolerance, float vTolerance) {
    Clear();
    armed_ = true;
    hTolerance_ = hTolerance;
    vTolerance_ = vTolerance;
}

void PassFailTest::Clear() {
    armed_ = false;
    mask_.clear();
    counts_ = {};
}

void PassFailTest::Check(const std::vector<std::int16_t>& record) {
    if (armed_) {
        armed_ = false;
        mask_.assign(2 * record.size(), 0);
        dsoSFCalPassFailData(record.data(), static_cast<std::uint32_t>(record.size()), mask_.data(), hTolerance_,
                             vTolerance_);
        return;
    }
    if (mask_.empty()) return;
    // Lengths are compared first, as the library is told only this record's size: a 1000-sample
    // reference leaves 2000 mask values.
    const bool inside = mask_.size() == 2 * record.size() &&
                        dsoSFPassFail(mask_.data(), record.data(), static_cast<std::uint32_t>(record.size())) == 1;
    ++(inside ? counts_.passed : counts_.failed);
}

}  // namespace qvscope
