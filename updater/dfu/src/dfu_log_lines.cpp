// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfu_log_lines.h"

#include <algorithm>

#include "qv/updater/text_format.h"
#include "qv/dfu/dfu_messages.h"
#include "qv/platform/usb_permission_hint.h"

namespace qv::dfu {
namespace {

// The installer of the udev rules ships in the updater's own folder.
constexpr const char* kUdevRulesLocation =
    "Driver/linux/install-udev-rules.sh beside LyraAutoUpdate, or see docs/updater.md";

}  // namespace

std::string DurationLine(std::int64_t elapsedSeconds) {
    // A negative duration, as from a clock that was set back, counts as zero.
    const std::int64_t seconds = std::max<std::int64_t>(elapsedSeconds, 0);
    // Hours wrap after a day: 90061 seconds are 25 h 1 min 1 s and give 1, 1 and 1.
    const auto hours = static_cast<int>(seconds / 3600 % 24);
    const auto minutes = static_cast<int>(seconds / 60 % 60);
    const auto secs = static_cast<int>(seconds % 60);
    return updater::Format(messages::kDurationFormat, hours, minutes, secs);
}

std::string ProgressLine(DfuOperation operation, int target, int percent) {
    switch (operation) {
        case DfuOperation::Erase: return updater::Format(messages::kErasePhaseFormat, target, percent);
        case DfuOperation::Upgrade: return updater::Format(messages::kDownloadPhaseFormat, target, percent);
        default: return {};
    }
}

std::string DeviceLine(int deviceCount, std::string_view name, std::uint32_t alternateCount) {
    // The alternate count is printed through "%d" as the line always did.
    return updater::Format(messages::kDeviceLineFormat, deviceCount, std::string(name).c_str(),
                      static_cast<int>(alternateCount));
}

std::string NoPermissionLine(std::string_view path, std::string_view detail) {
    return updater::Format("The DFU boot loader %s cannot be opened: %s (no permission); %s and enter DFU mode again",
                           std::string(path).c_str(), std::string(detail).c_str(),
                           platform::UsbPermissionHint(kUdevRulesLocation).c_str());
}

std::string BusyStallsText(unsigned stalls, unsigned tolerated) {
    return updater::Format("DFU_GETSTATUS stalled by the device %u times while it was busy (%u are tolerated)", stalls,
                           tolerated);
}

std::string IdPairText(std::uint16_t vendorId, std::uint16_t productId) {
    // Both ids are padded to four lower-case digits: 0x12 and 0xAB give "0012:00ab".
    return updater::Format("%04x:%04x", static_cast<unsigned>(vendorId), static_cast<unsigned>(productId));
}

std::string FileMissingLine(std::string_view path) {
    return updater::Format(messages::kFileMissingFormat, std::string(path).c_str());
}

}  // namespace qv::dfu
