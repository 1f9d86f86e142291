// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the end-to-end tests set up around the real LyraAutoUpdate: a folder
// of firmware files, the simulated instrument on a virtual USB bus served in
// the test process, and certificates for the stand-in update service.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qv/sim/dfu_bootloader_device.h"
#include "qv/sim/instrument_host.h"
#include "qv/sim/update_service_stand_in.h"
#include "qv/sim/usb_bus_server.h"
#include "qv/testing/child_process.h"

namespace qv::updater::e2e {

using qv::test::ChildProcess;
using qv::test::ChildResult;
using qv::test::RunToEnd;

// The program under test, as built.
inline const std::string kUpdaterProgram = LYRA_AUTO_UPDATE_PATH;

// The simulator's firmware as shipped: ARM 2024061501, FPGA 3.
inline constexpr const char* kSimulatorArmVersion = "2024061501";
inline constexpr int kSimulatorFpgaVersion = 3;

// A fresh, empty folder below the test's temporary folder, removed with it.
class TempFolder {
public:
    explicit TempFolder(const std::string& purpose);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// An FPGA bitstream that the simulator takes as version `version`.
std::string FpgaBitstream(std::uint8_t version);

// An ARM firmware file as the update run takes it: a DfuSe file whose image
// the simulator reads `version` from once written.
std::string ArmDfuFile(const std::string& version);

// One simulated instrument on a virtual USB bus of its own, with its boot
// loader behind it.
class SimulatedInstrument {
public:
    // `bootLoader`: the boot loader's timing and faults (its serial and
    // return to the application are the instrument's).
    explicit SimulatedInstrument(sim::DfuBootloaderOptions bootLoader = {});
    ~SimulatedInstrument();

    // Serves the bus; false with the reason in `error`.
    bool Start(std::string* error);
    // "QV_USB_SIM=<socket>" for the child's environment.
    std::string UsbSimEnvironment() const;
    int FpgaVersion();
    std::string ArmVersion();
    // The key press that puts the instrument into DFU mode.
    void EnterDfuMode();
    std::uint64_t RequestsServed() const { return host_->requests(); }

private:
    std::string socketPath_;
    std::shared_ptr<sim::InstrumentHost> host_;
    std::unique_ptr<sim::VirtualUsbBus> bus_;
    int instrument_ = -1;
    int bootLoader_ = -1;
};

// A test CA and a server certificate for 127.0.0.1 signed by it, made with
// the openssl command line.
struct TestCertificates {
    std::string caFile;
    std::string certFile;
    std::string keyFile;
};
bool MakeTestCertificates(const TempFolder& folder, TestCertificates* certificates, std::string* error);

// The stand-in update service over https, offering the ARM and FPGA files
// named (kept in `folder`, with the certificates made for it).
class OfferingService {
public:
    OfferingService(const TempFolder& folder, const std::string& armFile, const std::string& fpgaFile);
    ~OfferingService();
    bool Start(std::string* error);
    // The updater's arguments for this service, downloads going to `downloads`.
    std::vector<std::string> UpdaterArguments(const TempFolder& downloads) const;

private:
    const TempFolder& folder_;
    std::string armFile_;
    std::string fpgaFile_;
    TestCertificates certificates_;
    std::unique_ptr<sim::UpdateServiceStandIn> service_;
};

// The lines of a program's output.
std::vector<std::string> Lines(const std::string& text);

// True when `line` is "HH:MM:SS  " followed by `text`.
bool IsLogLine(const std::string& line, const std::string& text);

// The updater's last log line of a finished run.
inline constexpr const char* kUpgradeCompleted =
    "\t>> >> >> >> >> >> >Upgrade completed << << << << << << << << << << << ";

}  // namespace qv::updater::e2e
