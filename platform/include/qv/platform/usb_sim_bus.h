// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The simulator backend of the USB seam: a client of the virtual USB bus
// that qvsim serves on a Unix-domain socket or a TCP port (usb_sim_protocol.h;
// the forms of the address in usb_sim_endpoint.h).
//
// One connection per bus object, opened on first use and reopened after a
// failure; calls from several threads are serialised on it. Every wait on
// the simulator is bounded: a transfer gives up after its own time limit
// plus a short grace for the simulator's reply, so a dead or stuck
// simulator fails transfers instead of hanging them.
#pragma once

#include <memory>
#include <string>

#include "qv/platform/usb_bus.h"

namespace qv::platform {

// A new bus object talking to the simulator at `address` (a socket path or
// tcp:HOST:PORT). An address of neither form lists nothing and opens nothing,
// and WhyUnreachable() says what is wrong with it.
std::unique_ptr<UsbBus> MakeSimUsbBus(const std::string& address);

// The process-wide simulator bus, created on first use with `address`
// (later calls return the same object whatever address they pass).
UsbBus& SimUsbBus(const std::string& address);

}  // namespace qv::platform
