// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The window's colours: the screen painter's palette, the one qvctl's
// pictures use too.
#pragma once

#include <QColor>

#include "qv/client/plot/screen_palette.h"

namespace qvscope {

inline const qv::client::plot::ScreenPalette& WindowPalette() {
    static const qv::client::plot::ScreenPalette palette;
    return palette;
}

inline QColor TraceColour(int channel) { return WindowPalette().Trace(channel); }
inline QColor ScreenBackground() { return WindowPalette().background; }
inline QColor GridColour() { return WindowPalette().grid; }
inline QColor TriggerColour() { return WindowPalette().trigger; }
inline QColor CursorColour() { return WindowPalette().text; }
// R1..R4 (slot 0..3): apart from the channels', the math trace's and the trigger's.
inline QColor ReferenceColour(int slot) {
    static const QColor colours[] = {QColor(0xff, 0x70, 0x70), QColor(0x70, 0xf0, 0x70), QColor(0xf0, 0xf0, 0xf0),
                                     QColor(0x90, 0x90, 0xff)};
    return colours[slot & 3];
}

}  // namespace qvscope
