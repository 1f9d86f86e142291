// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Feeds arbitrary replies to QVHardDll's reply decoders, as a broken or
// hostile instrument might answer: identity and versions, calibration values,
// multimeter readings, signal generator settings and scope setting values.
//
// Input: the received count (4 bytes, little-endian), a width (1 byte) for the
// scope setting reply, then up to 64 reply bytes (the rest of the packet stays
// zero, as ReadReply leaves it).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "scope/setting_value_codec.h"
#include "services/calibration_codec.h"
#include "services/dds_codec.h"
#include "services/dmm_codec.h"
#include "services/identity_codec.h"
#include "services/request.h"

namespace {

using namespace qv::hard;

void DecodeIdentity(const Reply& reply) {
    char stmId[identity::kStmIdTextSize + 1];
    stmId[identity::kStmIdTextSize] = 'x';
    identity::FormatStmId(reply, stmId);
    if (stmId[identity::kStmIdTextSize - 1] != '\0' || stmId[identity::kStmIdTextSize] != 'x') __builtin_trap();

    std::uint8_t keys[identity::kKeyCount];
    identity::DecodeKeyStates(reply, keys);

    char version[identity::kArmVersionMaxChars];
    const std::int32_t n = identity::DecodeArmVersion(reply, version);
    if (n < 0 || n > static_cast<std::int32_t>(identity::kArmVersionMaxChars)) __builtin_trap();

    char serial[identity::kSerialTextSize];
    identity::DecodeSerial(reply, serial);
    if (std::memchr(serial, '\0', sizeof serial) == nullptr) __builtin_trap();

    char name[identity::kNameQueryMaxChars];
    if (identity::DecodeDeviceName(reply, name) > identity::kNameQueryMaxChars) __builtin_trap();
}

void DecodeServices(const Reply& reply) {
    float values[2];
    calibration::DecodeRead(1, reply, values);
    calibration::DecodeRead(2, reply, values);

    const dmm::Reading reading = dmm::DecodeReading(reply);
    static_cast<void>(reading);

    static_cast<void>(dds::DecodeByte(reply));
    static_cast<void>(dds::DecodeU16(reply));
    static_cast<void>(dds::DecodeU32(reply));
}

void DecodeSetting(const Reply& reply, unsigned width) {
    const std::uint32_t r = DecodeSettingReply(reply.bytes.data(), width);
    static_cast<void>(setting_value::DecodeFlag(r));
    static_cast<void>(setting_value::DecodeCouple(r));
    static_cast<void>(setting_value::DecodeThreeWay(r));
    static_cast<void>(setting_value::DecodeChannelPos(r));
    static_cast<void>(setting_value::DecodeTriggerLevel(r));
    static_cast<void>(setting_value::DecodeTriggerHPos(r));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    Reply reply;
    std::memcpy(&reply.received, data, sizeof reply.received);
    const unsigned width = data[4];
    const std::size_t n = size - 5 < reply.bytes.size() ? size - 5 : reply.bytes.size();
    std::memcpy(reply.bytes.data(), data + 5, n);

    DecodeIdentity(reply);
    DecodeServices(reply);
    DecodeSetting(reply, width);
    return 0;
}
