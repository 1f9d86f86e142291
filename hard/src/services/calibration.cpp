// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/calibration.h"

#include <algorithm>

#include "QVHardDll.h"
#include "core/routing.h"
#include "services/calibration_codec.h"
#include "services/command.h"

namespace qv::hard {

using namespace calibration;

namespace {

// A length of 100 goes out as 40, 40 and 20 bytes, from offsets 0, 40 and 80. Length 0 sends
// nothing and succeeds with 0. A failure partway does not take back the packets already sent.
Outcome<std::int16_t> ZeroCaliWrite(Device& device, const std::uint8_t* block, std::size_t length) {
    const std::size_t count = ZeroCaliPacketCount(length);
    for (std::size_t p = 1; p <= count; ++p) {
        const std::size_t from = kZeroCaliChunk * (p - 1);
        const std::size_t size = std::min(kZeroCaliChunk, length - from);
        Request r = EncodeZeroCaliWrite(p, block + from, size);
        if (const Status s = SendCommand(device, r); s != Status::Ok) return Failed(s);
    }
    return static_cast<std::int16_t>(length);
}

Outcome<std::int16_t> ZeroCaliRead(Device& device, std::uint8_t* block, platform::SleepFunction wait) {
    Request first = EncodeZeroCaliRead(1);
    Reply reply;
    if (const Status s = QueryCommand(device, first, reply, kZeroCaliMinReply); s != Status::Ok) return Failed(s);
    if (reply.bytes[wire::kReplyCodeOffset] != wire::sys::kZeroCali) {
        ReasonLine(device.index(), RoadOf(device), "reply answers command 0x%02X, expected 0x%02X",
                   static_cast<unsigned>(reply.bytes[wire::kReplyCodeOffset]),
                   static_cast<unsigned>(wire::sys::kZeroCali));
        return Failed(Status::WrongReply);
    }

    const std::size_t total = reply.bytes[kZeroCaliReplyTotal];
    const std::size_t count = ZeroCaliPacketCount(total);
    // The first packet always fills 40 bytes, whatever the total says.
    std::copy_n(&reply.bytes[kZeroCaliReplyData], kZeroCaliChunk, block);
    for (std::size_t p = 2; p <= count; ++p) {
        Request r = EncodeZeroCaliRead(p);
        if (const Status s = SendCommand(device, r); s != Status::Ok) return Failed(s);
        wait(kZeroCaliReplyGapMs);
        if (const Status s = ReadNextReply(device, reply, kZeroCaliMinReply); s != Status::Ok) return Failed(s);
        const std::size_t from = kZeroCaliChunk * (p - 1);
        const std::size_t size = std::min(kZeroCaliChunk, total - from);
        std::copy_n(&reply.bytes[kZeroCaliReplyData], size, block + from);
    }
    return static_cast<std::int16_t>(total);
}

}  // namespace

// The high byte of type must hold the guard value and the low byte picks the kind of calibration.
// Null values are accepted only for kinds that carry none.
Outcome<std::int16_t> WriteDeviceCali(Device& device, const float* values, std::uint16_t type) {
    if (((type >> 8) & 0xFF) != QV_CALI_WRITE_GUARD) return Failed(Status::BadArgument);
    const auto kind = static_cast<std::uint8_t>(type);
    if (values == nullptr && WriteValueCount(kind) != 0) return Failed(Status::BadArgument);
    Request r = EncodeWrite(kind, values);
    if (const Status s = SendCommand(device, r); s != Status::Ok) return Failed(s);
    return static_cast<std::int16_t>(r.length);
}

// Only the low byte of type is used here, with no guard. Kinds other than 1 and 2 are refused
// before any traffic, and values, which needs room for two floats, is written only on success.
Status GetDeviceCali(Device& device, float* values, std::uint16_t type) {
    const auto kind = static_cast<std::uint8_t>(type);
    Request r;
    if (!EncodeRead(kind, r) || values == nullptr) return Status::BadArgument;
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, kReadMinReply); s != Status::Ok) return s;
    DecodeRead(kind, reply, values);
    return Status::Ok;
}

Outcome<std::int16_t> ZeroCali(Device& device, std::uint8_t* block, std::uint32_t taggedLength,
                               platform::SleepFunction wait) {
    if (block == nullptr) return Failed(Status::BadArgument);
    // The upper 16 bits choose the direction and the lower 16 give the length to write. Without
    // the guard the call is a read, and the length passed in is ignored.
    if ((taggedLength >> 16) == QV_IDENTITY_WRITE_GUARD) return ZeroCaliWrite(device, block, taggedLength & 0xFFFF);
    return ZeroCaliRead(device, block, wait);
}

}  // namespace qv::hard
