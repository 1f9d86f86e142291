// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A picture of a capture's last frame like the instrument's screen: 10 x 8
// divisions, one colour per channel, the trigger marked, axes labelled in
// engineering units. Drawn headless (no display needed).
#pragma once

#include <string>

#include "client_names.h"
#include "qv/client/capture_data.h"

namespace qvctl {

// Writes a PNG to `path`; throws RunError when it cannot be written.
void RenderPlot(const Capture& capture, const std::string& path);

}  // namespace qvctl
