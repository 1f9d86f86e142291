// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The three interpolation methods. Buffer sizes are those of the public header.
#pragma once

#include <cstdint>

#include "QVSoftDll.h"

namespace qv::soft {

// Step method: writes at most kWindow points. Returns the count written.
std::uint32_t interpolate_step(const std::uint16_t* src, std::uint16_t* dst, double x, const CaptureControl& ctl);

// Linear method: writes inside [0, linear_output_length(ctl)).
void interpolate_linear(const std::uint16_t* src, std::uint16_t* dst, double x, const CaptureControl& ctl);
std::uint64_t linear_output_length(const CaptureControl& ctl);

// Sin(x)/x method with a caller's row-major table built for x: writes inside [0, kWindow).
void interpolate_sinc(const std::uint16_t* src, std::uint16_t* dst, const CaptureControl& ctl, double x,
                      const double* table);

}  // namespace qv::soft
