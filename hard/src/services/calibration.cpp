#include "services/calibration.h"

#include <algorithm>

#include "QVHardDll.h"
#include "core/routing.h"
#include "services/calibration_codec.h"
#include "services/command.h"

namespace qv::hard {

using namespace calibration;

namespace {

std::int16_t ZeroCaliWrite(std::uint16_t dev, const std::uint8_t* block, std::size_t length) {
    const std::size_t count = ZeroCaliPacketCount(length);
    for (std::size_t p = 1; p <= count; ++p) {
        const std::size_t from = kZeroCaliChunk * (p - 1);
        const std::size_t size = std::min(kZeroCaliChunk, length - from);
        Request r = EncodeZeroCaliWrite(p, block + from, size);
        if (!SendCommand(dev, r)) return 0;
    }
    return static_cast<std::int16_t>(length);
}

std::int16_t ZeroCaliRead(std::uint16_t dev, std::uint8_t* block, platform::SleepFunction wait) {
    Request first = EncodeZeroCaliRead(1);
    Reply reply;
    if (!QueryCommand(dev, first, reply, kZeroCaliMinReply)) return 0;
    if (reply.bytes[wire::kReplyCodeOffset] != wire::sys::kZeroCali) return 0;

    const std::size_t total = reply.bytes[kZeroCaliReplyTotal];
    const std::size_t count = ZeroCaliPacketCount(total);
    // The first packet always fills 40 bytes, whatever the total says.
    std::copy_n(&reply.bytes[kZeroCaliReplyData], kZeroCaliChunk, block);
    for (std::size_t p = 2; p <= count; ++p) {
        Request r = EncodeZeroCaliRead(p);
        if (!SendCommand(dev, r)) return 0;
        wait(kZeroCaliReplyGapMs);
        reply.bytes.fill(0);
        reply.received = ReadReply(dev, reply.bytes.data(), static_cast<std::uint32_t>(reply.bytes.size()));
        if (reply.received < kZeroCaliMinReply) return 0;
        const std::size_t from = kZeroCaliChunk * (p - 1);
        const std::size_t size = std::min(kZeroCaliChunk, total - from);
        std::copy_n(&reply.bytes[kZeroCaliReplyData], size, block + from);
    }
    return static_cast<std::int16_t>(total);
}

}  // namespace

std::int16_t WriteDeviceCali(std::uint16_t dev, const float* values, std::uint16_t type) {
    if (((type >> 8) & 0xFF) != QV_CALI_WRITE_GUARD) return 0;
    const auto kind = static_cast<std::uint8_t>(type);
    if (values == nullptr && WriteValueCount(kind) != 0) return 0;
    Request r = EncodeWrite(kind, values);
    return SendCommand(dev, r) ? static_cast<std::int16_t>(r.length) : 0;
}

std::int16_t GetDeviceCali(std::uint16_t dev, float* values, std::uint16_t type) {
    const auto kind = static_cast<std::uint8_t>(type);
    Request r;
    if (!EncodeRead(kind, r) || values == nullptr) return 0;
    Reply reply;
    if (!QueryCommand(dev, r, reply, kReadMinReply)) return 0;
    DecodeRead(kind, reply, values);
    return 1;
}

std::int16_t ZeroCali(std::uint16_t dev, std::uint8_t* block, std::uint32_t taggedLength,
                      platform::SleepFunction wait) {
    if (block == nullptr) return 0;
    if ((taggedLength >> 16) == QV_IDENTITY_WRITE_GUARD) return ZeroCaliWrite(dev, block, taggedLength & 0xFFFF);
    return ZeroCaliRead(dev, block, wait);
}

}  // namespace qv::hard
