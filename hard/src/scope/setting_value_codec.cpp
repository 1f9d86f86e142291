// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/setting_value_codec.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "protocol/wire.h"

namespace qv::hard {

// Converts between library values and instrument values in both directions, and builds and reads
// the bytes that carry them. The conversions hold no state, so call order does not matter. An
// Encode result goes into a command packet as little-endian bytes, and a Decode function takes
// either the value of a reply or the value just sent. Scaled values are truncated toward zero
// through TruncToInt32, so a round trip lands on a value the instrument can represent and may
// differ slightly from the argument.
std::array<std::uint8_t, 64> EncodeSettingCommand(std::uint8_t number, std::int32_t value,
                                                  unsigned width, bool write) {
    std::array<std::uint8_t, 64> packet{};
    if (!write) value = 0;
    if (width > 4) width = 4;
    packet[wire::kLengthOffset] = wire::kStandardLength;
    packet[wire::kGroupOffset] = wire::kGroupScope;
    packet[wire::kDirectionOffset] = write ? wire::kDirectionSet : wire::kDirectionQuery;
    packet[wire::kCodeOffset] = number;
    const auto bits = static_cast<std::uint32_t>(value);
    for (unsigned i = 0; i < width; ++i) {
        // Low byte first: 0x10096 (horizontal position -50) with width 3 goes out as 96 00 01.
        packet[wire::kParamOffset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    return packet;
}

std::uint32_t DecodeSettingReply(const std::uint8_t* reply, unsigned width) {
    if (width > 4) width = 4;
    std::uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        // Widening before the shift keeps a high fourth byte out of the sign bit of an int. The
        // caller's buffer must reach the last byte read.
        value |= static_cast<std::uint32_t>(reply[wire::kReplyDataOffset + i]) << (8 * i);
    }
    return value;
}

std::int32_t TruncToInt32(double value) {
    if (!(value == value)) return 0;
    // Saturating before the cast matters because converting an out-of-range double to an integer
    // is undefined.
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

namespace setting_value {

std::int32_t EncodeFlag(std::int32_t on) { return on != 0 ? 1 : 0; }
std::uint8_t DecodeFlag(std::uint32_t r) { return r != 0 ? 1 : 0; }

std::int32_t EncodeCouple(std::int16_t couple) {
    // The instrument numbers AC and DC the other way round.
    if (couple == 1) return 0;
    if (couple == 0) return 1;
    return 2;
}
// Undoes EncodeCouple for 0 and 1; other values collapse to 2.
std::uint8_t DecodeCouple(std::uint32_t r) {
    if (r == 0) return 1;
    if (r == 1) return 0;
    return 2;
}

std::int32_t EncodeThreeWay(std::int16_t code) { return code == 0 ? 0 : code == 1 ? 1 : 2; }
std::uint8_t DecodeThreeWay(std::uint32_t r) { return r == 0 ? 0 : r == 1 ? 1 : 2; }

std::int32_t EncodeChannelPos(std::int16_t pos) {
    const int low = static_cast<std::uint8_t>(pos);
    // The instrument scale runs the same way as the inverted sample scale: 127 gives 128 * 200 /
    // 255 = 100.4, sent as 100. Only the low byte of `pos` takes part.
    return TruncToInt32((255 - low) * kInstrumentStepsPerSample) & 0xFF;
}
std::int16_t DecodeChannelPos(std::uint32_t r) {
    const double diff = 200.0 - static_cast<double>(r);
    // 100 gives 127.5, cut to 127. Values above 200 give a negative position, which the signed
    // field can hold.
    return static_cast<std::int16_t>(TruncToInt32(diff * kSamplesPerInstrumentStep));
}

std::int32_t EncodeTriggerLevel(std::int16_t level) {
    // 127 gives 200 - 99.6 = 100.4, sent as 100. The mask keeps one byte, so levels above 255 wrap
    // instead of going negative.
    return TruncToInt32(200 - level * kInstrumentStepsPerSample) & 0xFF;
}
std::uint8_t DecodeTriggerLevel(std::uint32_t r) {
    // The byte cast wraps negative levels: 210 gives -12.75, cut to -12, stored as 244.
    return static_cast<std::uint8_t>(TruncToInt32(255 - static_cast<double>(r) * kSamplesPerInstrumentStep));
}

std::int32_t EncodeTriggerHPos(std::int16_t hpos) {
    // Widened before abs so that -32768 has a magnitude. 21845 gives 65535, the last value below
    // the sign bit; 21846 would already set bit 16.
    const std::int32_t magnitude = 3 * std::abs(static_cast<std::int32_t>(hpos));
    return hpos < 0 ? magnitude + 0x10000 : magnitude;
}
TriggerHPos DecodeTriggerHPos(std::uint32_t r) {
    // Any bit above the lower 16 counts as the sign, and the magnitude is masked separately:
    // 0x10096 is -150 steps, about -0.5 of the frame.
    const double sign = (r & 0xFFFF0000u) != 0 ? -1.0 : 1.0;
    const double fraction = sign * static_cast<double>(r & 0xFFFFu) * kFramePerHPosStep;
    return {static_cast<float>(fraction), static_cast<std::int16_t>(TruncToInt32(fraction * 100))};
}

}  // namespace setting_value
}  // namespace qv::hard
