// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Storage of the device table and what happens when the library is loaded
// and unloaded.
#include "core/device_table.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace qv::hard {
namespace {

// Each device is built with its own index; the table is constant-initialised,
// so it is ready before any load-time code runs, and its destruction at
// unload closes every socket.
template <typename Indexes>
struct Table;
template <std::size_t... Index>
struct Table<std::index_sequence<Index...>> {
    static constinit inline std::array<Device, sizeof...(Index)> devices{Device(static_cast<std::uint16_t>(Index))...};
};
std::array<Device, kDeviceCount>& g_devices = Table<std::make_index_sequence<kDeviceCount>>::devices;

}  // namespace

Device* FindDevice(std::uint16_t index) { return index < kDeviceCount ? &g_devices[index] : nullptr; }

Device& DeviceAt(std::uint16_t index) {
    Device* device = FindDevice(index);
    if (device == nullptr) {
        throw std::out_of_range("device index");
    }
    return *device;
}

bool PathHeldByAnotherDevice(const Device& self, const char* path) {
    for (const Device& other : g_devices) {
        if (&other != &self && other.devicePath[0] != '\0' && std::strcmp(path, other.devicePath) == 0) {
            return true;
        }
    }
    return false;
}

void ResetAllDevices() {
    for (Device& device : g_devices) {
        device.Reset();
    }
}

namespace {

// Measurement results are cleared when the library loads and unloads only.
// Clearing them whenever any thread of the host starts or ends would throw
// away results that a display thread has not read yet.
__attribute__((constructor)) void OnLibraryLoad() { ResetAllDevices(); }

__attribute__((destructor)) void OnLibraryUnload() {
    for (Device& device : g_devices) {
        std::memset(device.measureRows, 0, sizeof device.measureRows);
    }
}

}  // namespace

}  // namespace qv::hard
