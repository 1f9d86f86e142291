// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/fpga_update.h"

#include "QVHardDll.h"
#include "services/command.h"
#include "services/fpga_codec.h"

namespace qv::hard {

Status UpdateFpga(Device& device, const std::uint8_t* data, std::uint32_t taggedLength,
                  platform::SleepFunction wait) {
    // Both argument checks come before any traffic, so a rejected call sends nothing.
    if (!fpga::GuardMatches(taggedLength, QV_FPGA_UPDATE_GUARD)) return Status::BadArgument;
    const std::uint32_t length = fpga::Length(taggedLength);
    // An empty stream may come with a null pointer: the preparation still runs and the loop sends
    // no packet.
    if (data == nullptr && length != 0) return Status::BadArgument;

    Request first = fpga::EncodePrepareFirst();
    if (const Status s = SendCommand(device, first); s != Status::Ok) return s;
    Request second = fpga::EncodePrepareSecond();
    if (const Status s = SendCommand(device, second); s != Status::Ok) return s;
    wait(fpga::kSettleMs);

    const std::uint32_t count = fpga::PacketCount(length);
    for (std::uint32_t i = 0; i < count; ++i) {
        Request packet = fpga::EncodePacket(data, length, i);
        if (const Status s = SendCommand(device, packet); s != Status::Ok) return s;
    }
    return Status::Ok;
}

}  // namespace qv::hard
