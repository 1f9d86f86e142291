// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Fixed-point factors between the instrument's 0..200 level scale, the sample
// scale 0..255 and the horizontal position in 1/300 of a frame. The
// instrument keeps them in single precision; products are formed in double so
// the results are reproducible bit for bit. Both the setting commands and the
// settings read-back use them.
#pragma once

namespace qv::hard {

// 200/255: a sample-scale level in instrument steps.
inline constexpr double kInstrumentStepsPerSample = static_cast<double>(0.78431374f);
// 255/200: an instrument step in sample-scale units.
inline constexpr double kSamplesPerInstrumentStep = static_cast<double>(1.275f);
// 1/300: one step of the horizontal position value as a fraction of the frame.
inline constexpr double kFramePerHPosStep = static_cast<double>(0.0033333334f);

}  // namespace qv::hard
