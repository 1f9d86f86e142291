// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// SIGINT to a headless run: Stop in batch mode, the end otherwise.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "e2e_fixtures.h"

namespace qv::updater::e2e {
namespace {

using namespace std::chrono_literals;

class Interrupt : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(instrument_.Start(&error)) << error;
        firmware_.Put("2024010101.dfu", "an ARM image");
        firmware_.Put("5.bin", FpgaBitstream(5));
    }

    std::vector<std::string> Arguments(bool batch) const {
        std::vector<std::string> arguments = {"--cli", "--local", "--firmware-dir", firmware_.path().string()};
        if (batch) arguments.push_back("--batch");
        return arguments;
    }

    static long CompletedRounds(const std::string& out) {
        const std::vector<std::string> lines = Lines(out);
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return IsLogLine(l, kUpgradeCompleted); });
    }

    SimulatedInstrument instrument_;
    TempFolder firmware_{"firmware"};
};

TEST_F(Interrupt, OutsideBatchModeTheFirstSigintEndsTheRunAtOnce) {
    ChildProcess updater(kUpdaterProgram, Arguments(false), {instrument_.UsbSimEnvironment()});
    ASSERT_TRUE(updater.WaitForOut("Find the device....", 30s));
    updater.Signal(SIGINT);
    const ChildResult result = updater.Finish(10s);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 130) << result.err;
    EXPECT_EQ(CompletedRounds(result.out), 0);
    EXPECT_EQ(instrument_.FpgaVersion(), kSimulatorFpgaVersion);
}

// The instrument in hand is taken to "Upgrade completed", then the run ends
// with 0 instead of going on with the next instrument.
TEST_F(Interrupt, InBatchModeTheFirstSigintFinishesTheInstrumentThenEnds) {
    ChildProcess updater(kUpdaterProgram, Arguments(true), {instrument_.UsbSimEnvironment()});
    ASSERT_TRUE(updater.WaitForOut(kUpgradeCompleted, 60s));
    EXPECT_EQ(instrument_.FpgaVersion(), 5);
    // Interrupted inside the second round: a Stop that comes with the first
    // "Upgrade completed" may still end the first.
    ASSERT_TRUE(updater.WaitForOut("Get device version..", 30s, 2));
    updater.Signal(SIGINT);
    const ChildResult result = updater.Finish(60s);
    ASSERT_FALSE(result.timedOut) << result.out;
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("stopping after the current instrument"), std::string::npos) << result.err;
    // The round under way when Stop came is finished, no further one begins.
    EXPECT_EQ(CompletedRounds(result.out), 2) << result.out;
    const std::vector<std::string> lines = Lines(result.out);
    EXPECT_TRUE(IsLogLine(lines.back(), kUpgradeCompleted)) << lines.back();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return IsLogLine(l, "This device does not require upgrading the FPGA");
    })) << "the second round found the FPGA up to date";
}

TEST_F(Interrupt, InBatchModeASecondSigintEndsTheRunAtOnce) {
    ChildProcess updater(kUpdaterProgram, Arguments(true), {instrument_.UsbSimEnvironment()});
    ASSERT_TRUE(updater.WaitForOut("Find the device....", 30s));
    updater.Signal(SIGINT);
    // Signals of one kind do not queue: the second is sent once the first
    // has been taken.
    ASSERT_TRUE(updater.WaitForErr("stopping after the current instrument", 10s));
    updater.Signal(SIGINT);
    const ChildResult result = updater.Finish(10s);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 130) << result.err;
    EXPECT_EQ(CompletedRounds(result.out), 0);
}

}  // namespace
}  // namespace qv::updater::e2e
