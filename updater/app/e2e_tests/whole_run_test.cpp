// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The whole update run through LyraAutoUpdate --cli: versions read, files
// from the stand-in update service or a local folder, the DFU instruction,
// the key press (here the test's), erase and download into the boot loader,
// the return to the application, the FPGA, "Upgrade completed", and the
// instrument reporting both new versions.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e_fixtures.h"

namespace qv::updater::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kNewArmVersion = "2026121501";
constexpr const char* kDfuInstruction = "**Connect the device to the computer, then turn off the phone";

class WholeRun : public ::testing::Test {
protected:
    explicit WholeRun(sim::DfuBootloaderOptions bootLoader = {}) : instrument_(std::move(bootLoader)) {}
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(instrument_.Start(&error)) << error;
    }

    // Runs the updater, presses the key when asked to, and checks the run.
    void RunAndExpectBothUpgraded(const std::vector<std::string>& arguments, int fpgaVersion) {
        ChildProcess updater(kUpdaterProgram, arguments, {instrument_.UsbSimEnvironment()});
        ASSERT_TRUE(updater.WaitForOut(kDfuInstruction, 60s)) << updater.Finish(1s).out;
        instrument_.EnterDfuMode();
        const ChildResult result = updater.Finish(120s);

        ASSERT_FALSE(result.timedOut) << result.out << result.err;
        EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
        const std::vector<std::string> lines = Lines(result.out);
        ASSERT_FALSE(lines.empty()) << result.err;
        EXPECT_TRUE(IsLogLine(lines.back(), kUpgradeCompleted)) << lines.back();
        const auto has = [&](const std::string& text) {
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return IsLogLine(l, text); });
        };
        EXPECT_TRUE(has("Device [1]: QV instrument DFU boot loader, having [2] alternate targets ")) << result.out;
        EXPECT_TRUE(has("Target 00: Upgrading - Erase Phase (100%)...")) << result.out;
        EXPECT_TRUE(has("Target 00: Upgrading - Download Phase (100%)...")) << result.out;
        EXPECT_TRUE(has("Upgrade successful !")) << result.out;
        // Every line carries its time: no blank lines, no raw carriage returns.
        for (const std::string& line : lines) {
            EXPECT_TRUE(line.size() > 10 && IsLogLine(line, line.substr(10))) << line;
        }
        EXPECT_EQ(result.out.find('\r'), std::string::npos);
        EXPECT_TRUE(has("Upgrade FPGA successfully.......")) << result.out;
        EXPECT_EQ(instrument_.ArmVersion(), kNewArmVersion);
        EXPECT_EQ(instrument_.FpgaVersion(), fpgaVersion);
    }

    SimulatedInstrument instrument_;
};

TEST_F(WholeRun, FromLocalFiles) {
    TempFolder firmware("firmware");
    firmware.Put(std::string(kNewArmVersion) + ".dfu", ArmDfuFile(kNewArmVersion));
    firmware.Put("11.bin", FpgaBitstream(11));
    RunAndExpectBothUpgraded({"--cli", "--local", "--firmware-dir", firmware.path().string()}, 11);
}

TEST_F(WholeRun, FromTheUpdateService) {
    TempFolder offered("offered");
    offered.Put(std::string(kNewArmVersion) + ".dfu", ArmDfuFile(kNewArmVersion));
    offered.Put("12.bin", FpgaBitstream(12));
    OfferingService service(offered, std::string(kNewArmVersion) + ".dfu", "12.bin");
    std::string error;
    ASSERT_TRUE(service.Start(&error)) << error;
    TempFolder downloads("downloads");

    std::vector<std::string> arguments = service.UpdaterArguments(downloads);
    arguments.insert(arguments.begin(), "--cli");
    RunAndExpectBothUpgraded(arguments, 12);
}

// The boot loader as a real ROM: the typical times of its flash (the two
// 16 KiB sectors of the 24 KiB image erase in 0.5 s), a poll time of 20 ms
// announced whatever the work takes, status requests stalled while it is
// busy, and a reset at manifestation before it answers.
sim::DfuBootloaderOptions RomLikeBootLoader() {
    sim::DfuBootloaderOptions options;
    options.timing = sim::DfuTiming::Real;
    options.faults.reportedPollMs = 20;
    options.faults.busyStatusStalls = 2;
    options.faults.resetAtManifestation = sim::BusStatus::Stall;
    return options;
}

class WholeRunAgainstARomLikeBootLoader : public WholeRun {
protected:
    WholeRunAgainstARomLikeBootLoader() : WholeRun(RomLikeBootLoader()) {}
};

TEST_F(WholeRunAgainstARomLikeBootLoader, FromLocalFiles) {
    TempFolder firmware("firmware");
    firmware.Put(std::string(kNewArmVersion) + ".dfu", ArmDfuFile(kNewArmVersion));
    firmware.Put("13.bin", FpgaBitstream(13));
    RunAndExpectBothUpgraded({"--cli", "--local", "--firmware-dir", firmware.path().string()}, 13);
}

}  // namespace
}  // namespace qv::updater::e2e
