// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The simulator backend of the USB seam: a client of the virtual USB bus
// that qvsim serves on a Unix-domain socket (usb_sim_protocol.h).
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

// A new bus object talking to the simulator at `socketPath`.
std::unique_ptr<UsbBus> MakeSimUsbBus(const std::string& socketPath);

// The process-wide simulator bus, created on first use with `socketPath`
// (later calls return the same object whatever path they pass).
UsbBus& SimUsbBus(const std::string& socketPath);

}  // namespace qv::platform
