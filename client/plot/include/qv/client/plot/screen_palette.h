// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The colours of the screen: each channel keeps the instrument's colour, the
// math trace its own.
#pragma once

#include <QColor>

namespace qv::client::plot {

inline constexpr int kMathTraceColour = 3;

struct ScreenPalette {
    QColor background{0x10, 0x14, 0x1a};
    QColor grid{0x3a, 0x46, 0x56};
    QColor trigger{0xff, 0x8c, 0x1a};
    QColor text{0xd0, 0xd0, 0xd0};  // labels and cursors
    QColor channel1{0xf5, 0xd9, 0x0a};
    QColor channel2{0x2e, 0xc5, 0xf0};
    QColor math{0xe0, 0x40, 0xfb};

    // Channel 1 or 2; anything else is the math trace.
    const QColor& Trace(int channel) const { return channel == 1 ? channel1 : channel == 2 ? channel2 : math; }
};

}  // namespace qv::client::plot
