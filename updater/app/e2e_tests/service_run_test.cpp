// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// LyraAutoUpdate --cli against the stand-in update service over https (its
// own test CA) and the simulated instrument: both files are downloaded into
// the firmware folder, the FPGA is written, the ARM needs nothing. The
// service listens on a port of its own and no probe address is given: the
// probe goes to that host and port.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e_fixtures.h"

namespace qv::updater::e2e {
namespace {

using namespace std::chrono_literals;

TEST(ServiceRun, DownloadsBothFilesAndUpgradesTheFpga) {
    TempFolder offered("offered");
    offered.Put("2024010101.dfu", "an ARM image older than the instrument's");
    offered.Put("17.bin", FpgaBitstream(17));
    OfferingService service(offered, "2024010101.dfu", "17.bin");
    std::string error;
    ASSERT_TRUE(service.Start(&error)) << error;
    SimulatedInstrument instrument;
    ASSERT_TRUE(instrument.Start(&error)) << error;
    TempFolder downloads("downloads");

    std::vector<std::string> arguments = service.UpdaterArguments(downloads);
    const auto probe = std::find(arguments.begin(), arguments.end(), "--probe-url");
    ASSERT_NE(probe, arguments.end());
    arguments.erase(probe, probe + 2);
    arguments.insert(arguments.begin(), "--cli");
    const ChildResult result = RunToEnd(kUpdaterProgram, arguments, 90s, {instrument.UsbSimEnvironment()});

    ASSERT_FALSE(result.timedOut) << result.out << result.err;
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_FALSE(lines.empty()) << result.err;
    EXPECT_TRUE(IsLogLine(lines.back(), kUpgradeCompleted)) << lines.back();
    const auto has = [&](const char* text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return IsLogLine(l, text); });
    };
    EXPECT_TRUE(has("Server is connected")) << result.out;
    EXPECT_TRUE(has("This device does not require upgrading the Arm")) << result.out;
    EXPECT_TRUE(has("Upgrade FPGA successfully.......")) << result.out;
    EXPECT_EQ(instrument.FpgaVersion(), 17);
    EXPECT_EQ(downloads.Read("2024010101.dfu"), offered.Read("2024010101.dfu"));
    EXPECT_EQ(downloads.Read("17.bin"), offered.Read("17.bin"));
}

}  // namespace
}  // namespace qv::updater::e2e
