// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "instrument.h"

#include <QVHardDll.h>

#include "errors.h"

namespace qvctl {
namespace {

constexpr int kSlotCount = 32;
constexpr std::size_t kDevicePathSize = 512;

void RequireSlot(int slot) {
    if (slot < 0 || slot >= kSlotCount) {
        throw UsageError("--slot " + std::to_string(slot) + ": slots are 0 to " + std::to_string(kSlotCount - 1));
    }
}

}  // namespace

Instrument Instrument::OnUsb(int slot) {
    RequireSlot(slot);
    for (int s = 0; s <= slot; ++s) {
        if (!NextOnUsb(s)) {
            Instrument(static_cast<std::uint16_t>(s), std::nullopt)
                .Fail("dsoQVDeviceConnect", s == 0 ? "no instrument found on USB"
                                                   : "only " + std::to_string(s) + " instrument(s) found on USB");
        }
    }
    return Instrument(static_cast<std::uint16_t>(slot), std::nullopt);
}

std::optional<Instrument> Instrument::NextOnUsb(int slot) {
    RequireSlot(slot);
    const auto index = static_cast<std::uint16_t>(slot);
    dsoQVConnectType(index, 0, 1);
    if (dsoQVDeviceConnect(index) != 1) return std::nullopt;
    return Instrument(index, std::nullopt);
}

Instrument Instrument::OnTcp(const TcpTarget& target, int slot) {
    RequireSlot(slot);
    const auto index = static_cast<std::uint16_t>(slot);
    Instrument instrument(index, target);
    dsoQVConnectType(index, 1, 1);
    dsoQVSetNetinfo(index, target.address, target.port);
    if (dsoQVDeviceConnect(index) != 1) instrument.Fail("dsoQVDeviceConnect", "no instrument answers");
    return instrument;
}

std::string Instrument::Where() const {
    if (tcp_) return "TCP " + tcp_->text + " (slot " + std::to_string(slot_) + ")";
    return "USB slot " + std::to_string(slot_);
}

std::string Instrument::UsbPath() const {
    char path[kDevicePathSize] = {};
    if (tcp_ || dsoGetDevPath(slot_, path) <= 0) return "";
    return path;
}

void Instrument::Fail(const std::string& exportName, const std::string& reason) const {
    std::string message = exportName + " failed on " + Where();
    if (!reason.empty()) message += ": " + reason;
    throw RunError(message);
}

}  // namespace qvctl
