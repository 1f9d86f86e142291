// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "display_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display_units.h"
#include "qv/client/scope_scales.h"

namespace qvscope {
namespace {

// A channel's trace at column `x`: the nearest sample's row, if the record reaches there.
std::optional<double> TraceRowAt(const ShownTrace& trace, const ScreenMapping& screen, double x) {
    // The negated test refuses a NaN interval as well as zero or a negative one, before the
    // division below.
    if (trace.volts.empty() || !(trace.interval > 0.0)) return std::nullopt;
    const double index = std::round((screen.TimeOfX(x) - trace.firstTime) / trace.interval);
    // The range is checked while the index is still a double, since converting a negative or too
    // large one to size_t is undefined. With a first time of -1 ms and an interval of 1 us, time 0
    // is index 1000; a column before the first sample or after the last gives no row.
    if (index < 0 || index >= static_cast<double>(trace.volts.size())) return std::nullopt;
    const double code = trace.PlotScale().CodeOfVolts(trace.volts[static_cast<std::size_t>(index)]);
    return screen.YOfCode(code);
}

}  // namespace

bool MovesAcross(Marker marker) {
    return marker == Marker::kTriggerPosition || marker == Marker::kTime1 || marker == Marker::kTime2;
}

int CursorChannelOf(int channel) { return channel == 2 ? 2 : 1; }

DisplayState WithCursorsShown(DisplayState state, const qv::client::ScopeSettings* scope, bool time, bool volts, int channel) {
    Cursors& cursors = state.cursors;
    state.cursorChannel = CursorChannelOf(channel);
    // Cursors are placed only on the step from hidden to shown, so calling this again with them on
    // leaves them where they were dragged. The flags are therefore stored last: these tests need
    // their old values.
    if (time && !cursors.timeShown && scope != nullptr) {
        const double div = qv::client::SecondsPerDivision(scope->timeIndex);
        cursors.time1 = -div;
        cursors.time2 = div;
    }
    if (volts && !cursors.voltsShown && scope != nullptr) {
        // Uses the channel stored above, not the raw argument, so the index is 0 or 1. Following
        // another channel while the volt cursors are already shown does not move them.
        const double div = scope->scale[state.cursorChannel - 1].VoltsPerDiv();
        cursors.volts1 = -div;
        cursors.volts2 = div;
    }
    cursors.timeShown = time;
    cursors.voltsShown = volts;
    return state;
}

MarkerReading ReadMarker(const MarkerDrag& drag, const qv::client::ScopeSettings& scope, const ScreenMapping& screen,
                         int cursorChannel) {
    MarkerReading reading;
    switch (drag.marker) {
        case Marker::kZero1:
        case Marker::kZero2: {
            reading.channel = drag.marker == Marker::kZero1 ? 1 : 2;
            // The position the drag sends, read as the scope dock's box reads it.
            ChannelScale scale = scope.scale[reading.channel - 1];
            // Only the copy gets the held position. The offset in volts then follows the drag,
            // while volts/div and the probe factor stay those of the settings given.
            scale.position = PositionForY(screen, drag.at);
            reading.divisions = PositionDivisions(scale.position);
            reading.value = PositionOffsetVolts(scale);
            break;
        }
        case Marker::kTriggerLevel:
            reading.channel = scope.triggerChannel == 2 ? 2 : 1;
            reading.value = qv::client::TriggerLevelToVolts(TriggerLevelForY(screen, drag.at),
                                                            scope.scale[reading.channel - 1]);
            break;
        case Marker::kTriggerPosition: {
            // Share and time both come from this one step, so they agree with each other: at 50
            // the trigger is in the middle and the time is 0.
            const int hundredths = HorizontalPositionForX(screen, drag.at);
            reading.unit = "s";
            reading.percent = hundredths;
            reading.value = HorizontalPositionSeconds(hundredths, scope.timeIndex);
            break;
        }
        case Marker::kTime1:
        case Marker::kTime2:
            reading.unit = "s";
            reading.value = screen.TimeOfX(drag.at);
            break;
        case Marker::kVolts1:
        case Marker::kVolts2:
            reading.channel = CursorChannelOf(cursorChannel);
            reading.value = screen.VoltsOfY(drag.at, scope.scale[reading.channel - 1]);
            break;
        // Leaves the defaults: channel 0 and 0 V.
        case Marker::kNone: break;
    }
    return reading;
}

int ChannelNearest(const ShownFrame& frame, const ScreenMapping& screen, double x, double y, int fallback) {
    int nearest = fallback;
    double best = std::numeric_limits<double>::infinity();
    // Beside the screen, over the markers, only the markers count.
    const bool onScreen = x >= 0 && x <= screen.width;
    // The fallback first: a tie (two 0 V markers on one row) keeps it.
    for (const int c : {fallback == 2 ? 1 : 0, fallback == 2 ? 0 : 1}) {
        // A channel that is off has neither its marker nor its trace considered. With both off,
        // the loop changes nothing and the fallback comes back.
        if (!frame.settings.on[c]) continue;
        const auto consider = [&](double row) {
            // Strictly less, so the first of two equal distances stays. With fallback 2, the
            // pointer on row 110 and both markers on row 100, channel 2 is considered first at 10
            // and channel 1's 10 does not replace it.
            if (std::fabs(row - y) < best) {
                best = std::fabs(row - y);
                nearest = c + 1;
            }
        };
        consider(screen.YOfCode(frame.settings.scale[c].ZeroSample()));
        const ShownTrace* trace = frame.Trace(c + 1);
        // A channel that is on may have no trace in the frame; its marker has been considered by
        // then and still counts.
        if (trace == nullptr || !onScreen) continue;
        if (const std::optional<double> row = TraceRowAt(*trace, screen, x)) consider(*row);
    }
    return nearest;
}

}  // namespace qvscope
