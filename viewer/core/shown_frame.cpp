// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "shown_frame.h"

#include <QVHardDll.h>

#include "roll_record.h"
#include "screen_mapping.h"

namespace qvscope {

// The header counts every format code but YT and XY as roll.
ViewChoice ViewOf(const qv::client::ScopeSettings& scope) {
    if (scope.ytFormat == QV_FORMAT_YT) return {};
    if (scope.ytFormat == QV_FORMAT_XY) {
        if (scope.on[0] && scope.on[1]) return {ScreenView::kXy, FormatNotice::kNone};
        return {ScreenView::kYt, FormatNotice::kXyNeedsBothChannels};
    }
    if (RollsAt(scope)) return {ScreenView::kRoll, FormatNotice::kNone};
    return {ScreenView::kYt, FormatNotice::kRollAtSlowTimeBases};
}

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
