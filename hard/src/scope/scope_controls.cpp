// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/scope_controls.h"

#include <cstdlib>

#include "protocol/wire.h"
#include "qv/platform/debug_output.h"
#include "scope/setting_command.h"
#include "scope/setting_value_codec.h"
#include "transport/reason_line.h"

namespace qv::hard {
namespace {

namespace sv = setting_value;
namespace ws = wire::scope;

// Turns each scope control into one setting exchange and mirrors the decoded result in the
// device's cached settings. A setter encodes its argument and passes it, with a decoder and a
// target field, through ChannelExchange or CommonByte to Exchange, which calls ScopeSettingCommand
// and stores the decoding. Trigger level calls Exchange directly, and the horizontal position
// calls the command itself because its decoding yields two values. In set mode the decoder runs on
// the value just sent, so cache and return value show the argument after encoding and rounding.
// The two actions store no decoded value.
constexpr bool ValidChannel(std::uint16_t channel) { return channel <= 1; }

// Setting numbers repeat per channel at a fixed stride, so one base number serves both channels.
std::uint8_t ChannelSetting(std::uint16_t channel, std::uint8_t setting) {
    return static_cast<std::uint8_t>(channel * ws::kChannelStride + setting);
}

// The result a failed exchange leaves for the caches.
std::uint32_t ResultOrZero(const Outcome<std::uint32_t>& o) { return o.ok() ? o.value : 0; }

// One setting exchange whose decoded result goes into `field` either way.
template <typename Field, typename Decode>
Outcome<Field> Exchange(Device& device, std::int32_t value, std::uint8_t number, unsigned width,
                        std::uint16_t write, Field& field, Decode decode) {
    const Outcome<std::uint32_t> o = ScopeSettingCommand(device, value, number, width, write);
    // A failure decodes 0, which is not 0 in every field: coupling becomes 1 and the trigger level
    // 255.
    field = decode(ResultOrZero(o));
    return {o.status, field};
}

// Taking the field as an array of exactly two ties it to the channel check, which must pass before
// `fields` is indexed.
template <typename Field, typename Decode>
Outcome<std::int16_t> ChannelExchange(Device& device, std::int32_t value, std::uint16_t channel,
                                      std::uint8_t setting, std::uint16_t write, Field (&fields)[2], Decode decode) {
    if (!ValidChannel(channel)) {
        return Failed(RefuseArgument(device.index(), "channel %u refused: 0 is CH1, 1 is CH2", static_cast<unsigned>(channel)));
    }
    const Outcome<Field> o =
        Exchange(device, value, ChannelSetting(channel, setting), 1, write, fields[channel], decode);
    // Widens byte fields and passes the signed position through unchanged; the status travels
    // along, so a failed exchange still carries its decoded value.
    return {o.status, static_cast<std::int16_t>(o.value)};
}

// A common setting of width 2 whose field is a byte.
template <typename Decode>
Outcome<std::int16_t> CommonByte(Device& device, std::uint16_t write, std::uint8_t number, std::int32_t value,
                                 std::uint8_t ScopeSettings::*field, Decode decode) {
    // The member pointer lets one helper serve every common byte setting. Two bytes go out or come
    // back, while the decoder reduces them to the one byte cached.
    const Outcome<std::uint8_t> o = Exchange(device, value, number, 2, write, device.scope.*field, decode);
    return {o.status, o.value};
}

std::uint8_t LowByte(std::uint32_t r) { return static_cast<std::uint8_t>(r); }

// One of the two actions (set mode, value 0, width 1).
Status Action(Device& device, std::uint8_t number) {
    // Set mode returns right after the send, so an action reads no reply.
    return ScopeSettingCommand(device, 0, number, 1, 1).status;
}

}  // namespace

Outcome<std::int16_t> SetChannelOnOff(Device& device, std::int16_t on, std::uint16_t channel, std::uint16_t write) {
    // The cast means only the low byte of `on` counts: 256 switches the channel off, while the
    // bandwidth limit, which has no cast, takes 256 as on.
    return ChannelExchange(device, sv::EncodeFlag(static_cast<std::uint8_t>(on)), channel, ws::kChOnOff, write,
                           device.scope.chOnOff, sv::DecodeFlag);
}

Outcome<std::int16_t> SetChannelCouple(Device& device, std::int16_t couple, std::uint16_t channel,
                                       std::uint16_t write) {
    // Encoder and decoder apply the same swap of 0 and 1, so the caller gets its own code back;
    // anything else comes back as 2.
    return ChannelExchange(device, sv::EncodeCouple(couple), channel, ws::kChCouple, write, device.scope.chCouple,
                           sv::DecodeCouple);
}

Outcome<std::int16_t> SetChannelProbe(Device& device, std::int16_t probe, std::uint16_t channel,
                                      std::uint16_t write) {
    // The code is not interpreted, just cut to its low byte: -1 is sent, cached and returned as
    // 255.
    return ChannelExchange(device, static_cast<std::uint8_t>(probe), channel, ws::kChProbe, write,
                           device.scope.chProbe, LowByte);
}

Outcome<std::int16_t> SetChannelBandwidthLimit(Device& device, std::int16_t on, std::uint16_t channel,
                                               std::uint16_t write) {
    return ChannelExchange(device, sv::EncodeFlag(on), channel, ws::kChBWLimit, write, device.scope.chBWLimit,
                           sv::DecodeFlag);
}

Outcome<std::int16_t> SetChannelVolt(Device& device, std::int16_t volt, std::uint16_t channel, std::uint16_t write) {
    // Volts/div index, low byte only; index 5 stands for 500 mV.
    return ChannelExchange(device, static_cast<std::uint8_t>(volt), channel, ws::kChVolt, write, device.scope.chVolt,
                           LowByte);
}

Outcome<std::uint16_t> SetChannelPos(Device& device, std::int16_t pos, std::uint16_t channel, std::uint16_t write) {
    // A position can decode below zero (instrument value 210 gives -12), and the unsigned return
    // type then shows it as 65524.
    const Outcome<std::int16_t> o = ChannelExchange(device, sv::EncodeChannelPos(pos), channel, ws::kChPos, write,
                                                    device.scope.chPos, sv::DecodeChannelPos);
    return {o.status, static_cast<std::uint16_t>(o.value)};
}

Outcome<std::int16_t> SetTriggerLevel(Device& device, std::int16_t level, std::uint16_t write) {
    const Outcome<std::uint8_t> o = Exchange(device, sv::EncodeTriggerLevel(level), ws::kTriggerLevel, 1, write,
                                             device.scope.triggerVPos, sv::DecodeTriggerLevel);
    // Logs the decoded value, also after a failed exchange.
    platform::DebugPrintf("Set Tigger VPos  %d \n", o.value);
    return {o.status, o.value};
}

Outcome<std::int16_t> SetTriggerHPos(Device& device, std::int16_t hpos, std::uint16_t write) {
    // Beyond this the magnitude would spill into the sign bit.
    if (write != 0 && std::abs(static_cast<int>(hpos)) > kMaxTriggerHPos) {
        return Failed(RefuseArgument(device.index(), "trigger position %d refused: beyond -%d .. %d", static_cast<int>(hpos),
                                     kMaxTriggerHPos, kMaxTriggerHPos));
    }
    // Three bytes carry 16 bits of magnitude and the sign in bit 16; a width of 2 would lose the
    // sign. A query skips the range check above because its value is not sent.
    const Outcome<std::uint32_t> o = ScopeSettingCommand(device, sv::EncodeTriggerHPos(hpos), ws::kTriggerHPos, 3, write);
    const sv::TriggerHPos decoded = sv::DecodeTriggerHPos(ResultOrZero(o));
    // The cache holds a fraction of the frame while the caller gets hundredths, so both come from
    // one decoding.
    device.scope.triggerHPos = decoded.fraction;
    return {o.status, decoded.result};
}

Outcome<std::int16_t> SetTriggerSource(Device& device, std::int16_t source, std::uint16_t write) {
    // The source goes out unconverted, and the low byte of the result is cached.
    return CommonByte(device, write, ws::kTriggerSource, source, &ScopeSettings::triggerSource, LowByte);
}

Outcome<std::int16_t> SetTriggerSlope(Device& device, std::int16_t slope, std::uint16_t write) {
    // Codes other than 0 and 1 are sent as 2, which counts as rising, like 0.
    return CommonByte(device, write, ws::kTriggerSlope, sv::EncodeThreeWay(slope), &ScopeSettings::triggerSlope,
                      sv::DecodeThreeWay);
}

Outcome<std::int16_t> SetTriggerSweep(Device& device, std::int16_t sweep, std::uint16_t write) {
    return CommonByte(device, write, ws::kTriggerSweep, sv::EncodeFlag(sweep), &ScopeSettings::triggerSweep,
                      sv::DecodeFlag);
}

Outcome<std::int16_t> SetYtFormat(Device& device, std::int16_t format, std::uint16_t write) {
    return CommonByte(device, write, ws::kYtFormat, sv::EncodeThreeWay(format), &ScopeSettings::ytFormat,
                      sv::DecodeThreeWay);
}

Outcome<std::int16_t> SetTimeDiv(Device& device, std::int16_t tdiv, std::uint16_t write) {
    // The index cached here feeds the sample rate and interpolation formulas; 6 means 500 ns/div.
    return CommonByte(device, write, ws::kTimeDiv, tdiv, &ScopeSettings::timeDiv, LowByte);
}

Outcome<std::int16_t> SetRunStop(Device& device, std::int16_t run, std::uint16_t write) {
    return CommonByte(device, write, ws::kRunStop, sv::EncodeFlag(run), &ScopeSettings::runStop, sv::DecodeFlag);
}

Status StartAutoSet(Device& device) {
    const Status sent = Action(device, ws::kAutoSet);
    // Must come after the send: ScopeSettingCommand consumes this flag, so setting it earlier
    // would make the autoset command wait for itself and leave the next command without a wait.
    device.scope.autoSetPending = 1;
    return sent;
}

// Leaves autoSetPending alone, so the following command is sent without the settling wait.
Status StartZeroCalibration(Device& device) { return Action(device, ws::kZeroCali); }

}  // namespace qv::hard
