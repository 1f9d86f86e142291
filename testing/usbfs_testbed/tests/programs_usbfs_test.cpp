// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The built programs as children of the test, over the real libusb backend
// against the emulated usbfs served in the test process: qvctl's listing and
// capture, and LyraAutoUpdate --cli's whole run with the DFU upgrade (the key
// press is the test's; the boot loader leaves the bus once it has manifested
// and the instrument comes back, as the kernel would show it) and the FPGA
// update.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e_fixtures.h"
#include "qv/usbfs_testbed/usbfs_testbed.h"

namespace qv::usbfs {
namespace {

using namespace std::chrono_literals;
using qv::test::ChildProcess;
using qv::test::ChildResult;
using qv::test::RunToEnd;
using updater::e2e::IsLogLine;
using updater::e2e::Lines;
using updater::e2e::TempFolder;

constexpr const char* kNewArmVersion = "2026121501";
constexpr const char* kDfuInstruction = "**Connect the device to the computer, then turn off the phone";

TEST(QvctlOverUsbfs, ListsTheInstrumentAndCapturesATwoChannelFrame) {
    if (!UsbfsTestbed::Available()) GTEST_SKIP() << "needs umockdev-wrapper";
    UsbfsTestbed testbed;
    testbed.AddInstrument(std::make_shared<sim::InstrumentHost>());

    const ChildResult list = RunToEnd(QVCTL_PATH, {"list"}, 30s);
    EXPECT_EQ(list.exitStatus, 0) << list.out << list.err;
    EXPECT_NE(list.out.find("vid_0483&pid_7a10"), std::string::npos) << list.out;

    const ChildResult capture = RunToEnd(
        QVCTL_PATH, {"capture", "--channels", "1,2", "--volts", "1:500m", "--timebase", "1u", "--measure"}, 60s);
    ASSERT_EQ(capture.exitStatus, 0) << capture.err;
    EXPECT_EQ(capture.out.rfind("frame,time_s,ch1_V,ch2_V\n", 0), 0u) << capture.out.substr(0, 200);
    const std::size_t at = capture.out.find("0,1,frequency,");
    ASSERT_NE(at, std::string::npos) << capture.out.substr(capture.out.size() > 400 ? capture.out.size() - 400 : 0);
    EXPECT_NEAR(std::stod(capture.out.substr(at + 14)), 1e6, 2e4);
}

TEST(UpdaterOverUsbfs, TheWholeRunUpgradesArmAndFpgaAndReturnsToTheApplication) {
    if (!UsbfsTestbed::Available()) GTEST_SKIP() << "needs umockdev-wrapper";
    UsbfsTestbed testbed;
    auto host = std::make_shared<sim::InstrumentHost>(sim::DefaultInstrumentState(), sim::FaultPlan{}, "E2E-USBFS");
    const int instrument = testbed.AddInstrument(host);
    const int bootLoader = testbed.AddBootLoaderBehind(instrument, host);
    TempFolder firmware("firmware");
    firmware.Put(std::string(kNewArmVersion) + ".dfu", updater::e2e::ArmDfuFile(kNewArmVersion));
    firmware.Put("11.bin", updater::e2e::FpgaBitstream(11));

    ChildProcess run(updater::e2e::kUpdaterProgram, {"--cli", "--local", "--firmware-dir", firmware.path().string()});
    ASSERT_TRUE(run.WaitForOut(kDfuInstruction, 60s)) << run.Finish(1s).out;
    testbed.EnterDfuMode(instrument, bootLoader);
    const ChildResult result = run.Finish(120s);

    ASSERT_FALSE(result.timedOut) << result.out << result.err;
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_FALSE(lines.empty()) << result.err;
    EXPECT_TRUE(IsLogLine(lines.back(), updater::e2e::kUpgradeCompleted)) << result.out;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return IsLogLine(l, "Upgrade successful !"); }))
        << result.out;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return IsLogLine(l, "Upgrade FPGA successfully......."); }))
        << result.out;
    EXPECT_EQ(host->With([](sim::Instrument& m) { return m.state().armVersion; }), kNewArmVersion);
    EXPECT_EQ(host->With([](sim::Instrument& m) { return int{m.state().fpgaVersion}; }), 11);
    EXPECT_TRUE(testbed.IsPlugged(instrument));
    EXPECT_FALSE(testbed.IsPlugged(bootLoader));
}

}  // namespace
}  // namespace qv::usbfs
