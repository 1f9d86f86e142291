// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The Envelope acquisition mode's band: between the lowest and the highest
// each point took over the frames gathered, in the trace's colour dimmed,
// under the newest trace.
#pragma once

#include <QPainter>

#include "scope_painter.h"

namespace qvscope {

// Nothing for a trace with no envelope.
void PaintEnvelope(QPainter& painter, const ScreenLayout& layout, const ShownTrace& trace);

}  // namespace qvscope
