#include "scope/setting_command.h"

#include <array>
#include <cstdio>

#include "core/device_table.h"
#include "core/routing.h"
#include "protocol/wire.h"
#include "qv/platform/clock.h"
#include "qv/platform/message_box.h"
#include "scope/setting_codec.h"

namespace qv::hard {

namespace {

// An autoset is running: wait for the instrument to take the packet again.
bool SendAfterAutoSet(std::uint16_t dev, std::uint8_t* packet) {
    const std::uint32_t start = platform::TickCount();
    platform::SleepMs(kAutoSetSettleMs);
    for (;;) {
        if (platform::TickCount() - start >= kAutoSetLimitMs) return false;
        if (SendRequest(dev, packet, wire::kStandardLength) > 0) return true;
        platform::SleepMs(kAutoSetRetryPauseMs);
    }
}

void ReportEchoMismatch(std::uint8_t asked, std::uint8_t answered) {
    char text[64];
    std::snprintf(text, sizeof text, "Scope读取Index%d 返回Index %d", asked, answered);
    platform::ShowMessageBox(text, "Error");
}

}  // namespace

std::int16_t ScopeSettingCommand(std::uint16_t dev, std::int32_t value, std::uint8_t number,
                                 std::uint32_t* out, unsigned width, std::uint16_t write) {
    if (write == 0) value = 0;
    std::array<std::uint8_t, wire::kPacketSize> packet = EncodeSettingCommand(number, value, width, write != 0);

    ScopeSettings& scope = Slot(dev).scope;
    if (scope.autoSetPending != 0) {
        scope.autoSetPending = 0;
        if (!SendAfterAutoSet(dev, packet.data())) return 0;
    } else if (SendRequest(dev, packet.data(), wire::kStandardLength) <= 0) {
        return 0;
    }

    if (write != 0) {
        *out = static_cast<std::uint32_t>(value);
        return 1;
    }
    std::array<std::uint8_t, wire::kPacketSize> reply{};
    if (ReadReply(dev, reply.data(), wire::kPacketSize) <= 0) return 0;
    if (reply[wire::kReplyCodeOffset] != number) ReportEchoMismatch(number, reply[wire::kReplyCodeOffset]);
    *out = DecodeSettingReply(reply.data(), width);
    return 1;
}

}  // namespace qv::hard
