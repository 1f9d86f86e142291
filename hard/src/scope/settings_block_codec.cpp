// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/settings_block_codec.h"

#include <cmath>
#include <cstring>

namespace qv::hard::scope_settings {

namespace {

// Translates the instrument's raw settings block into the cached ScopeSettings fields and builds
// the requests that read the block or write its start. Unpack reads the raw bytes held in the same
// structure, so they must be in place before it runs, and it overwrites the decoded fields from
// them. Flags and codes are normalised to their small ranges, positions and levels are rescaled,
// and the remaining bytes are copied as they are.
std::uint8_t Flag(std::uint8_t b) { return b != 0 ? 1 : 0; }

std::uint8_t ZeroOneOrTwo(std::uint8_t b) { return b <= 1 ? b : 2; }

}  // namespace

// Same swap as DecodeCouple applies to a single setting, so both paths fill chCouple with the same
// codes.
std::uint8_t UnpackCoupling(std::uint8_t raw) {
    if (raw == 0) return 1;
    if (raw == 1) return 0;
    return 2;
}

std::int16_t UnpackChannelPos(std::uint8_t raw) {
    // The subtraction is done in int, so bytes above 200 go negative instead of wrapping: 210
    // gives -12.75, truncated to -12.
    const double v = static_cast<double>(200 - raw) * kSamplesPerInstrumentStep;
    return static_cast<std::int16_t>(std::trunc(v));
}

std::uint8_t UnpackTriggerLevel(std::uint8_t raw) {
    const double v = 255.0 - static_cast<double>(raw) * kSamplesPerInstrumentStep;
    // Bytes above 200 give a negative level; it wraps like the 8-bit field.
    return static_cast<std::uint8_t>(static_cast<int>(std::trunc(v)));
}

float UnpackTriggerHPos(std::uint16_t raw) {
    // Takes all 16 bits as magnitude, with no sign as in DecodeTriggerHPos; 150 steps are about
    // 0.5.
    return static_cast<float>(static_cast<double>(raw) * kFramePerHPosStep);
}

void Unpack(ScopeSettings& s) {
    const auto& raw = s.rawSettings;
    for (int ch = 0; ch < 2; ++ch) {
        // Base 0 for channel 1 and 6 for channel 2, whose position byte at 11 sits just before the
        // common bytes.
        const std::size_t base = kChannelStride * ch;
        s.chOnOff[ch] = Flag(raw[base + kOnOff]);
        s.chCouple[ch] = UnpackCoupling(raw[base + kCouple]);
        s.chProbe[ch] = raw[base + kProbe];
        s.chBWLimit[ch] = Flag(raw[base + kBWLimit]);
        s.chVolt[ch] = raw[base + kVolt];
        s.chPos[ch] = UnpackChannelPos(raw[base + kPos]);
    }
    s.runStop = Flag(raw[kRunStop]);
    s.ytFormat = ZeroOneOrTwo(raw[kYtFormat]);
    s.timeDiv = raw[kTimeDiv];
    // Reads bytes 15 and 16 as one value, low byte first, which is why the trigger source starts
    // at 17.
    s.triggerHPos = UnpackTriggerHPos(GetLe16(&raw[kHPos]));
    s.triggerSource = raw[kTriggerSource];
    s.triggerSlope = ZeroOneOrTwo(raw[kTriggerSlope]);
    s.triggerSweep = Flag(raw[kTriggerSweep]);
    s.triggerVPos = UnpackTriggerLevel(raw[kTriggerLevel]);
}

Request EncodeReadAll() {
    return MakeRequest(wire::kGroupScope, wire::kDirectionQuery, wire::scope::kAllSettings);
}

Request EncodeWriteAll(const std::uint8_t* record) {
    Request r = MakeRequest(wire::kGroupScope, wire::kDirectionSet, wire::scope::kAllSettings);
    // Copies channel 1's first five bytes, on/off through volts/div; its position byte is not
    // included. `record` must have at least five readable bytes.
    std::memcpy(&r.bytes[wire::kParamOffset], record, kWriteBytes);
    return r;
}

}  // namespace qv::hard::scope_settings
