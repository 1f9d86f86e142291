// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Frames and references as sigrok sessions (.sr) and back. Every analog
// channel of a session shares its time axis; the scale a sigrok session has
// no place for travels in extra keys of [device 1], which sigrok's readers
// pass over: for analog channel K "qv per division K", "qv unit K",
// "qv zero code K" and "qv volts per step K", and for all of them
// "qv sample interval" and "qv first time" (qv/client/sigrok_session.h).
#pragma once

#include <vector>

#include "qv/client/sigrok_session.h"
#include "reference_traces.h"
#include "shown_frame.h"

namespace qvscope {

// The frame's traces (CH1, CH2, M) and the references switched on (R1..R4)
// on the frame's time axis: a reference taken at another time base is
// sampled there by straight lines between its samples, NaN beyond its ends.
// Throws SigrokSessionError when the frame has no trace.
qv::client::SigrokSession SessionOfFrame(const ShownFrame& frame, const ReferenceTraces& references);

// One reference as a session of one channel: what the slot files hold.
qv::client::SigrokSession SessionOfReference(const ReferenceTrace& reference);

// Each analog channel of the session as a reference, named as the file
// names it. Without the extra keys a channel is fitted to the screen
// (reference_traces.h's FittedScale), its samples at the file's sample
// rate and centred on the trigger. A channel longer than a frame is kept
// within kMostReferencePoints (reference_traces.h's WithinPointLimit).
std::vector<ReferenceTrace> ReferencesOfSession(const qv::client::SigrokSession& session);

// The reference's values at first + i * interval, i < count.
std::vector<float> ValuesOnAxis(const ReferenceTrace& reference, double first, double interval, std::size_t count);

}  // namespace qvscope
