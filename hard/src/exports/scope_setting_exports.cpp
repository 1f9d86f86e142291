// Exports that set or query one scope setting, and the two scope actions.
//
// Each setter stores the decoding of its exchange's result in the slot's
// cached settings, also when the exchange failed (the result is then 0), so
// the cache shows what a failed command leaves behind.
#include <cstdlib>

#include "QVHardDll.h"
#include "core/device_table.h"
#include "exports/export_shim.h"
#include "protocol/wire.h"
#include "qv/platform/debug_output.h"
#include "scope/setting_codec.h"
#include "scope/setting_command.h"

using namespace qv::hard;
namespace sc = qv::hard::setting_codec;
namespace ws = qv::hard::wire::scope;

namespace {

// The result of one exchange: r is 0 when it failed.
struct Outcome {
    bool ok;
    std::uint32_t r;
};

Outcome Exchange(std::uint16_t dev, std::int32_t value, std::uint8_t number, unsigned width, std::uint16_t write) {
    std::uint32_t r = 0;
    const bool ok = ScopeSettingCommand(dev, value, number, &r, width, write) != 0;
    return {ok, ok ? r : 0};
}

constexpr bool ValidChannel(std::uint16_t channel) { return channel <= 1; }

std::uint8_t ChannelSetting(std::uint16_t channel, std::uint8_t setting) {
    return static_cast<std::uint8_t>(channel * ws::kChannelStride + setting);
}

// A common setting of width 2 whose field is a byte.
template <typename Decode>
std::int16_t CommonByte(std::uint16_t dev, std::uint16_t write, std::uint8_t number, std::int32_t value,
                        std::uint8_t ScopeSettings::*field, Decode decode) {
    const Outcome o = Exchange(dev, value, number, 2, write);
    const std::uint8_t stored = decode(o.r);
    Slot(dev).scope.*field = stored;
    return o.ok ? stored : 0;
}

std::uint8_t LowByte(std::uint32_t r) { return static_cast<std::uint8_t>(r); }

// Sends one of the two actions (set mode, value 0, width 1).
std::int16_t Action(std::uint16_t dev, std::uint8_t number) {
    std::uint32_t r = 0;
    return ScopeSettingCommand(dev, 0, number, &r, 1, 1) != 0 ? 1 : 0;
}

}  // namespace

extern "C" {

QVHARD_API int16_t dsoQVSetCHOnOff(uint16_t dev, int16_t on, uint16_t channel, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        if (!ValidChannel(channel)) return 0;
        const Outcome o = Exchange(dev, sc::EncodeFlag(static_cast<std::uint8_t>(on)),
                                   ChannelSetting(channel, ws::kChOnOff), 1, write);
        const std::uint8_t stored = sc::DecodeFlag(o.r);
        Slot(dev).scope.chOnOff[channel] = stored;
        return o.ok ? stored : 0;
    });
}

QVHARD_API int16_t dsoQVSetCHCouple(uint16_t dev, int16_t couple, uint16_t channel, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        if (!ValidChannel(channel)) return 0;
        const Outcome o = Exchange(dev, sc::EncodeCouple(couple), ChannelSetting(channel, ws::kChCouple), 1, write);
        const std::uint8_t stored = sc::DecodeCouple(o.r);
        Slot(dev).scope.chCouple[channel] = stored;
        return o.ok ? stored : 0;
    });
}

QVHARD_API int16_t dsoQVSetCHProbe(uint16_t dev, int16_t probe, uint16_t channel, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        if (!ValidChannel(channel)) return 0;
        const Outcome o = Exchange(dev, static_cast<std::uint8_t>(probe), ChannelSetting(channel, ws::kChProbe), 1, write);
        const std::uint8_t stored = LowByte(o.r);
        Slot(dev).scope.chProbe[channel] = stored;
        return o.ok ? stored : 0;
    });
}

QVHARD_API int16_t dsoQVSetCHBWLimit(uint16_t dev, int16_t on, uint16_t channel, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        if (!ValidChannel(channel)) return 0;
        const Outcome o = Exchange(dev, sc::EncodeFlag(on), ChannelSetting(channel, ws::kChBWLimit), 1, write);
        const std::uint8_t stored = sc::DecodeFlag(o.r);
        Slot(dev).scope.chBWLimit[channel] = stored;
        return o.ok ? stored : 0;
    });
}

