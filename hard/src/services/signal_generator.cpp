#include "services/signal_generator.h"

#include "QVHardDll.h"
#include "core/device_table.h"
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
T SetCached(std::uint16_t dev, Request r, T DeviceSlot::*field, T value) {
    if (!SendCommand(dev, r)) return 0;
    T& cache = Slot(dev).*field;
    const T previous = cache;
    cache = value;
    return previous;
}

// The query form: the decoded reply value goes into the cache and is returned.
template <typename T, typename Decode>
T QueryCached(std::uint16_t dev, std::uint8_t code, T DeviceSlot::*field, Decode decode) {
    Request r = EncodeQuery(code);
    Reply reply;
    if (!QueryCommand(dev, r, reply, kQueryMinReply)) return 0;
    const T value = static_cast<T>(decode(reply));
    Slot(dev).*field = value;
    return value;
}

}  // namespace

std::int16_t DdsWaveType(std::uint16_t dev, std::int16_t value, std::uint16_t set) {
    if (set != 0) return SetCached(dev, EncodeWaveType(value), &DeviceSlot::ddsWaveType, value);
    return QueryCached(dev, wire::dds::kWaveType, &DeviceSlot::ddsWaveType, DecodeByte);
}

std::uint32_t DdsFrequency(std::uint16_t dev, std::uint32_t value, std::uint16_t set) {
    if (set != 0) return SetCached(dev, EncodeFrequency(value), &DeviceSlot::ddsFrequency, value);
    return QueryCached(dev, wire::dds::kFrequency, &DeviceSlot::ddsFrequency, DecodeU32);
}

std::int16_t DdsAmplitude(std::uint16_t dev, std::int16_t value, std::uint16_t set) {
    if (set != 0) return SetCached(dev, EncodeAmplitude(value), &DeviceSlot::ddsAmplitude, value);
    return QueryCached(dev, wire::dds::kAmplitude, &DeviceSlot::ddsAmplitude, DecodeU16);
}

std::int16_t DdsOffset(std::uint16_t dev, std::int16_t value, std::uint16_t set) {
    if (set != 0) {
        std::int16_t magnitude = 0;
        Request r = EncodeOffset(value, &magnitude);
        return SetCached(dev, r, &DeviceSlot::ddsOffset, magnitude);
    }
    return QueryCached(dev, wire::dds::kOffset, &DeviceSlot::ddsOffset, DecodeU16);
}

std::int16_t DdsSquareDuty(std::uint16_t dev, std::int16_t value, std::uint16_t set) {
    if (set != 0) return SetCached(dev, EncodeSquareDuty(value), &DeviceSlot::ddsSquareDuty, value);
    return QueryCached(dev, wire::dds::kSquareDuty, &DeviceSlot::ddsSquareDuty, DecodeByte);
}

std::int16_t DdsRampDuty(std::uint16_t dev, std::int16_t value, std::uint16_t set) {
    if (set != 0) return SetCached(dev, EncodeRampDuty(value), &DeviceSlot::ddsRampDuty, value);
    return QueryCached(dev, wire::dds::kRampDuty, &DeviceSlot::ddsRampDuty, DecodeByte);
}

std::int32_t DdsTrapDuty(std::uint16_t dev, std::int16_t a, std::int16_t b, std::int16_t c, std::uint16_t set) {
    if (set != 0) {
        Request r = EncodeTrapDuty(a, b, c);
        if (!SendCommand(dev, r)) return 0;
        std::int16_t* cache = Slot(dev).ddsTrapDuty;
        cache[0] = a;
        cache[1] = b;
        cache[2] = c;
        return PackTrap(a, b, c);
    }
    Request r = EncodeQuery(wire::dds::kTrapDuty);
    Reply reply;
    if (!QueryCommand(dev, r, reply, kQueryMinReply)) return 0;
    std::int16_t read[3];
    std::int16_t* cache = Slot(dev).ddsTrapDuty;
    for (int i = 0; i < 3; ++i) cache[i] = read[i] = reply.bytes[kReplyValueOffset + i];
    return PackTrap(read[0], read[1], read[2]);
}

std::int16_t DdsOnOff(std::uint16_t dev, std::int16_t value, std::uint16_t set) {
    if (set != 0) {
        const std::int16_t on = value != 0 ? 1 : 0;
        return SetCached(dev, EncodeOnOff(on != 0), &DeviceSlot::ddsOnOff, on);
    }
    return QueryCached(dev, wire::dds::kOnOff, &DeviceSlot::ddsOnOff, DecodeByte);
}

std::int16_t DdsExist(std::uint16_t dev) {
    Request r = MakeRequest(wire::kGroupSystem, wire::kDirectionQuery, wire::sys::kCapability);
    Reply reply;
    if (!QueryCommand(dev, r, reply, identity::kCapabilityMinReply)) return kCapabilityFailure;
    return (reply.bytes[wire::kReplyDataOffset] & wire::sys::kCapabilityDds) != 0 ? 1 : 0;
}

std::int32_t DdsSetOptions(std::uint16_t dev, std::uint32_t option) {
    std::uint8_t which;
    if (option == QV_DDS_OPTION_FIRST) {
        which = 0;
    } else if (option == QV_DDS_OPTION_SECOND) {
        which = 1;
    } else {
        return 0;
    }
    Request r = EncodeOption(which);
    return SendCommand(dev, r) ? 1 : 0;
}

std::int16_t DdsDownload(std::uint16_t dev, std::uint16_t number, const float* samples) {
    if (samples == nullptr) return 0;
    std::int16_t converted[kArbSamples];
    for (std::size_t i = 0; i < kArbSamples; ++i) converted[i] = ConvertSample(samples[i]);
    const auto wireNumber = static_cast<std::uint8_t>(number + 1);
    std::int32_t sent;
    if (Slot(dev).connectionType != kConnectionUsb) {
        ArbTcpRequest request;
        EncodeArbTcp(wireNumber, converted, request);
        sent = SendRequest(dev, request.data(), static_cast<std::uint32_t>(request.size()));
    } else {
        ArbUsbRequest request;
        EncodeArbUsb(wireNumber, converted, request);
        sent = SendRequest(dev, request.data(), static_cast<std::uint32_t>(request.size()));
    }
    return sent > 0 ? 1 : 0;
}

}  // namespace qv::hard
