// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The pass/fail mask test: a mask made by the processing library from a
// reference record and its tolerances, and the count of frames that stay
// inside it and that leave it.
#pragma once

#include <cstdint>
#include <vector>

namespace qvscope {

struct PassFailCounts {
    std::uint64_t passed = 0;
    std::uint64_t failed = 0;
};

class PassFailTest {
public:
    // hTolerance in hundredths of a division along time (the library's
    // unit), vTolerance in divisions; the reference is the next record.
    void Arm(float hTolerance, float vTolerance);
    void Clear();
    bool Active() const { return armed_ || !mask_.empty(); }

    // Takes the first record after Arm as the reference, counts every
    // later one (a record of another length fails).
    void Check(const std::vector<std::int16_t>& record);
    PassFailCounts Counts() const { return counts_; }

private:
    bool armed_ = false;
    float hTolerance_ = 0.0f;
    float vTolerance_ = 0.0f;
    std::vector<std::int16_t> mask_;
    PassFailCounts counts_;
};

}  // namespace qvscope
