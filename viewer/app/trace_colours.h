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
// R1..R4 (slot 0..3).
inline QColor ReferenceColour(int slot) { return WindowPalette().Reference(slot); }

}  // namespace qvscope
