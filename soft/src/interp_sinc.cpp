// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "capture.h"
#include "interpolate.h"
#include "qv/common/sinc.h"

namespace qv::soft {

void interpolate_sinc(const std::uint16_t* src, std::uint16_t* dst, const CaptureControl& ctl, double x,
                      const double* table) {
    // Only the rows a gap can use are taken from the caller's table.
    common::SincTaps taps;
    taps.assign(table, common::sinc_rows_used(x));
    // A window whose first source index fell below 0 (factors at or just above 1) moves
    // right like any other first index below 10.
    common::sinc_interpolate<std::uint16_t>(src, ctl.recordLength, dst, kWindow, x, trigger_fraction(ctl), taps,
                                            true, common::WindowStartTest::Signed);
}

}  // namespace qv::soft
