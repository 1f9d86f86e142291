// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/usbfs_testbed/usbfs_counts.h"

namespace qv::usbfs {

// Adds another set of counters field by field and merges the per-name map, where a name not yet
// present starts from zero; a new counter needs its own line here.
UsbfsCounts& UsbfsCounts::operator+=(const UsbfsCounts& other) {
    opens += other.opens;
    ioctls += other.ioctls;
    urbs += other.urbs;
    claims += other.claims;
    disconnectClaims += other.disconnectClaims;
    driverQueries += other.driverQueries;
    driverConnects += other.driverConnects;
    clearHalts += other.clearHalts;
    for (const auto& [name, count] : other.byName) byName[name] += count;
    return *this;
}

}  // namespace qv::usbfs
