// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/usb_descriptors.h"

namespace qv::dfu {

namespace {

// Decodes raw USB device and configuration descriptors into the fields needed to recognise and
// drive a DFU-mode device. Every length is checked against the bytes at hand before a field is
// read, and a fault comes back as a reason with its byte offset. ParseDfuConfiguration validates
// the configuration header and cuts the input to the announced length; ConfigurationWalk then
// steps through the descriptors behind it, using its checks as preconditions.
constexpr std::uint8_t kDeviceDescriptorType = 1;
constexpr std::uint8_t kConfigurationDescriptorType = 2;
constexpr std::uint8_t kInterfaceDescriptorType = 4;
constexpr std::size_t kInterfaceDescriptorLength = 9;
// bLength and bDescriptorType: the least any descriptor can be.
constexpr std::size_t kDescriptorHeaderLength = 2;

// USB sends the low byte first: 34 12 reads as 0x1234. The caller must make sure that offset + 1
// lies inside the span.
std::uint16_t Little16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

DescriptorRefusal Refuse(std::string reason, std::size_t offset) { return {std::move(reason), offset}; }

// Reads up to byte 7 unchecked, so the descriptor must already be known to have the full interface
// length.
bool IsDfuModeInterface(std::span<const std::uint8_t> descriptor) {
    return descriptor[5] == kDfuInterfaceClass && descriptor[6] == kDfuInterfaceSubclass &&
           descriptor[7] == kDfuModeProtocol;
}

// Walks the descriptors after the configuration header, collecting the DFU
// interface's alternates and its functional descriptor. Functional
// descriptors of other interfaces are none of ours.
class ConfigurationWalk {
public:
    explicit ConfigurationWalk(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    DfuConfigurationResult Run() {
        // The first byte is the header's own length, so a header longer than 9 bytes is skipped
        // whole. The caller has checked that it is at least 9 and within the span.
        std::size_t offset = bytes_[0];
        while (offset < bytes_.size()) {
            if (bytes_.size() - offset < kDescriptorHeaderLength) {
                return Refuse("truncated descriptor header", offset);
            }
            const std::size_t length = bytes_[offset];
            // A length of 0 would leave the walk on the same descriptor forever, and a length of 1
            // would leave out the type byte that Visit reads.
            if (length < kDescriptorHeaderLength) return Refuse("descriptor length below 2", offset);
            if (length > bytes_.size() - offset) return Refuse("descriptor runs past wTotalLength", offset);
            if (auto refusal = Visit(bytes_.subspan(offset, length), offset)) return *refusal;
            offset += length;
        }
        return Finish();
    }

private:
    std::optional<DescriptorRefusal> Visit(std::span<const std::uint8_t> descriptor, std::size_t offset) {
        if (descriptor[1] == kInterfaceDescriptorType) {
            if (descriptor.size() < kInterfaceDescriptorLength) {
                return Refuse("interface descriptor shorter than 9 bytes", offset);
            }
            // Set anew at each interface descriptor, because a functional descriptor belongs to
            // the interface it follows. One behind another interface, say a storage one, is
            // skipped without being decoded.
            insideDfuInterface_ = IsDfuModeInterface(descriptor);
            // In the standard layout these bytes are the interface number, the alternate setting
            // and the index of the interface's string.
            if (insideDfuInterface_) configuration_.alternates.push_back({descriptor[2], descriptor[3], descriptor[8]});
        } else if (descriptor[1] == kDfuFunctionalDescriptorType && insideDfuInterface_) {
            const auto functional = DecodeFunctionalDescriptor(descriptor);
            if (!functional) return Refuse("malformed DFU functional descriptor", offset);
            // The first functional descriptor wins when several follow DFU interfaces, yet each
            // later one is still decoded and a malformed one refuses the configuration.
            if (!functional_) functional_ = *functional;
        }
        return std::nullopt;
    }

    // Only the end of the walk can show that something is absent, so both refusals carry the total
    // length as offset. The configuration is moved out, which makes a walk good for one run.
    DfuConfigurationResult Finish() {
        if (configuration_.alternates.empty()) return Refuse("no DFU-mode interface", bytes_.size());
        if (!functional_) return Refuse("no DFU functional descriptor", bytes_.size());
        configuration_.functional = *functional_;
        return std::move(configuration_);
    }

    std::span<const std::uint8_t> bytes_;
    DfuConfiguration configuration_;
    std::optional<DfuFunctionalDescriptor> functional_;
    bool insideDfuInterface_ = false;
};

}  // namespace

DeviceDescriptorResult DecodeDeviceDescriptor(std::span<const std::uint8_t> bytes) {
    // Longer input is accepted and the extra bytes are ignored, but bLength itself must be exactly
    // 18. After these checks the fixed offsets up to 17 are all in range.
    if (bytes.size() < kDeviceDescriptorLength) return Refuse("device descriptor shorter than 18 bytes", bytes.size());
    if (bytes[0] != kDeviceDescriptorLength) return Refuse("device descriptor bLength is not 18", 0);
    if (bytes[1] != kDeviceDescriptorType) return Refuse("not a device descriptor", 1);
    UsbDeviceDescriptor descriptor;
    descriptor.vendorId = Little16(bytes, 8);
    descriptor.productId = Little16(bytes, 10);
    descriptor.bcdDevice = Little16(bytes, 12);
    descriptor.manufacturerIndex = bytes[14];
    descriptor.productIndex = bytes[15];
    descriptor.serialNumberIndex = bytes[16];
    descriptor.configurationCount = bytes[17];
    return descriptor;
}

// Needs only the 9-byte header, so the full length can be learned before the rest is at hand. It
// applies the header checks of ParseDfuConfiguration but gives no reason on failure.
std::optional<std::uint16_t> ConfigurationTotalLength(std::span<const std::uint8_t> header) {
    if (header.size() < kConfigurationHeaderLength) return std::nullopt;
    if (header[0] < kConfigurationHeaderLength || header[1] != kConfigurationDescriptorType) return std::nullopt;
    const std::uint16_t total = Little16(header, 2);
    if (total < header[0]) return std::nullopt;
    return total;
}

DfuConfigurationResult ParseDfuConfiguration(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kConfigurationHeaderLength) return Refuse("configuration header shorter than 9 bytes", bytes.size());
    if (bytes[1] != kConfigurationDescriptorType) return Refuse("not a configuration descriptor", 1);
    if (bytes[0] < kConfigurationHeaderLength) return Refuse("configuration header bLength below 9", 0);
    const std::size_t total = Little16(bytes, 2);
    if (total < bytes[0]) return Refuse("wTotalLength shorter than the header", 2);
    // Fewer bytes than announced are refused here, so a cut-off reply is not mistaken for a
    // configuration with fewer descriptors.
    if (total > bytes.size()) return Refuse("wTotalLength claims more bytes than were received", 2);
    // Bytes past wTotalLength belong to no descriptor of this configuration.
    return ConfigurationWalk(bytes.first(total)).Run();
}

}  // namespace qv::dfu
