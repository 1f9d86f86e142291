// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/calibration_codec.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace qv::hard::calibration {

namespace {

constexpr std::size_t kWriteLength0 = 21;
constexpr std::size_t kWriteLength1 = 10;
constexpr std::size_t kWriteLength23 = 7;
constexpr std::size_t kWriteLengthOther = 13;
constexpr std::size_t kType1SignOffset = 9;

// Negative numbers travel in two's complement, so -1 is stored as FF FF.
void PutFixed(Request& r, std::size_t at, std::int32_t fixed) {
    PutLe16(&r.bytes[at], static_cast<std::uint32_t>(fixed));
}

}  // namespace

// Adding 0.5 before truncating rounds positive products to the nearest integer: 2.6 becomes 3.1,
// then 3. A product of -2.6 becomes -2.1, then -2. Infinities saturate and NaN gives 0.
std::int32_t ToFixed(float value, double factor) {
    const double x = static_cast<double>(value) * factor + 0.5;
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);  // truncates toward zero
}

// These counts must match what EncodeWrite reads for each type, since WriteDeviceCali relies on a
// 0 here to let a null pointer through.
std::size_t WriteValueCount(std::uint8_t type) {
    switch (type) {
        case 0: return 8;
        case 1: return 2;
        case 2:
        case 3: return 1;
        default: return 0;
    }
}

Request EncodeWrite(std::uint8_t type, const float* values) {
    using namespace wire;
    switch (type) {
        case 0: {
            Request r = MakeRequest(kGroupSystem, kDirectionSet, sys::kCaliWrite0, kWriteLength0);
            for (std::size_t i = 0; i < 8; ++i) PutFixed(r, kParamOffset + 2 * i, ToFixed(values[i], kFactor));
            return r;
        }
        case 1: {
            Request r = MakeRequest(kGroupSystem, kDirectionSet, sys::kCaliWrite1, kWriteLength1);
            const std::int32_t first = ToFixed(values[0], kFactorType1);
            // Widened to 64 bits because negating the smallest 32-bit integer, which ToFixed can
            // return, would overflow.
            const std::int64_t magnitude = first < 0 ? -static_cast<std::int64_t>(first) : first;
            PutLe16(&r.bytes[kParamOffset], static_cast<std::uint32_t>(magnitude));
            PutFixed(r, kParamOffset + 2, ToFixed(values[1], kFactor));
            // The first field holds a magnitude, so its sign travels separately: -12 is sent as 12
            // with a 1 in this byte. The second value keeps its sign in its own field.
            r.bytes[kType1SignOffset] = first < 0 ? 1 : 0;
            return r;
        }
        case 2:
        case 3: {
            Request r = MakeRequest(kGroupSystem, kDirectionSet,
                                    type == 2 ? sys::kCaliWrite2 : sys::kCaliWrite3, kWriteLength23);
            PutFixed(r, kParamOffset, ToFixed(values[0], kFactor));
            return r;
        }
        default:
            // Other types send command code 0 and never touch values, which may therefore be null.
            return MakeRequest(kGroupSystem, kDirectionSet, 0, kWriteLengthOther);
    }
}

// On false, out is left unchanged, so the caller must not send it.
bool EncodeRead(std::uint8_t type, Request& out) {
    if (type != 1 && type != 2) return false;
    out = MakeRequest(wire::kGroupSystem, wire::kDirectionQuery,
                      type == 1 ? wire::sys::kCaliRead1 : wire::sys::kCaliRead2);
    return true;
}

// Writes two floats for either type. Both fields are read as unsigned, so results are not negative
// unless a factor is. Only the first value's scale depends on the type.
void DecodeRead(std::uint8_t type, const Reply& reply, float* values) {
    const std::uint16_t a = GetLe16(&reply.bytes[wire::kReplyDataOffset]);
    const std::uint16_t b = GetLe16(&reply.bytes[wire::kReplyDataOffset + 2]);
    values[0] = type == 1 ? static_cast<float>(a * kReadFactorType1) : static_cast<float>(a / kFactor);
    values[1] = static_cast<float>(b / kFactor);
}

// Rounds up to whole packets: 80 bytes need 2, 81 need 3, and 0 needs none.
std::size_t ZeroCaliPacketCount(std::size_t total) {
    return total / kZeroCaliChunk + (total % kZeroCaliChunk != 0 ? 1 : 0);
}

Request EncodeZeroCaliWrite(std::size_t p, const std::uint8_t* data, std::size_t size) {
    // The cap keeps the copy within one chunk and the packet length within its 8-bit field.
    if (size > kZeroCaliChunk) size = kZeroCaliChunk;
    Request r = MakeRequest(wire::kGroupSystem, wire::kDirectionSet, wire::sys::kZeroCali,
                            static_cast<std::uint8_t>(size + kZeroCaliDataOffset));
    r.bytes[wire::kParamOffset] = static_cast<std::uint8_t>(p);
    std::memcpy(&r.bytes[kZeroCaliDataOffset], data, size);
    return r;
}

// Packet numbers start at 1 and sit in the same byte as in a write, but no data follows.
Request EncodeZeroCaliRead(std::size_t p) {
    Request r = MakeRequest(wire::kGroupSystem, wire::kDirectionQuery, wire::sys::kZeroCali);
    r.bytes[wire::kParamOffset] = static_cast<std::uint8_t>(p);
    return r;
}

}  // namespace qv::hard::calibration
