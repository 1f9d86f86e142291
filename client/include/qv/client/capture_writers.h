// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The three file formats a capture is written in (qvctl capture, qvscope's frame export).
//
// csv:  one row per sample: frame, time_s, ch<N>_V ... ; with measurements a
//       second table follows after an empty line: frame, channel, item,
//       value, unit. An undetermined value is an empty field.
// json: one object with the settings, the time axis and each frame's samples
//       and measurements; undetermined values are null.
// npy:  a float64 array of shape (frames, 1 + channels, samples): row 0 the
//       time in seconds, then the channels in volts.
#pragma once

#include <ostream>
#include <string_view>

#include "qv/client/capture_data.h"

namespace qv::client {

void WriteCaptureCsv(const Capture& capture, std::ostream& out);
void WriteCaptureJson(const Capture& capture, std::ostream& out);
void WriteCaptureNpy(const Capture& capture, std::ostream& out);

// The measurements of every frame as a text table for a terminal.
void WriteMeasurementTable(const Capture& capture, std::ostream& out);

}  // namespace qv::client
