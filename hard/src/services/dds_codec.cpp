// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/dds_codec.h"

#include <cmath>

namespace qv::hard::dds {

namespace {

Request Set(std::uint8_t code) { return MakeRequest(wire::kGroupDds, wire::kDirectionSet, code); }

void PutSample(std::uint8_t* at, std::int16_t s) { PutLe16(at, static_cast<std::uint16_t>(s)); }

}  // namespace

Request EncodeQuery(std::uint8_t code) {
    return MakeRequest(wire::kGroupDds, wire::kDirectionQuery, code);
}

Request EncodeWaveType(std::int16_t value) {
    Request r = Set(wire::dds::kWaveType);
    PutLe16(&r.bytes[wire::kParamOffset], static_cast<std::uint16_t>(value));
    return r;
}

Request EncodeFrequency(std::uint32_t value) {
    Request r = Set(wire::dds::kFrequency);
    PutLe32(&r.bytes[wire::kParamOffset], value);
    return r;
}

Request EncodeAmplitude(std::int16_t value) {
    Request r = Set(wire::dds::kAmplitude);
    PutLe16(&r.bytes[wire::kParamOffset], static_cast<std::uint16_t>(value));
    return r;
}

// Sign and magnitude travel apart: -300 goes as 300 (bytes 2C 01) with sign byte 1. The negation
// is done in 32 bits because 32768 does not fit a signed 16-bit value. magnitude must not be null.
Request EncodeOffset(std::int16_t value, std::int16_t* magnitude) {
    Request r = Set(wire::dds::kOffset);
    // -32768 has no 16-bit magnitude; it travels as 0x8000 with the sign byte.
    const std::int32_t m = value < 0 ? -static_cast<std::int32_t>(value) : value;
    PutLe16(&r.bytes[wire::kParamOffset], static_cast<std::uint32_t>(m));
    r.bytes[wire::kParamOffset + 2] = value < 0 ? 1 : 0;
    *magnitude = static_cast<std::int16_t>(m);
    return r;
}

Request EncodeSquareDuty(std::int16_t value) {
    Request r = Set(wire::dds::kSquareDuty);
    // Only the low byte travels: 0 to 255 arrive unchanged, 300 would go out as 44.
    r.bytes[wire::kParamOffset] = static_cast<std::uint8_t>(value);
    return r;
}

Request EncodeRampDuty(std::int16_t value) {
    Request r = Set(wire::dds::kRampDuty);
    r.bytes[wire::kParamOffset] = static_cast<std::uint8_t>(value);
    return r;
}

Request EncodeTrapDuty(std::int16_t a, std::int16_t b, std::int16_t c) {
    Request r = Set(wire::dds::kTrapDuty);
    r.bytes[wire::kParamOffset] = static_cast<std::uint8_t>(a);
    r.bytes[wire::kParamOffset + 1] = static_cast<std::uint8_t>(b);
    r.bytes[wire::kParamOffset + 2] = static_cast<std::uint8_t>(c);
    return r;
}

Request EncodeOnOff(bool on) {
    Request r = Set(wire::dds::kOnOff);
    r.bytes[wire::kParamOffset] = on ? 1 : 0;
    return r;
}

Request EncodeOption(std::uint8_t which) {
    Request r = MakeRequest(wire::kGroupSystem, wire::kDirectionSet, wire::sys::kDdsOption);
    r.bytes[wire::kParamOffset] = which;
    return r;
}

// The fields sit 8 bits apart: a = 1, b = 2, c = 3 gives 0x030201. They are not masked, so a and b
// stay separate only within 0 to 255; the sign bits of a negative value spill into the fields
// above it.
std::int32_t PackTrap(std::int16_t a, std::int16_t b, std::int16_t c) {
    const std::int32_t ia = a, ib = b, ic = c;
    return (((ic << 8) | ib) << 8) | ia;
}

std::uint8_t DecodeByte(const Reply& reply) { return reply.bytes[kReplyValueOffset]; }
std::uint16_t DecodeU16(const Reply& reply) { return GetLe16(&reply.bytes[kReplyValueOffset]); }
std::uint32_t DecodeU32(const Reply& reply) { return GetLe32(&reply.bytes[kReplyValueOffset]); }

// Scaling also flips the sign: 1.0 becomes -32767 and 0.5 becomes -16383. NaN needs its own test
// because it passes both range checks and has no defined conversion to an integer.
std::int16_t ConvertSample(float x) {
    const double s = std::trunc(static_cast<double>(x) * -32767.0);
    if (std::isnan(s)) return 0;
    if (s > kArbLimit) return kArbLimit;
    if (s < -kArbLimit) return -kArbLimit;
    return static_cast<std::int16_t>(s);
}

void EncodeArbTcp(std::uint8_t number, const std::int16_t* samples, ArbTcpRequest& out) {
    out.fill(0);
    // The length byte stays 0: the instrument takes the size from the command.
    out[wire::kGroupOffset] = wire::kGroupDds;
    out[wire::kDirectionOffset] = wire::kDirectionSet;
    out[wire::kCodeOffset] = wire::dds::kArbDownload;
    out[wire::kParamOffset] = number;
    // The 6-byte header and 512 two-byte samples fill the 1030 bytes exactly, so samples must hold
    // at least 512 values.
    for (std::size_t i = 0; i < kArbSamples; ++i) PutSample(&out[kArbHeader + 2 * i], samples[i]);
}

void EncodeArbUsb(std::uint8_t number, const std::int16_t* samples, ArbUsbRequest& out) {
    out.fill(0);
    for (std::size_t k = 0; k < kArbUsbPackets; ++k) {
        std::uint8_t* p = &out[wire::kPacketSize * k];
        const bool last = k + 1 == kArbUsbPackets;
        p[wire::kStartOffset] = static_cast<std::uint8_t>(k + 1);
        p[wire::kLengthOffset] = static_cast<std::uint8_t>(last ? kArbUsbLastLength : wire::kPacketSize);
        p[wire::kGroupOffset] = wire::kGroupDds;
        p[wire::kDirectionOffset] = wire::kDirectionSet;
        p[wire::kCodeOffset] = wire::dds::kArbDownload;
        p[wire::kParamOffset] = number;
        const std::size_t first = kArbSamplesPerPacket * k;
        // Seventeen full packets carry 29 samples each (6 + 58 = 64 bytes), 493 in all; the last
        // takes the other 19 in 6 + 38 = 44 bytes.
        const std::size_t count = last ? kArbSamples - first : kArbSamplesPerPacket;
        for (std::size_t i = 0; i < count; ++i) PutSample(&p[kArbHeader + 2 * i], samples[first + i]);
    }
}

}  // namespace qv::hard::dds
