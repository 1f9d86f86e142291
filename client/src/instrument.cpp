// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/instrument.h"

#include <QVHardDll.h>

#include "qv/client/errors.h"

namespace qv::client {
namespace {

// Opens instruments over USB or TCP by slot number and turns library failures into InstrumentError
// with the context needed to report them. Open picks the link; both ways check the slot, set the
// link type and then connect, and an Instrument holds just the slot and, for TCP, the target. Fail
// and FailToKeep share DetailsOf, which asks the library for its last error on that slot.
constexpr std::size_t kDevicePathSize = 512;

// Runs before a slot is narrowed to 16 bits, so a negative number is reported and does not wrap.
void RequireSlot(int slot) {
    if (slot < 0 || slot >= QV_SLOT_COUNT) {
        throw RequestError(RequestDetails(Field::kSlot, Problem::kOutOfRange, std::to_string(slot))
                               .Within(0.0, QV_SLOT_COUNT - 1.0));
    }
}

}  // namespace

Instrument Instrument::OnUsb(int slot) {
    RequireSlot(slot);
    // Connects the slots from 0 up to the one asked for. If slot 2 is wanted and slot 1 does not
    // connect, the error belongs to slot 1 and says that only 1 was found.
    for (int s = 0; s <= slot; ++s) {
        if (!NextOnUsb(s)) {
            Instrument(static_cast<std::uint16_t>(s), std::nullopt)
                .Fail("dsoQVDeviceConnect", s == 0 ? "no instrument found on USB"
                                                   : "only " + std::to_string(s) + " instrument(s) found on USB");
        }
    }
    return Instrument(static_cast<std::uint16_t>(slot), std::nullopt);
}

// Answers nullopt where nothing connects, so a caller can count upwards until the first gap
// without catching errors.
std::optional<Instrument> Instrument::NextOnUsb(int slot) {
    RequireSlot(slot);
    const auto index = static_cast<std::uint16_t>(slot);
    dsoQVConnectType(index, QV_LINK_USB, QV_SET);
    if (dsoQVDeviceConnect(index) != 1) return std::nullopt;
    return Instrument(index, std::nullopt);
}

Instrument Instrument::OnTcp(const TcpTarget& target, int slot) {
    RequireSlot(slot);
    const auto index = static_cast<std::uint16_t>(slot);
    // Built before connecting so that a failure can name the TCP target.
    Instrument instrument(index, target);
    dsoQVConnectType(index, QV_LINK_TCP, QV_SET);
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
    // A TCP instrument has no USB path; for it, and for a failed read, the result is empty.
    if (tcp_ || dsoGetDevPath(slot_, path) <= 0) return "";
    return path;
}

InstrumentDetails Instrument::DetailsOf(const std::string& exportName) const {
    InstrumentDetails details;
    details.exportName = exportName;
    details.slot = slot_;
    details.where = Where();
    details.place = tcp_ ? tcp_->text : details.where;
    char reason[QV_ERROR_TEXT_SIZE] = {};
    details.libraryStatus = QVGetLastError(slot_, reason, sizeof reason);
    details.libraryReason = reason;
    return details;
}

void Instrument::Fail(const std::string& exportName, const std::string& reason) const {
    InstrumentDetails details = DetailsOf(exportName);
    details.reason = reason;
    throw InstrumentError(std::move(details));
}

void Instrument::FailToKeep(const std::string& exportName, long long asked, long long answered) const {
    InstrumentDetails details = DetailsOf(exportName);
    details.asked = asked;
    details.answered = answered;
    throw InstrumentError(std::move(details));
}

Instrument Instrument::Open(const InstrumentTarget& target) {
    return target.tcp ? OnTcp(*target.tcp, target.slot) : OnUsb(target.slot);
}

std::string InstrumentTarget::Describe() const {
    if (tcp) return tcp->text;
    return "USB slot " + std::to_string(slot);
}

}  // namespace qv::client
