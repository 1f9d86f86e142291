// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "shown_frame.h"

#include "screen_mapping.h"

namespace qvscope {

qv::client::plot::TraceScale ShownTrace::PlotScale() const {
    if (math) return qv::client::plot::TraceScale{kSampleSteps / 2, math->perDivision * kDivisionsY / kSampleSteps};
    return qv::client::plot::TraceScale{scale.ZeroSample(), scale.VoltsPerStep()};
}

const ShownTrace* ShownFrame::Trace(int channel) const {
    for (const ShownTrace& trace : traces) {
        if (trace.channel == channel) return &trace;
    }
    return nullptr;
}

}  // namespace qvscope
