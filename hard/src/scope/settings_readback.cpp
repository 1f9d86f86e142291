// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/settings_readback.h"

#include <algorithm>

#include "scope/settings_block_codec.h"
#include "services/command.h"

namespace qv::hard {

Status ReadAllSettings(Device& device, std::uint8_t* record, std::uint16_t write) {
    auto& raw = device.scope.rawSettings;
    if (write != 0) {
        if (record == nullptr) return Status::BadArgument;
        std::copy(record, record + kRawSettingsSize, raw.begin());
        Request r = scope_settings::EncodeWriteAll(record);
        if (const Status s = SendCommand(device, r); s != Status::Ok) return s;
        scope_settings::Unpack(device.scope);
        return Status::Ok;
    }
    Request r = scope_settings::EncodeReadAll();
    Reply reply;
    // Returning here leaves the cached block, its fields and the caller's record as they were.
    if (const Status s = QueryCommand(device, r, reply, scope_settings::kReplyMin); s != Status::Ok) return s;
    const auto* block = &reply.bytes[wire::kReplyDataOffset];
    std::copy(block, block + kRawSettingsSize, raw.begin());
    if (record != nullptr) {
        std::copy(raw.begin(), raw.end(), record);
        // Index 21 lies past the raw block, so record needs 22 bytes. A write does not use this
        // byte.
        record[kRawSettingsSize] = static_cast<std::uint8_t>(device.connectionType);
    }
    scope_settings::Unpack(device.scope);
    return Status::Ok;
}

}  // namespace qv::hard
