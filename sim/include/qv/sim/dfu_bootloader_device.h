// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument's boot loader in DFU mode on the virtual USB bus: a DfuSe
// device (VID 0483, PID df11) that answers control transfers only. Block 0
// of a download carries a command (set address pointer, erase, read
// unprotect), blocks from 2 carry data written at the address pointer plus
// (block - 2) x transfer size; a zero-length download leaves through
// manifestation, after which the device takes itself off the bus and hands
// its flash to `onLeave` (the bus owner plugs the instrument back).
//
// Commands and writes run when the host asks for the status after the
// download (dfuDNLOAD-SYNC -> dfuDNBUSY) and keep the device busy for the
// time of the timing profile (dfu_timing.h); once it has passed the next
// status request reports the outcome (dfuDNLOAD-IDLE or dfuERROR). A
// request the current state does not allow stalls and leaves dfuERROR with
// errSTALLEDPKT.
//
// Option bytes are reprogrammed in place, and both a write into them and
// read unprotect (which wipes the flash) end in a reset, as on the ROM: the
// status request that starts the work is answered, then the device leaves
// the bus as it does after manifestation.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "qv/sim/dfu_flash_model.h"
#include "qv/sim/dfu_timing.h"
#include "qv/sim/dfu_wire.h"
#include "qv/sim/usb_standard_requests.h"
#include "qv/sim/virtual_usb_device.h"

namespace qv::sim {

struct DfuFaults {
    // Every erase ends with this status.
    std::optional<dfu::Status> eraseError;
    // The data block after `downloadErrorAfterBlocks` good ones ends with this status.
    std::optional<dfu::Status> downloadError;
    unsigned downloadErrorAfterBlocks = 0;
    // The device leaves the bus once this many data blocks were written.
    std::optional<unsigned> unplugAfterBlocks;
    // dfuDNBUSY never ends.
    bool stuckBusy = false;
    // DfuSe command bytes this firmware does not know: stall + errSTALLEDPKT.
    std::vector<std::uint8_t> refusedCommands;
    // The poll time reported (bwPollTimeout) is at most this, however long
    // the work takes: a host that trusts it asks again while still busy.
    std::optional<unsigned> reportedPollMs;
    // A status request while the work is not done yet stalls, this many
    // times per piece of work; the device stays busy. After them it answers
    // dfuDNBUSY again.
    unsigned busyStatusStalls = 0;
    // The device resets at the status request that starts the
    // manifestation, before answering it: the request ends with this bus
    // status (Stall is the pipe error a host sees, Disconnected the device
    // gone) and the device leaves the bus as after a manifestation.
    std::optional<BusStatus> resetAtManifestation;
};

struct DfuTarget {
    std::string name;
    // DfuSe sector attributes letter: 'a' readable, 'b' erasable, 'd' writable, sums up to 'g'.
    // The type of every sector whose run gives none (FlashSectorRun::type);
    // the boot loader refuses to erase or write a sector its type protects.
    char attributes = 'g';
    FlashModel flash;
    // Option bytes: written in place with no erase, and the device resets
    // after the write to load them.
    bool optionBytes = false;
};

struct DfuBootloaderOptions {
    std::string serial = "QVSIM-000001";
    // idVendor and idProduct of the device descriptor and the bus path: the
    // instrument's boot loader by default (kVendorId, kProductId below);
    // others play a foreign board in its ROM boot loader.
    std::uint16_t vendorId = 0x0483;
    std::uint16_t productId = 0xDF11;
    std::uint16_t transferSize = 2048;
    std::uint16_t detachTimeoutMs = 255;
    // bcdDFUVersion of the functional descriptor; DfuSe's 1.1a by default.
    std::uint16_t dfuVersion = dfu::kDfuSeVersion;
    // What the bus lists and the product string says; empty: the bus has no
    // description for the device.
    std::string description = "QV instrument DFU boot loader";
    // Fast: the fixed `pollTimes`; Real: the typical times of a real part.
    DfuTiming timing = DfuTiming::Fast;
    DfuPollTimes pollTimes;
    DfuFaults faults;
    // The clock the busy times run on; empty: the steady clock. Tests give
    // the engine's virtual time, so a 40 s erase passes in no time.
    std::function<std::chrono::steady_clock::time_point()> clock;
    // One alternate setting each; empty means internal flash (alternate 0)
    // and option bytes (alternate 1).
    std::vector<DfuTarget> targets;
    // Called (outside the device's lock) with alternate 0's flash once the
    // device has manifested and left the bus.
    std::function<void(const FlashModel&)> onLeave;
};

class DfuBootloaderDevice : public VirtualUsbDevice {
public:
    static constexpr std::uint16_t kVendorId = 0x0483;
    static constexpr std::uint16_t kProductId = 0xDF11;
    static constexpr std::uint16_t kDeviceRelease = 0x2200;
    // String descriptor indices; alternate n's layout string is kFirstLayoutString + n.
    static constexpr std::uint8_t kManufacturerString = 1;
    static constexpr std::uint8_t kProductString = 2;
    static constexpr std::uint8_t kSerialString = 3;
    static constexpr std::uint8_t kFirstLayoutString = 4;

