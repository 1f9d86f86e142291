// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The colours of the screen: each channel keeps the instrument's colour, the
// math trace its own, and the references R1-R4 theirs.
#pragma once

#include <QColor>

#include <array>
#include <cstddef>

namespace qv::client::plot {

inline constexpr int kMathTraceColour = 3;
inline constexpr int kReferenceColours = 4;
// A PlotTrace's `channel` that draws it in the colour of reference `slot` (0..3).
constexpr int ReferenceTraceColour(int slot) { return kMathTraceColour + 1 + slot; }

struct ScreenPalette {
    QColor background{0x10, 0x14, 0x1a};
    QColor grid{0x3a, 0x46, 0x56};
    QColor trigger{0xff, 0x8c, 0x1a};
    QColor text{0xd0, 0xd0, 0xd0};  // labels and cursors
    QColor channel1{0xf5, 0xd9, 0x0a};
    QColor channel2{0x2e, 0xc5, 0xf0};
    QColor math{0xe0, 0x40, 0xfb};
    // Apart from the channels', the math trace's and the trigger's.
    std::array<QColor, kReferenceColours> references{QColor(0xff, 0x70, 0x70), QColor(0x70, 0xf0, 0x70),
                                                     QColor(0xf0, 0xf0, 0xf0), QColor(0x90, 0x90, 0xff)};

    // Reference `slot` (0..3); any other slot wraps round.
    const QColor& Reference(int slot) const { return references[static_cast<std::size_t>(slot & (kReferenceColours - 1))]; }
    // Channel 1 or 2, a ReferenceTraceColour; anything else is the math trace.
    const QColor& Trace(int channel) const {
        if (channel == 1) return channel1;
        if (channel == 2) return channel2;
        const int slot = channel - ReferenceTraceColour(0);
        return slot >= 0 && slot < kReferenceColours ? Reference(slot) : math;
    }
};

}  // namespace qv::client::plot
