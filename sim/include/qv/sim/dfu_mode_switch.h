// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// An instrument and its boot loader on one virtual bus, the way a real one
// behaves: the key press takes the instrument off the bus and brings its
// boot loader on (DFU mode); the boot loader's return to the application
// brings the instrument back (a new interface path) running the written
// image, whose ARM version it then reports (dfu_arm_version.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "qv/sim/dfu_bootloader_device.h"
#include "qv/sim/instrument_host.h"
#include "qv/sim/usb_bus_server.h"

namespace qv::sim {

// Adds the boot loader of the instrument at bus number `instrument` (served
// by `host`), unplugged, with `options` (their serial and onLeave are set
// here). `onApplication` is told the instrument's new path once it is back.
// The bus must outlive its devices. Returns the boot loader's bus number.
int AddBootLoaderBehind(VirtualUsbBus& bus, int instrument, std::shared_ptr<InstrumentHost> host,
                        DfuBootloaderOptions options = {},
                        std::function<void(const std::string& path)> onApplication = {});

// The key press: the instrument leaves the bus and its boot loader arrives.
// Returns the boot loader's path.
std::string EnterDfuMode(VirtualUsbBus& bus, int instrument, int bootLoader);

}  // namespace qv::sim
