// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/fpga_codec.h"

#include <cstring>

namespace qv::hard::fpga {

Request EncodePrepareFirst() {
    return MakeRequest(wire::kGroupSystem, wire::kDirectionSet, wire::sys::kFpgaPrepareFirst);
}

Request EncodePrepareSecond() {
    return MakeRequest(wire::kGroupSystem, wire::kDirectionSet, wire::sys::kFpgaPrepareSecond);
}

Request EncodePacket(const std::uint8_t* data, std::uint32_t length, std::uint32_t i) {
    Request r = MakeRequest(wire::kGroupSystem, wire::kDirectionSet, wire::sys::kFpgaData,
                            static_cast<std::uint8_t>(kPacketLength));
    const std::size_t from = static_cast<std::size_t>(i) * kChunk;
    // A 100-byte stream gives chunks of 48, 48 and 4, with the flag set at i = 2. An i past the
    // last packet would wrap this unsigned subtraction and copy from beyond the data.
    const std::size_t size = length - from < kChunk ? length - from : kChunk;
    std::memcpy(&r.bytes[wire::kParamOffset], data + from, size);
    r.bytes[kLastFlagOffset] = (i + 1 == PacketCount(length)) ? 1 : 0;
    return r;
}

}  // namespace qv::hard::fpga
