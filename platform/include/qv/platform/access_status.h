// How an attempt to reach an instrument ended, in the platform's own terms.
//
// Meant to grow into the one status that travels from the platform layer up
// through the transports and services, with the export shims alone turning it
// into numeric results. Today it says why a USB open gave no device.
#pragma once

namespace qv::platform {

enum class AccessStatus {
    Ok,
    NoDevice,     // nothing at that path: never there, or unplugged since
    Permission,   // the system refused access to the device node
    Busy,         // another program or driver holds the interface
    Unreachable,  // the bus itself goes nowhere (no simulator behind its socket, USB not started)
    OpenFailed,   // any other refusal
};

}  // namespace qv::platform