    explicit DfuBootloaderDevice(DfuBootloaderOptions options = {});

    platform::usbsim::WireClass Class() const override { return platform::usbsim::WireClass::Dfu; }
    std::string PathStem() const override;
    std::string Description() const override;
    std::string StringDescriptor(std::uint8_t index) override;
    // No bulk endpoints in DFU mode.
    BusStatus BulkWrite(BusClient client, const std::uint8_t* data, std::size_t length,
                        std::size_t* written) override;
    BusStatus BulkRead(BusClient client, std::size_t length, unsigned timeoutMs,
                       std::vector<std::uint8_t>* data) override;
    BusStatus Control(const ControlSetup& setup, unsigned timeoutMs, std::vector<std::uint8_t>* data) override;
    // Plugging back restarts the boot loader: dfuIDLE, flash kept; so does
    // a bus reset, which leaves it on the bus to be configured again.
    void Unplugged() override;
    void Plugged() override;
    void BusReset() override;

    // Copies for tests and the bus owner.
    FlashModel Flash(std::size_t alternate = 0) const;
    dfu::State state() const;
    dfu::Status status() const;
    void SetFaults(DfuFaults faults);
    // The longest data stage of any download so far, refused ones included.
    std::size_t largestDownload() const;

private:
    using Clock = std::chrono::steady_clock;
    // What a download left for the status request to carry out.
    struct PendingDownload {
        std::uint16_t block = 0;
        std::vector<std::uint8_t> bytes;
    };
    // What to do once the lock is released.
    // Leave: off the bus, and the flash handed to onLeave (a manifestation
    // or a reset).
    enum class After { Nothing, UnplugSelf, Leave };
    struct Outcome {
        BusStatus status = BusStatus::Ok;
        After after = After::Nothing;
    };

    // Endpoint 0's standard requests (and the DFU functional descriptor).
    Outcome Standard(const ControlSetup& setup, std::vector<std::uint8_t>* data);
    // Under the lock: dfuIDLE, alternate 0, no pending download; flash kept.
    void Restart();
    Outcome ClassRequest(const ControlSetup& setup, std::vector<std::uint8_t>* data);
    Outcome Download(const ControlSetup& setup, const std::vector<std::uint8_t>& data);
    Outcome Upload(const ControlSetup& setup, std::vector<std::uint8_t>* data);
    Outcome GetStatus(std::vector<std::uint8_t>* data);
    // Carries out the pending download; returns its status and poll time.
    dfu::Status Execute(unsigned* pollMs, After* after);
    dfu::Status ExecuteCommand(const std::vector<std::uint8_t>& bytes, unsigned* pollMs, After* after);
    dfu::Status ExecuteErase(const std::vector<std::uint8_t>& bytes, unsigned* pollMs);
    dfu::Status ExecuteWrite(std::uint16_t block, const std::vector<std::uint8_t>& bytes, After* after);
    Outcome AnswerWhileBusy(Clock::time_point now, std::vector<std::uint8_t>* data);
    Outcome StartManifestation(std::vector<std::uint8_t>* data);
    Clock::time_point Now() const;
    unsigned ReportedPollMs(unsigned workMs) const;
    Outcome StallInState();
    std::vector<std::uint8_t> DeviceDescriptor() const;
    std::vector<std::uint8_t> ConfigurationDescriptor() const;
    std::vector<std::uint8_t> FunctionalDescriptor() const;
    DfuTarget& Active() { return options_.targets[alternate_]; }

    DfuBootloaderOptions options_;
    DfuWorkTimes workTimes_;
    UsbStandardRequests standard_;
    mutable std::mutex mutex_;
    dfu::State state_ = dfu::State::DfuIdle;
    dfu::Status status_ = dfu::Status::Ok;
    std::size_t alternate_ = 0;
    std::uint32_t addressPointer_;
    PendingDownload pending_;
    // The outcome the status request reports once the busy time is over.
    dfu::Status busyOutcome_ = dfu::Status::Ok;
    Clock::time_point busyUntil_;
    unsigned busyStallsLeft_ = 0;
    unsigned blocksWritten_ = 0;
    std::size_t largestDownload_ = 0;
    bool gone_ = false;
};

}  // namespace qv::sim
