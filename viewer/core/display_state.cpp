// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "display_state.h"

#include "qv/client/scope_scales.h"

namespace qvscope {

int CursorChannelOf(int channel) { return channel == 2 ? 2 : 1; }

DisplayState WithCursorsShown(DisplayState state, const qv::client::ScopeSettings* scope, bool time, bool volts, int channel) {
    Cursors& cursors = state.cursors;
    state.cursorChannel = CursorChannelOf(channel);
    if (time && !cursors.timeShown && scope != nullptr) {
        const double div = qv::client::SecondsPerDivision(scope->timeIndex);
        cursors.time1 = -div;
        cursors.time2 = div;
    }
    if (volts && !cursors.voltsShown && scope != nullptr) {
        const double div = scope->scale[state.cursorChannel - 1].VoltsPerDiv();
        cursors.volts1 = -div;
        cursors.volts2 = div;
    }
    cursors.timeShown = time;
    cursors.voltsShown = volts;
    return state;
}

}  // namespace qvscope
