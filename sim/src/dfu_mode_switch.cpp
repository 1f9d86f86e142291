// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/dfu_mode_switch.h"

#include <utility>

#include "qv/sim/dfu_arm_version.h"

namespace qv::sim {

// Pairs an instrument with a boot loader on the same bus: EnterDfuMode swaps the instrument for
// the boot loader, and the leave callback set here takes the version from the flashed image and
// plugs the instrument back in.
int AddBootLoaderBehind(VirtualUsbBus& bus, int instrument, std::shared_ptr<InstrumentHost> host,
                        DfuBootloaderOptions options, std::function<void(const std::string& path)> onApplication) {
    options.serial = host->With([](Instrument& m) { return m.state().serial; });
    // The bus is captured by reference, so it must outlive the device.
    options.onLeave = [&bus, instrument, host, onApplication = std::move(onApplication)](const FlashModel& flash) {
        if (const auto version = ArmVersionFromImage(flash)) {
            host->With([&](Instrument& m) { m.state().armVersion = *version; });
        }
        const std::string path = bus.Plug(instrument);
        if (onApplication) onApplication(path);
    };
    return bus.AddDevice(std::make_shared<DfuBootloaderDevice>(std::move(options)), false);
}

std::string EnterDfuMode(VirtualUsbBus& bus, int instrument, int bootLoader) {
    bus.Unplug(instrument);
    return bus.Plug(bootLoader);
}

}  // namespace qv::sim
