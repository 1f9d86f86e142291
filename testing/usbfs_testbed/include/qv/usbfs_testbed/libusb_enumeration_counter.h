// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Counts the host's bus walks (libusb_get_device_list calls). Linking this
// into a program places a libusb_get_device_list in front of libusb's own
// (the program must export its symbols, ENABLE_EXPORTS, so that a shared
// library's calls reach it too); it counts and passes the call on.
#pragma once

namespace qv::usbfs {

unsigned DeviceListCalls();
void ResetDeviceListCalls();

}  // namespace qv::usbfs
