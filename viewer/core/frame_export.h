// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The shown frame in the files `qvctl capture` writes (CSV, NPY): its
// channels' points, time in s and samples in V, with the measurements.
#pragma once

#include <string>

#include "qv/client/capture_data.h"
#include "shown_frame.h"

namespace qvscope {

enum class FrameFileFormat { kCsv, kNpy };

qv::client::Capture CaptureOf(const ShownFrame& frame);

// Throws RunError when the file cannot be written.
void SaveFrame(const ShownFrame& frame, const std::string& path, FrameFileFormat format);

}  // namespace qvscope
