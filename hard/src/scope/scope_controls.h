// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope's controls: channel settings, trigger, time base, run/stop and
// the two actions (autoset, zero calibration).
//
// Each setter stores the decoding of its exchange's result in the device's
// cached settings, also when the exchange failed (the result is then 0), so
// the cache shows what a failed command leaves behind. Each gives the value
// its export returns, or why it failed. A channel above 1 is refused before
// any traffic.
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"

namespace qv::hard {

Outcome<std::int16_t> SetChannelOnOff(Device& device, std::int16_t on, std::uint16_t channel, std::uint16_t write);
Outcome<std::int16_t> SetChannelCouple(Device& device, std::int16_t couple, std::uint16_t channel,
                                       std::uint16_t write);
Outcome<std::int16_t> SetChannelProbe(Device& device, std::int16_t probe, std::uint16_t channel,
                                      std::uint16_t write);
Outcome<std::int16_t> SetChannelBandwidthLimit(Device& device, std::int16_t on, std::uint16_t channel,
                                               std::uint16_t write);
Outcome<std::int16_t> SetChannelVolt(Device& device, std::int16_t volt, std::uint16_t channel, std::uint16_t write);
Outcome<std::uint16_t> SetChannelPos(Device& device, std::int16_t pos, std::uint16_t channel, std::uint16_t write);

Outcome<std::int16_t> SetTriggerLevel(Device& device, std::int16_t level, std::uint16_t write);
// |hpos| above kMaxTriggerHPos is refused in set mode.
Outcome<std::int16_t> SetTriggerHPos(Device& device, std::int16_t hpos, std::uint16_t write);
Outcome<std::int16_t> SetTriggerSource(Device& device, std::int16_t source, std::uint16_t write);
Outcome<std::int16_t> SetTriggerSlope(Device& device, std::int16_t slope, std::uint16_t write);
Outcome<std::int16_t> SetTriggerSweep(Device& device, std::int16_t sweep, std::uint16_t write);
Outcome<std::int16_t> SetYtFormat(Device& device, std::int16_t format, std::uint16_t write);
Outcome<std::int16_t> SetTimeDiv(Device& device, std::int16_t tdiv, std::uint16_t write);
Outcome<std::int16_t> SetRunStop(Device& device, std::int16_t run, std::uint16_t write);

// The instrument is busy for a while after an autoset, whatever the send did:
// the next setting command waits for it (see setting_command.h).
Status StartAutoSet(Device& device);
Status StartZeroCalibration(Device& device);

}  // namespace qv::hard
