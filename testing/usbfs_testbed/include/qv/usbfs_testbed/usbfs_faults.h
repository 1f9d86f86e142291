// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Faults the emulated usbfs device can show, the ones a real instrument on a
// real bus shows: what the kernel reports for them is what libusb sees.
#pragma once

#include <cstddef>
#include <optional>

namespace qv::usbfs {

struct UsbfsFaults {
    // Every IN packet shorter than the endpoint's max packet size goes out
    // padded to a whole packet (a device that sends 64 bytes where fewer
    // were asked: the kernel ends such a URB with -EOVERFLOW).
    bool padShortPackets = false;
    // IN packets come twice the endpoint's max packet size long (a babbling
    // device): more than any whole-packet buffer takes.
    bool babble = false;
    // IN packets are cut to this many bytes (0: zero-length packets).
    std::optional<std::size_t> cutPacketsTo;
    // IN URBs are taken and never answered (the host's time-out ends them).
    bool silent = false;
    // The device leaves the bus while this URB (counted from 1 since the
    // faults were set) is in flight.
    std::optional<unsigned> unplugDuringUrb;
    // Every claim of an interface is refused with EBUSY (another program or
    // driver holds it).
    bool interfaceBusy = false;
    // A kernel driver holds the interface until it is detached.
    bool kernelDriverBound = false;
};

}  // namespace qv::usbfs
