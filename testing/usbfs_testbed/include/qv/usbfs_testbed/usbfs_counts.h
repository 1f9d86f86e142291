// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What a host program asked of the emulated usbfs, for tests and the
// benchmark that counts the operations per frame.
#pragma once

#include <map>
#include <string>

namespace qv::usbfs {

struct UsbfsCounts {
    unsigned opens = 0;             // device node opens (each libusb_open)
    unsigned ioctls = 0;            // every ioctl on the node
    unsigned urbs = 0;              // SUBMITURB
    unsigned claims = 0;            // CLAIMINTERFACE
    unsigned disconnectClaims = 0;  // DISCONNECT_CLAIM (detach a driver, then claim)
    unsigned driverQueries = 0;     // GETDRIVER (libusb_kernel_driver_active)
    unsigned driverConnects = 0;    // USBDEVFS_IOCTL with CONNECT (re-attach a driver)
    unsigned clearHalts = 0;        // CLEAR_HALT
    std::map<std::string, unsigned> byName;  // every ioctl by its name

    UsbfsCounts& operator+=(const UsbfsCounts& other);
};

}  // namespace qv::usbfs
