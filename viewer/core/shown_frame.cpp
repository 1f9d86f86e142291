// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "shown_frame.h"

namespace qvscope {

const ShownTrace* ShownFrame::Trace(int channel) const {
    for (const ShownTrace& trace : traces) {
        if (trace.channel == channel) return &trace;
    }
    return nullptr;
}

}  // namespace qvscope
