#include "services/identity.h"

#include "QVHardDll.h"
#include "core/device_table.h"
#include "core/routing.h"
#include "scope/settings_readback.h"
#include "services/command.h"
#include "services/identity_codec.h"

namespace qv::hard {

using namespace identity;

namespace {

bool IdentityWrite(std::uint32_t mode) { return (mode & 0xFFFF) == QV_IDENTITY_WRITE_GUARD; }

}  // namespace

std::int16_t WorkType(std::uint16_t dev, std::int16_t type, std::uint16_t set) {
    if (set != 0) {
        Request r = EncodeWorkTypeSet(type);
        if (!SendCommand(dev, r)) return 0;
        DeviceSlot& slot = Slot(dev);
        const std::int16_t previous = slot.workType;
        slot.workType = type;
        return previous;
    }
    Request r = EncodeQuery(wire::sys::kWorkType);
    Reply reply;
    if (!QueryCommand(dev, r, reply, kWorkTypeMinReply)) return 0;
    return reply.bytes[wire::kReplyDataOffset];
}

std::int16_t GetStmId(std::uint16_t dev, char* text) {
    if (text == nullptr) return 0;
    Request r = EncodeQuery(wire::sys::kIdentity);
    Reply reply;
    if (!QueryCommand(dev, r, reply, kStmIdMinReply)) return 0;
    FormatStmId(reply, text);
    return static_cast<std::int16_t>(kStmIdBytes);
}

std::int16_t DeviceName(std::uint16_t dev, char* text, std::uint32_t mode) {
    if (text == nullptr) return 0;
    if (IdentityWrite(mode)) {
        Request r = EncodeNameWrite(text);
        return SendCommand(dev, r) ? 1 : 0;
    }
    Request r = EncodeQuery(wire::sys::kIdentity);
    Reply reply;
    if (!QueryCommand(dev, r, reply, kNameMinReply)) return 0;
    DecodeDeviceName(reply, text);
    return 1;
}

std::int16_t SetButtonTest(std::uint16_t dev, std::uint32_t mode, std::uint8_t* keys) {
    if (!KeyTestGuardMatches(mode, QV_KEY_TEST_GUARD)) return 0;
    const auto op = static_cast<KeyTestOp>(mode & 3);
    if (op != KeyTestOp::ReadKeys) {
        Request r = EncodeKeyTest(op == KeyTestOp::On);
        return SendCommand(dev, r) ? static_cast<std::int16_t>(kKeyCount) : 0;
    }
    if (keys == nullptr) return 0;
    Request r = EncodeQuery(wire::sys::kKeyStates);
    Reply reply;
    if (!QueryCommand(dev, r, reply, kKeysMinReply)) return 0;
    DecodeKeyStates(reply, keys);
    return static_cast<std::int16_t>(kKeyCount);
}

std::int16_t IsAutomotive(std::uint16_t dev) {
    Request r = EncodeQuery(wire::sys::kCapability);
    Reply reply;
    if (!QueryCommand(dev, r, reply, kCapabilityMinReply)) return kCapabilityFailure;
    return (reply.bytes[wire::kReplyDataOffset] & wire::sys::kCapabilityAutomotive) != 0 ? 1 : 0;
}

std::int16_t DeviceSerial(std::uint16_t dev, char* text, std::uint32_t mode) {
    if (text == nullptr) return 0;
    if (IdentityWrite(mode)) {
        Request r = EncodeSerialWrite(text);
        return SendCommand(dev, r) ? 1 : 0;
    }
    Request r = EncodeSerialQuery();
    Reply reply;
    if (!QueryCommand(dev, r, reply, kSerialMinReply)) return 0;
    DecodeSerial(reply, text);
    return 1;
}

std::int32_t GetArmVersion(std::uint16_t dev, char* text) {
    if (text == nullptr) return 0;
    Request r = EncodeQuery(wire::sys::kArmVersion);
    Reply reply;
    if (!QueryCommand(dev, r, reply, kArmVersionMinReply)) return 0;
    return DecodeArmVersion(reply, text);
}

std::int16_t FactorySetup(std::uint16_t dev, platform::SleepFunction wait) {
    Request r = EncodeFactorySetup();
    if (!SendCommand(dev, r)) return 0;
    wait(kFactorySettleMs);
    // Only the slot's settings cache matters here; the read's result does not.
    std::uint8_t record[kSettingsRecordSize] = {};
    ReadAllSettings(dev, record, 0);
    return 1;
}

std::int16_t GetFpgaVersion(std::uint16_t dev, std::int16_t* version) {
    if (version == nullptr) return 0;
    Request r = EncodeQuery(wire::sys::kFpgaVersion);
    Reply reply;
    if (!QueryCommand(dev, r, reply, kFpgaVersionMinReply)) return 0;
    *version = reply.bytes[wire::kReplyDataOffset];
    return 1;
}

std::int16_t WriteBanner(std::uint16_t dev, std::int16_t line, const char* text) {
    if (text == nullptr) return 0;
    BannerRequest b = EncodeBanner(line, text);
    if (!SendCommand(dev, b.request)) return 0;
    return static_cast<std::int16_t>(b.taken + 1);
}

std::int16_t ClearBuffer(std::uint16_t dev) {
    DeviceSlot& slot = Slot(dev);
    slot.usbTimeoutMs = kClearBufferTimeoutMs;
    Reply reply;
    const std::int32_t got = ReadReply(dev, reply.bytes.data(), static_cast<std::uint32_t>(reply.bytes.size()));
    slot.usbTimeoutMs = kDefaultUsbTimeoutMs;
    return got >= 3 ? 1 : 0;
}

}  // namespace qv::hard
