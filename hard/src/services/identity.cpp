// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/identity.h"

#include "QVHardDll.h"
#include "core/routing.h"
#include "scope/settings_readback.h"
#include "services/command.h"
#include "services/identity_codec.h"

namespace qv::hard {

using namespace identity;

namespace {

bool IdentityWrite(std::uint32_t mode) { return (mode & 0xFFFF) == QV_IDENTITY_WRITE_GUARD; }

}  // namespace

// Setting returns the previous type from the Device cache, which changes only once the send has
// succeeded. Querying returns the instrument's own byte and leaves the cache alone.
Outcome<std::int16_t> WorkType(Device& device, std::int16_t type, std::uint16_t set) {
    if (set != 0) {
        Request r = EncodeWorkTypeSet(type);
        if (const Status s = SendCommand(device, r); s != Status::Ok) return Failed(s);
        const std::int16_t previous = device.workType;
        device.workType = type;
        return previous;
    }
    Request r = EncodeQuery(wire::sys::kWorkType);
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, kWorkTypeMinReply); s != Status::Ok) return Failed(s);
    return reply.bytes[wire::kReplyDataOffset];
}

Outcome<std::int16_t> GetStmId(Device& device, char* text) {
    if (text == nullptr) return Failed(Status::BadArgument);
    Request r = EncodeQuery(wire::sys::kIdentity);
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, kStmIdMinReply); s != Status::Ok) return Failed(s);
    FormatStmId(reply, text);
    // The result counts the 12 ID bytes, not the 24 hex digits written to text.
    return static_cast<std::int16_t>(kStmIdBytes);
}

// The low 16 bits of mode pick the direction: with the write guard text is the input, otherwise it
// is the output. A name read back can take 59 characters and gets no NUL.
Status DeviceName(Device& device, char* text, std::uint32_t mode) {
    if (text == nullptr) return Status::BadArgument;
    if (IdentityWrite(mode)) {
        Request r = EncodeNameWrite(text);
        return SendCommand(device, r);
    }
    Request r = EncodeQuery(wire::sys::kIdentity);
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, kNameMinReply); s != Status::Ok) return s;
    DecodeDeviceName(reply, text);
    return Status::Ok;
}

Outcome<std::int16_t> SetButtonTest(Device& device, std::uint32_t mode, std::uint8_t* keys) {
    if (!KeyTestGuardMatches(mode, QV_KEY_TEST_GUARD)) return Failed(Status::BadArgument);
    const auto op = static_cast<KeyTestOp>(mode & 3);
    // On, Off and Off2 only send a switch request, so keys may be null for them; Off and Off2 act
    // alike.
    if (op != KeyTestOp::ReadKeys) {
        Request r = EncodeKeyTest(op == KeyTestOp::On);
        if (const Status s = SendCommand(device, r); s != Status::Ok) return Failed(s);
        return static_cast<std::int16_t>(kKeyCount);
    }
    if (keys == nullptr) return Failed(Status::BadArgument);
    Request r = EncodeQuery(wire::sys::kKeyStates);
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, kKeysMinReply); s != Status::Ok) return Failed(s);
    DecodeKeyStates(reply, keys);
    return static_cast<std::int16_t>(kKeyCount);
}

Outcome<std::int16_t> IsAutomotive(Device& device) {
    Request r = EncodeQuery(wire::sys::kCapability);
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, kCapabilityMinReply); s != Status::Ok) return Failed(s);
    return (reply.bytes[wire::kReplyDataOffset] & wire::sys::kCapabilityAutomotive) != 0 ? 1 : 0;
}

// Follows the same mode rule as DeviceName, but a serial read back ends in a NUL, so text needs up
// to 33 bytes.
Status DeviceSerial(Device& device, char* text, std::uint32_t mode) {
    if (text == nullptr) return Status::BadArgument;
    if (IdentityWrite(mode)) {
        Request r = EncodeSerialWrite(text);
        return SendCommand(device, r);
    }
    Request r = EncodeSerialQuery();
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, kSerialMinReply); s != Status::Ok) return s;
    DecodeSerial(reply, text);
    return Status::Ok;
}

Outcome<std::int32_t> GetArmVersion(Device& device, char* text) {
    if (text == nullptr) return Failed(Status::BadArgument);
    Request r = EncodeQuery(wire::sys::kArmVersion);
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, kArmVersionMinReply); s != Status::Ok) return Failed(s);
    // A result of 0 stands for an empty or over-long version. The text gets no NUL, so the caller
    // needs this length to find its end.
    return DecodeArmVersion(reply, text);
}

// Ok means that the request went out; a failed read-back afterwards does not change the result.
Status FactorySetup(Device& device, platform::SleepFunction wait) {
    Request r = EncodeFactorySetup();
    if (const Status s = SendCommand(device, r); s != Status::Ok) return s;
    wait(kFactorySettleMs);
    // Only the device's settings cache matters here; the read's result does not.
    std::uint8_t record[kSettingsRecordSize] = {};
    ReadAllSettings(device, record, 0);
    return Status::Ok;
}

Status GetFpgaVersion(Device& device, std::int16_t* version) {
    if (version == nullptr) return Status::BadArgument;
    Request r = EncodeQuery(wire::sys::kFpgaVersion);
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, kFpgaVersionMinReply); s != Status::Ok) return s;
    *version = reply.bytes[wire::kReplyDataOffset];
    return Status::Ok;
}

Outcome<std::int16_t> WriteBanner(Device& device, std::int16_t line, const char* text) {
    if (text == nullptr) return Failed(Status::BadArgument);
    BannerRequest b = EncodeBanner(line, text);
    if (const Status s = SendCommand(device, b.request); s != Status::Ok) return Failed(s);
    // The extra 1 counts the character that ended the line: for "ab", a newline and "cd" the
    // result is 3, the index of c.
    return static_cast<std::int16_t>(b.taken + 1);
}

Status ClearBuffer(Device& device) {
    device.usbTimeoutMs = kClearBufferTimeoutMs;
    Reply reply;
    const Status s = ReadNextReply(device, reply, 3);
    // This runs after a failed read too, so the short timeout does not carry over to later calls.
    // It sets the default, not the value found on entry.
    device.usbTimeoutMs = kDefaultUsbTimeoutMs;
    return s;
}

}  // namespace qv::hard
