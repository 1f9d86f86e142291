#include "scope/settings_readback.h"

#include <algorithm>

#include "core/device_table.h"
#include "scope/settings_codec.h"
#include "services/command.h"

namespace qv::hard {

void UnpackScopeSettings(std::uint16_t dev) { scope_settings::Unpack(Slot(dev).scope); }

std::int16_t ReadAllSettings(std::uint16_t dev, std::uint8_t* record, std::uint16_t write) {
    DeviceSlot& slot = Slot(dev);
    auto& raw = slot.scope.rawSettings;
    if (write != 0) {
        if (record == nullptr) return 0;
        std::copy(record, record + kRawSettingsSize, raw.begin());
        Request r = scope_settings::EncodeWriteAll(record);
        if (!SendCommand(dev, r)) return 0;
        UnpackScopeSettings(dev);
        return 1;
    }
    Request r = scope_settings::EncodeReadAll();
    Reply reply;
    if (!QueryCommand(dev, r, reply, scope_settings::kReplyMin)) return 0;
    const auto* block = &reply.bytes[wire::kReplyDataOffset];
    std::copy(block, block + kRawSettingsSize, raw.begin());
    if (record != nullptr) {
        std::copy(raw.begin(), raw.end(), record);
        record[kRawSettingsSize] = static_cast<std::uint8_t>(slot.connectionType);
    }
    UnpackScopeSettings(dev);
    return 1;
}

}  // namespace qv::hard
