// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "cursor_readout.h"

#include <cmath>

namespace qvscope {

CursorReadout ReadCursors(const Cursors& cursors) {
    CursorReadout readout;
    readout.deltaTime = cursors.time2 - cursors.time1;
    // Cursors at 0.001 s and 0.003 s read 500 Hz, in either order.
    if (readout.deltaTime != 0.0 && std::isfinite(readout.deltaTime)) {
        readout.frequency = 1.0 / std::fabs(readout.deltaTime);
    }
    readout.deltaVolts = cursors.volts2 - cursors.volts1;
    return readout;
}

}  // namespace qvscope
