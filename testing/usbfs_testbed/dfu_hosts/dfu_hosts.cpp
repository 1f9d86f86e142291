// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "dfu_hosts.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <variant>

#include "qv/dfu/dfu_device.h"
#include "qv/dfu/dfuse_programmer.h"
#include "qv/dfu/memory_layout.h"
#include "qv/dfu/usb_descriptors.h"
#include "qv/platform/usb_backends.h"

namespace qv::usbfs {
namespace {

// Alternate 0's layout string, as the boot loader's first interface names it.
constexpr std::uint8_t kFirstLayoutString = 4;
// Handed to DfuseProgrammer as a fixed value; nothing here reads a transfer size from the device.
constexpr std::uint16_t kTransferSize = 2048;

}  // namespace

bool DfuUtilInstalled() {
    const char* path = std::getenv("PATH");
    // An unset PATH is searched as an empty one, since a string must not be built from a null
    // pointer.
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty PATH entry is skipped; joined as it stands it would test "/dfu-util" in the
        // root folder.
        if (!folder.empty() && ::access((folder + "/dfu-util").c_str(), X_OK) == 0) return true;
    }
    return false;
}

test::Environment UninstrumentedChildEnvironment() {
    const char* preload = std::getenv("LD_PRELOAD");
    std::istringstream entries(preload != nullptr ? preload : "");
    std::string kept;
    for (std::string entry; std::getline(entries, entry, ':');) {
        // Keeps the matching entries in their order: "/a/libasan.so:/b/libumockdev-preload.so"
        // becomes "/b/libumockdev-preload.so". With no match the result is a bare "LD_PRELOAD=".
        if (entry.find("libumockdev") == std::string::npos) continue;
        kept += (kept.empty() ? "" : ":") + entry;
    }
    return {"LD_PRELOAD=" + kept};
}

test::ChildResult RunDfuUtil(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout) {
    return test::RunToEnd("dfu-util", arguments, timeout, UninstrumentedChildEnvironment());
}

std::string ProgramWithEngine(std::uint32_t address, const std::vector<std::uint8_t>& image, dfu::DfuTimer& timer) {
    auto& bus = platform::LibusbBus();
    const auto interfaces = bus.ListInterfaces(platform::UsbInterfaceClass::Dfu);
    if (interfaces.empty()) return "libusb lists no DFU interface";
    // Declared before `device`, which is built on `*usb`, so it is destroyed after it.
    auto usb = bus.Open(interfaces.front().path);
    if (!usb) return "cannot open " + interfaces.front().path;
    auto parsed = dfu::ParseMemoryLayout(usb->StringDescriptor(kFirstLayoutString));
    // The parse result is a variant; std::get below would throw if it held anything but a
    // MemoryLayout.
    if (!std::holds_alternative<dfu::MemoryLayout>(parsed)) return "the layout string does not parse";
    const auto& layout = std::get<dfu::MemoryLayout>(parsed);
    dfu::DfuDevice device(*usb, 0, timer);
    dfu::DfuseProgrammer programmer(device, layout, kTransferSize);
    dfu::DfuImage dfuImage;
    dfuImage.elements.push_back({address, image});
    // Flash has to be erased before it is written. Both steps take the same `dfuImage`, and a
    // failed erase returns before anything is downloaded.
    if (auto erased = programmer.Erase(dfuImage); !erased.ok()) return erased.message;
    if (auto written = programmer.Download(dfuImage); !written.ok()) return written.message;
    return {};
}

}  // namespace qv::usbfs
