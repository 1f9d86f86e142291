// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/setting_command.h"

#include <array>
#include <cstdio>

#include "core/routing.h"
#include "protocol/wire.h"
#include "qv/platform/clock.h"
#include "qv/platform/message_box.h"
#include "scope/setting_value_codec.h"

namespace qv::hard {

namespace {

// An autoset is running: wait for the instrument to take the packet again.
Status SendAfterAutoSet(Device& device, std::uint8_t* packet) {
    // Taken before the sleep so the settling time counts toward the limit: 500 ms of 20000 are
    // gone at the first attempt. The unsigned difference stays right when the tick counter wraps.
    const std::uint32_t start = platform::TickCount();
    platform::SleepMs(kAutoSetSettleMs);
    // Returned if the limit passes before any attempt; afterwards the last send's status replaces
    // it.
    Status last = Status::Timeout;
    for (;;) {
        if (platform::TickCount() - start >= kAutoSetLimitMs) return last;
        last = SendRequest(device, packet, wire::kStandardLength).status;
        if (last == Status::Ok) return last;
        platform::SleepMs(kAutoSetRetryPauseMs);
    }
}

void ReportEchoMismatch(std::uint8_t asked, std::uint8_t answered) {
    char text[64];
    std::snprintf(text, sizeof text, "Scope读取Index%d 返回Index %d", asked, answered);
    platform::ShowMessageBox(text, "Error");
}

}  // namespace

Outcome<std::uint32_t> ScopeSettingCommand(Device& device, std::int32_t value, std::uint8_t number, unsigned width,
                                           std::uint16_t write) {
    // A query carries no value, so its parameter bytes go out as zero.
    if (write == 0) value = 0;
    std::array<std::uint8_t, wire::kPacketSize> packet = EncodeSettingCommand(number, value, width, write != 0);

    ScopeSettings& scope = device.scope;
    Status sent;
    if (scope.autoSetPending != 0) {
        // Cleared before the wait, so a wait that runs into the limit is not repeated by the next
        // command.
        scope.autoSetPending = 0;
        sent = SendAfterAutoSet(device, packet.data());
    } else {
        sent = SendRequest(device, packet.data(), wire::kStandardLength).status;
    }
    if (sent != Status::Ok) return Failed(sent);

    // Set mode ends here without reading a reply and returns the value as passed, not cut to
    // `width`.
    if (write != 0) return static_cast<std::uint32_t>(value);
    // Zeroed so that bytes a short reply does not fill decode as 0; one byte is enough to pass the
    // check below.
    std::array<std::uint8_t, wire::kPacketSize> reply{};
    if (const Status got = ReplyNeeds(device, ReadReply(device, reply.data(), wire::kPacketSize), 1);
        got != Status::Ok) {
        return Failed(got);
    }
    // A mismatch does not stop the exchange; the reply's data is decoded either way.
    if (reply[wire::kReplyCodeOffset] != number) ReportEchoMismatch(number, reply[wire::kReplyCodeOffset]);
    return DecodeSettingReply(reply.data(), width);
}

}  // namespace qv::hard
