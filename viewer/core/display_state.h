// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the screen shows besides the frame: the cursors, the channel whose
// scale the volt cursors follow, the channel the keyboard's volts/div steps,
// a marker being dragged and the notices about its picture. The painters
// draw from it; the controllers change it.
#pragma once

#include <memory>
#include <optional>

#include "cursor_readout.h"
#include "qv/client/scope_settings.h"
#include "reference_traces.h"
#include "screen_mapping.h"
#include "screen_notices.h"
#include "shown_frame.h"
#include "view_window.h"

namespace qvscope {

// What the pointer can take hold of on the screen.
enum class Marker { kNone, kZero1, kZero2, kTriggerLevel, kTriggerPosition, kTime1, kTime2, kVolts1, kVolts2 };

// Whether a marker moves across the screen (time) rather than up and down.
bool MovesAcross(Marker marker);

// A marker held by the pointer, or let go and waiting for the read-back of
// what it asked for: drawn where the pointer put it, not where the frame's
// settings have it.
struct MarkerDrag {
    Marker marker = Marker::kNone;
    double at = 0.0;  // pixels from the screen's left (MovesAcross) or top

    bool Active() const { return marker != Marker::kNone; }
};

struct DisplayState {
    Cursors cursors;
    int cursorChannel = 1;    // 1 or 2
    int selectedChannel = 1;  // 1 or 2: what the keyboard's volts/div steps
    MarkerDrag drag;
    ScreenNotices notices;
    ViewWindow zoom;  // the part of the record shown, against time only (YT)
    // Drawn under the frame's traces; shared, as every change of the
    // display copies it.
    std::shared_ptr<const ReferenceTraces> references;
};

// 1 or 2: anything but 2 is channel 1.
int CursorChannelOf(int channel);

// The cursors switched as asked, following `channel`. A pair switched on is
// placed one division either side of the trigger (time) or of 0 V (volts)
// on the scales of the frame shown; without a frame it stays where it was.
DisplayState WithCursorsShown(DisplayState state, const qv::client::ScopeSettings* scope, bool time, bool volts, int channel);

// What a dragged marker stands for where it is held, in the instrument's
// steps: a 0 V marker's offset from the screen's middle, a trigger level in
// volts of its source, the trigger's place as the time from it to the
// screen's middle and its share of the frame, a cursor's time or volts.
struct MarkerReading {
    int channel = 0;             // 1 or 2 for a channel's marker or the volt cursors; 0 for time
    double value = 0.0;          // in `unit`
    const char* unit = "V";      // "V" or "s"
    std::optional<double> divisions;  // a 0 V marker's, from the middle, up positive
    std::optional<double> percent;    // the trigger's place across the frame
};
MarkerReading ReadMarker(const MarkerDrag& drag, const qv::client::ScopeSettings& scope, const ScreenMapping& screen,
                         int cursorChannel);

// The channel (1 or 2) whose trace or 0 V marker lies nearest the pointer's
// row at its column (both in pixels of the screen; beside the screen, where
// the markers are, only the markers count); `fallback` when no channel is on
// or for a tie.
int ChannelNearest(const ShownFrame& frame, const ScreenMapping& screen, double x, double y, int fallback);

}  // namespace qvscope
