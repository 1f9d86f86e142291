// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument's thirteen automatic measurements computed by the viewer
// from a trace's own values: for the math trace (in its own unit) and the
// reference traces, which the instrument never sees. Each item follows the
// definition the instrument's table uses, on values in place of sample codes,
// so a channel's trace measured here agrees with the instrument's row within
// a sample step.
#pragma once

#include <span>

#include "qv/client/measurement_items.h"
#include "shown_frame.h"

namespace qvscope {

// The fewest values the items are measured on: five highest and five lowest
// fill the extreme slots every level is taken from.
inline constexpr std::size_t kFewestMeasuredValues = 10;

// `values` a sample each `interval` seconds; `step` the value of one sample
// code of their scale (the crossing's hysteresis is six of them). Items that cannot be determined, and every item of fewer than
// kFewestMeasuredValues values, are NaN.
qv::client::MeasurementRow MeasureValues(std::span<const float> values, double interval, double step);

// A trace by its values, time axis and screen scale.
qv::client::MeasurementRow MeasureTrace(const ShownTrace& trace);

}  // namespace qvscope
