// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One instrument reached through a slot of the hardware library: connects it
// over USB or TCP and turns the exports' failure results into InstrumentError
// exceptions that name the export and the slot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "qv/client/tcp_target.h"

namespace qv::client {

struct InstrumentDetails;

// Where an instrument is: a TCP target, or the USB instrument of a slot.
struct InstrumentTarget {
    std::optional<TcpTarget> tcp;  // none: USB
    int slot = 0;

    std::string Describe() const;  // "USB slot 0" or "HOST:PORT"
};

class Instrument {
public:
    // The instrument the library puts in USB slot `slot`: slots 0 .. slot
    // are connected in turn, as that is how the library spreads several
    // instruments over successive slots.
    static Instrument OnUsb(int slot);
    // USB slot `slot` once slots 0 .. slot - 1 hold their instruments;
    // nullopt when no instrument is left for it.
    static std::optional<Instrument> NextOnUsb(int slot);
    // The instrument at `target`, through slot `slot` set to TCP.
    static Instrument OnTcp(const TcpTarget& target, int slot = 0);
    static Instrument Open(const InstrumentTarget& target);

    std::uint16_t slot() const { return slot_; }
    bool overTcp() const { return tcp_.has_value(); }
    // "USB slot 0" or "TCP 192.168.1.20:5025 (slot 0)".
    std::string Where() const;
    std::string UsbPath() const;

    // Returns `result`, or throws InstrumentError "could not <action>
    // <where> (<exportName>)" when it is 0. A slot outside 0 .. QV_SLOT_COUNT - 1 given to
    // the factories above is a RequestError (Field::kSlot).
    template <typename Result>
    Result Check(Result result, const char* exportName) const {
        if (result == Result{}) Fail(exportName);
        return result;
    }
    // Both carry the library's reason for the slot's latest export
    // (QVGetLastError): call them before any other export on the slot.
    [[noreturn]] void Fail(const std::string& exportName, const std::string& reason = "") const;
    // A set the instrument answered but did not keep as asked.
    [[noreturn]] void FailToKeep(const std::string& exportName, long long asked, long long answered) const;

private:
    Instrument(std::uint16_t slot, std::optional<TcpTarget> tcp) : slot_(slot), tcp_(std::move(tcp)) {}
    InstrumentDetails DetailsOf(const std::string& exportName) const;

    std::uint16_t slot_;
    std::optional<TcpTarget> tcp_;
};

}  // namespace qv::client
