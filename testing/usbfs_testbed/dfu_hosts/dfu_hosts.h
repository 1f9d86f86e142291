// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The two DfuSe hosts that write a boot loader on the emulated usbfs, side
// by side for the interoperability tests and the benchmark: this project's
// engine in the calling process over the real libusb backend, and
// dfu-util, a host nobody here wrote, as a child program. The process runs
// under umockdev-wrapper; the child inherits its preload and sees the same
// emulated bus.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "qv/dfu/dfu_timer.h"
#include "qv/testing/child_process.h"

namespace qv::usbfs {

// dfu-util is on PATH.
bool DfuUtilInstalled();

// The environment for a program nobody here built (dfu-util, lsusb): the
// test's preload without a sanitizer's runtime in front of umockdev's, which
// would only report that program's own leaks.
test::Environment UninstrumentedChildEnvironment();

// dfu-util with `arguments`, run to its end.
test::ChildResult RunDfuUtil(const std::vector<std::string>& arguments,
                             std::chrono::milliseconds timeout = std::chrono::seconds(120));

// Erases the sectors `image` touches at `address` through alternate 0 of the
// first DFU interface libusb lists, then writes it, with the engine; the
// error, empty on success.
std::string ProgramWithEngine(std::uint32_t address, const std::vector<std::uint8_t>& image,
                              dfu::DfuTimer& timer = dfu::SteadyDfuTimer());

}  // namespace qv::usbfs
