// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Two time cursors and two voltage cursors and what they read: the
// differences and the frequency of the time difference.
#pragma once

#include <optional>

namespace qvscope {

struct Cursors {
    bool timeShown = false;
    bool voltsShown = false;
    double time1 = 0.0, time2 = 0.0;    // seconds from the trigger
    double volts1 = 0.0, volts2 = 0.0;  // on the channel the cursors follow
};

struct CursorReadout {
    double deltaTime = 0.0;
    std::optional<double> frequency;  // 1 / |dt|; none when dt is 0
    double deltaVolts = 0.0;
};

CursorReadout ReadCursors(const Cursors& cursors);

}  // namespace qvscope