QVHARD_API int16_t dsoQVSetCHVolt(uint16_t dev, int16_t volt, uint16_t channel, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        if (!ValidChannel(channel)) return 0;
        const Outcome o = Exchange(dev, static_cast<std::uint8_t>(volt), ChannelSetting(channel, ws::kChVolt), 1, write);
        const std::uint8_t stored = LowByte(o.r);
        Slot(dev).scope.chVolt[channel] = stored;
        return o.ok ? stored : 0;
    });
}

QVHARD_API uint16_t dsoQVSetCHPos(uint16_t dev, int16_t pos, uint16_t channel, uint16_t write) {
    return DeviceExport<uint16_t>(dev, 0, [&]() -> uint16_t {
        if (!ValidChannel(channel)) return 0;
        const Outcome o = Exchange(dev, sc::EncodeChannelPos(pos), ChannelSetting(channel, ws::kChPos), 1, write);
        const std::int16_t stored = sc::DecodeChannelPos(o.r);
        Slot(dev).scope.chPos[channel] = stored;
        return o.ok ? static_cast<uint16_t>(stored) : 0;
    });
}

QVHARD_API int16_t dsoQVSetTriggerVPos(uint16_t dev, int16_t level, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        const Outcome o = Exchange(dev, sc::EncodeTriggerLevel(level), ws::kTriggerLevel, 1, write);
        const std::uint8_t stored = sc::DecodeTriggerLevel(o.r);
        Slot(dev).scope.triggerVPos = stored;
        qv::platform::DebugPrintf("Set Tigger VPos  %d \n", stored);
        return o.ok ? stored : 0;
    });
}

QVHARD_API int16_t dsoQVSetTriggerHPos(uint16_t dev, int16_t hpos, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        // Beyond this the magnitude would spill into the sign bit.
        if (write != 0 && std::abs(static_cast<int>(hpos)) > kMaxTriggerHPos) return 0;
        const Outcome o = Exchange(dev, sc::EncodeTriggerHPos(hpos), ws::kTriggerHPos, 3, write);
        const sc::TriggerHPos decoded = sc::DecodeTriggerHPos(o.r);
        Slot(dev).scope.triggerHPos = decoded.fraction;
        return o.ok ? decoded.result : 0;
    });
}

QVHARD_API int16_t dsoQVSetTriggerSource(uint16_t dev, int16_t source, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        return CommonByte(dev, write, ws::kTriggerSource, source, &ScopeSettings::triggerSource, LowByte);
    });
}

QVHARD_API int16_t dsoQVSetTriggerSlope(uint16_t dev, int16_t slope, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        return CommonByte(dev, write, ws::kTriggerSlope, sc::EncodeThreeWay(slope), &ScopeSettings::triggerSlope,
                          sc::DecodeThreeWay);
    });
}

QVHARD_API int16_t dsoQVSetTriggerSweep(uint16_t dev, int16_t sweep, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        return CommonByte(dev, write, ws::kTriggerSweep, sc::EncodeFlag(sweep), &ScopeSettings::triggerSweep,
                          sc::DecodeFlag);
    });
}

QVHARD_API int16_t dsoQVSetYTFormat(uint16_t dev, int16_t format, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        return CommonByte(dev, write, ws::kYtFormat, sc::EncodeThreeWay(format), &ScopeSettings::ytFormat,
                          sc::DecodeThreeWay);
    });
}

QVHARD_API int16_t dsoQVSetTimeDiv(uint16_t dev, int16_t tdiv, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        return CommonByte(dev, write, ws::kTimeDiv, tdiv, &ScopeSettings::timeDiv, LowByte);
    });
}

QVHARD_API int16_t dsoQVSetRunStop(uint16_t dev, int16_t run, uint16_t write) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        return CommonByte(dev, write, ws::kRunStop, sc::EncodeFlag(run), &ScopeSettings::runStop, sc::DecodeFlag);
    });
}

QVHARD_API int16_t dsoQVScopeAutoSet(uint16_t dev) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t {
        const std::int16_t sent = Action(dev, ws::kAutoSet);
        // The instrument is busy for a while now, whatever the send did.
        Slot(dev).scope.autoSetPending = 1;
        return sent;
    });
}

QVHARD_API int16_t dsoQVScopeZeroCali(uint16_t dev) {
    return DeviceExport<int16_t>(dev, 0, [&]() -> int16_t { return Action(dev, ws::kZeroCali); });
}

}  // extern "C"
