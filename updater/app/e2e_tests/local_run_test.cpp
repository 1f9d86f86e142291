// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// LyraAutoUpdate --cli --local against the simulated instrument: the FPGA is
// written through the instrument library, the ARM needs nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e_fixtures.h"

namespace qv::updater::e2e {
namespace {

using namespace std::chrono_literals;

// Runs the updater as a child process in local mode and judges it from outside: by its exit
// status, its output lines and the FPGA version the simulated instrument reports afterwards. The
// fixture gives a test its own instrument and firmware folder. The test first fills the folder,
// whose file names carry the offered versions, and then calls RunUpdater, which points the program
// at both.
class LocalRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(instrument_.Start(&error)) << error;
    }

    ChildResult RunUpdater(const std::vector<std::string>& extraArguments = {}) {
        std::vector<std::string> arguments = {"--cli", "--local", "--firmware-dir", firmware_.path().string()};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        return RunToEnd(kUpdaterProgram, arguments, 90s, {instrument_.UsbSimEnvironment()});
    }

    SimulatedInstrument instrument_;
    TempFolder firmware_{"firmware"};
};

// The ARM file's 2024010101 is below the instrument's 2024061501, so plain text can stand in for
// an image that is not to be written. The FPGA file's 42 is above the reported 03, so that one is
// written.
TEST_F(LocalRun, UpgradesTheFpgaAndLeavesTheArmThatIsUpToDate) {
    firmware_.Put("2024010101.dfu", "an ARM image older than the instrument's");
    firmware_.Put("42.bin", FpgaBitstream(42));
    ASSERT_EQ(instrument_.FpgaVersion(), kSimulatorFpgaVersion);

    const ChildResult result = RunUpdater();

    // Checked before the status, so that a hang is reported as one, with both streams printed.
    ASSERT_FALSE(result.timedOut) << result.out << result.err;
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_FALSE(lines.empty()) << result.err;
    EXPECT_TRUE(IsLogLine(lines.back(), kUpgradeCompleted)) << lines.back();
    const auto has = [&](const char* text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return IsLogLine(l, text); });
    };
    EXPECT_TRUE(has("type Normal ArmVersion:2024061501")) << result.out;
    EXPECT_TRUE(has("FPGAVersion:03")) << result.out;
    EXPECT_TRUE(has("This device does not require upgrading the Arm")) << result.out;
    EXPECT_TRUE(has("Upgrade FPGA successfully.......")) << result.out;
    EXPECT_EQ(instrument_.FpgaVersion(), 42);
    EXPECT_EQ(result.err, "");
}

// The run ends with status 1, not the 2 of a usage error, and the instrument must keep the version
// it started with.
TEST_F(LocalRun, WithoutAnFpgaFileTheRunHalts) {
    firmware_.Put("2024010101.dfu", "an ARM image");

    const ChildResult result = RunUpdater();

    ASSERT_FALSE(result.timedOut) << result.out << result.err;
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_FALSE(lines.empty());
    // The leading tab belongs to the expected text.
    EXPECT_TRUE(IsLogLine(lines.back(), "\tNo FPGA upgrade file *.bin !!!")) << lines.back();
    EXPECT_EQ(instrument_.FpgaVersion(), kSimulatorFpgaVersion);
}

TEST_F(LocalRun, ChineseLogLines) {
    firmware_.Put("2024010101.dfu", "an ARM image");
    firmware_.Put("9.bin", FpgaBitstream(9));

    const ChildResult result = RunUpdater({"--lang=zh"});

    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_FALSE(lines.empty());
    // The closing line is compared in Chinese, while the upgrade itself must come out as in
    // English: 9 is above 3, so the FPGA is written.
    EXPECT_TRUE(IsLogLine(lines.back(), ">>>>>>>>>>>>>升级完成<<<<<<<<<<<<<<<<<<<<")) << lines.back();
    EXPECT_EQ(instrument_.FpgaVersion(), 9);
}

}  // namespace
}  // namespace qv::updater::e2e
