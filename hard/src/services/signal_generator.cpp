// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/signal_generator.h"

#include "QVHardDll.h"
#include "services/command.h"
#include "services/dds_codec.h"
#include "services/identity.h"
#include "services/identity_codec.h"
#include "core/routing.h"

namespace qv::hard {

using namespace dds;

namespace {

// The set form: send, then swap the new value into the cache and hand back
// the one it replaced.
template <typename T>
Outcome<T> SetCached(Device& device, Request r, T DeviceState::*field, T value) {
    // A failed send returns before the cache is touched, so the cache goes on holding the last
    // value sent or read.
    if (const Status s = SendCommand(device, r); s != Status::Ok) return Failed(s);
    T& cache = device.*field;
    // With 1000 cached, a set to 2500 returns 1000 and leaves 2500 behind. That 1000 comes from
    // the cache; the instrument is not asked.
    const T previous = cache;
    cache = value;
    return previous;
}

// The query form: the decoded reply value goes into the cache and is returned.
template <typename T, typename Decode>
Outcome<T> QueryCached(Device& device, std::uint8_t code, T DeviceState::*field, Decode decode) {
    Request r = EncodeQuery(code);
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, kQueryMinReply); s != Status::Ok) return Failed(s);
    const T value = static_cast<T>(decode(reply));
    device.*field = value;
    return value;
}

}  // namespace

Outcome<std::int16_t> DdsWaveType(Device& device, std::int16_t value, std::uint16_t set) {
    if (set != 0) return SetCached(device, EncodeWaveType(value), &DeviceState::ddsWaveType, value);
    return QueryCached(device, wire::dds::kWaveType, &DeviceState::ddsWaveType, DecodeByte);
}

Outcome<std::uint32_t> DdsFrequency(Device& device, std::uint32_t value, std::uint16_t set) {
    if (set != 0) return SetCached(device, EncodeFrequency(value), &DeviceState::ddsFrequency, value);
    return QueryCached(device, wire::dds::kFrequency, &DeviceState::ddsFrequency, DecodeU32);
}

Outcome<std::int16_t> DdsAmplitude(Device& device, std::int16_t value, std::uint16_t set) {
    if (set != 0) return SetCached(device, EncodeAmplitude(value), &DeviceState::ddsAmplitude, value);
    return QueryCached(device, wire::dds::kAmplitude, &DeviceState::ddsAmplitude, DecodeU16);
}

Outcome<std::int16_t> DdsOffset(Device& device, std::int16_t value, std::uint16_t set) {
    if (set != 0) {
        std::int16_t magnitude = 0;
        Request r = EncodeOffset(value, &magnitude);
        // The cache takes what EncodeOffset left in `magnitude` and not the caller's `value`, so
        // the next set returns that number as the previous one.
        return SetCached(device, r, &DeviceState::ddsOffset, magnitude);
    }
    return QueryCached(device, wire::dds::kOffset, &DeviceState::ddsOffset, DecodeU16);
}

Outcome<std::int16_t> DdsSquareDuty(Device& device, std::int16_t value, std::uint16_t set) {
    if (set != 0) return SetCached(device, EncodeSquareDuty(value), &DeviceState::ddsSquareDuty, value);
    return QueryCached(device, wire::dds::kSquareDuty, &DeviceState::ddsSquareDuty, DecodeByte);
}

Outcome<std::int16_t> DdsRampDuty(Device& device, std::int16_t value, std::uint16_t set) {
    if (set != 0) return SetCached(device, EncodeRampDuty(value), &DeviceState::ddsRampDuty, value);
    return QueryCached(device, wire::dds::kRampDuty, &DeviceState::ddsRampDuty, DecodeByte);
}

Outcome<std::int32_t> DdsTrapDuty(Device& device, std::int16_t a, std::int16_t b, std::int16_t c, std::uint16_t set) {
    if (set != 0) {
        Request r = EncodeTrapDuty(a, b, c);
        if (const Status s = SendCommand(device, r); s != Status::Ok) return Failed(s);
        std::int16_t* cache = device.ddsTrapDuty;
        cache[0] = a;
        cache[1] = b;
        cache[2] = c;
        // Gives back the three new duties, where the other setters give back the value they
        // replaced.
        return PackTrap(a, b, c);
    }
    Request r = EncodeQuery(wire::dds::kTrapDuty);
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, kQueryMinReply); s != Status::Ok) return Failed(s);
    std::int16_t read[3];
    std::int16_t* cache = device.ddsTrapDuty;
    // The three duties are single bytes in a row, starting at kReplyValueOffset, so each one reads
    // back as 0 to 255.
    for (int i = 0; i < 3; ++i) cache[i] = read[i] = reply.bytes[kReplyValueOffset + i];
    return PackTrap(read[0], read[1], read[2]);
}

Outcome<std::int16_t> DdsOnOff(Device& device, std::int16_t value, std::uint16_t set) {
    if (set != 0) {
        // Any non-zero value counts as on: 5 is sent and cached as 1.
        const std::int16_t on = value != 0 ? 1 : 0;
        return SetCached(device, EncodeOnOff(on != 0), &DeviceState::ddsOnOff, on);
    }
    return QueryCached(device, wire::dds::kOnOff, &DeviceState::ddsOnOff, DecodeByte);
}

Outcome<std::int16_t> DdsExist(Device& device) {
    Request r = MakeRequest(wire::kGroupSystem, wire::kDirectionQuery, wire::sys::kCapability);
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, identity::kCapabilityMinReply); s != Status::Ok) {
        return Failed(s);
    }
    // Folded to 1 or 0 so that the result does not depend on where the bit sits in the capability
    // byte.
    return (reply.bytes[wire::kReplyDataOffset] & wire::sys::kCapabilityDds) != 0 ? 1 : 0;
}

Status DdsSetOptions(Device& device, std::uint32_t option) {
    std::uint8_t which;
    if (option == QV_DDS_OPTION_FIRST) {
        which = 0;
    } else if (option == QV_DDS_OPTION_SECOND) {
        which = 1;
    } else {
        return Status::BadArgument;
    }
    Request r = EncodeOption(which);
    return SendCommand(device, r);
}

Status DdsDownload(Device& device, std::uint16_t number, const float* samples) {
    if (samples == nullptr) return Status::BadArgument;
    std::int16_t converted[kArbSamples];
    // Reads exactly kArbSamples floats; the caller must supply that many, as no count is passed.
    for (std::size_t i = 0; i < kArbSamples; ++i) converted[i] = ConvertSample(samples[i]);
    // Waveforms count from 0 for the caller and from 1 on the wire, so number 0 goes out as 1.
    const auto wireNumber = static_cast<std::uint8_t>(number + 1);
    // The two roads use different packet types; every connection type other than kConnectionUsb
    // gets the TCP one.
    if (device.connectionType != kConnectionUsb) {
        ArbTcpRequest request;
        EncodeArbTcp(wireNumber, converted, request);
        return SendRequest(device, request.data(), static_cast<std::uint32_t>(request.size())).status;
    }
    ArbUsbRequest request;
    EncodeArbUsb(wireNumber, converted, request);
    return SendRequest(device, request.data(), static_cast<std::uint32_t>(request.size())).status;
}

}  // namespace qv::hard
