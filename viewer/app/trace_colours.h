// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The colours of the screen: each channel keeps the instrument's colour.
#pragma once

#include <QColor>

namespace qvscope {

inline QColor TraceColour(int channel) {
    switch (channel) {
        case 1: return QColor(0xf5, 0xd9, 0x0a);
        case 2: return QColor(0x2e, 0xc5, 0xf0);
        default: return QColor(0xe0, 0x40, 0xfb);
    }
}

inline QColor ScreenBackground() { return QColor(0x10, 0x14, 0x1a); }
inline QColor GridColour() { return QColor(0x3a, 0x46, 0x56); }
inline QColor TriggerColour() { return QColor(0xff, 0x8c, 0x1a); }
inline QColor CursorColour() { return QColor(0xd0, 0xd0, 0xd0); }

}  // namespace qvscope
