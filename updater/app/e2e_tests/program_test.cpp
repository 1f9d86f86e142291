// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The program as a whole: its command line, what it ships beside itself, and
// that the headless and picture modes need no display.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e_fixtures.h"

namespace qv::updater::e2e {
namespace {

using namespace std::chrono_literals;

// A file that cannot be opened reads as "", just like an empty one, so callers must check for
// existence themselves.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Program, AUsageErrorIsOneLineAndStatusTwo) {
    // Three kinds of mistake: a value that is not supported, an unknown option, and an option
    // whose value is missing.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--cli", "--lang", "fr"}, {"--bogus"}, {"--cli", "--device-type"}}) {
        const ChildResult result = RunToEnd(kUpdaterProgram, arguments, 30s);
        SCOPED_TRACE(arguments.back());
        EXPECT_EQ(result.exitStatus, 2);
        EXPECT_EQ(result.out, "");
        // With start position 0, rfind can match only at the very beginning, so this is a prefix
        // test.
        EXPECT_EQ(result.err.rfind("LyraAutoUpdate: ", 0), 0u) << result.err;
        EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    }
}

TEST(Program, AMissingFirmwareFolderIsAUsageError) {
    // The parent is new and empty, so "gone" cannot exist below it.
    TempFolder parent("missing");
    const ChildResult result = RunToEnd(kUpdaterProgram, {"--cli", "--local", "--firmware-dir", parent / "gone"}, 30s);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("is not a folder"), std::string::npos) << result.err;
}

TEST(Program, HelpGoesToStandardOutputWithStatusZero) {
    const ChildResult result = RunToEnd(kUpdaterProgram, {"--help"}, 30s);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out.rfind("Usage: LyraAutoUpdate", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
}

// The window's DFU-driver button and Rescue box name these files in the
// program's own folder; the build tree must hold them as an installation does.
TEST(Program, ShippedFilesLieBesideTheProgram) {
    const std::filesystem::path folder = std::filesystem::path(kUpdaterProgram).parent_path();
    const std::filesystem::path dist = QV_DIST_DIR;
    for (const char* name : {"Driver/linux/install-udev-rules.sh", "Driver/linux/60-qv-instrument.rules",
                             "rescure.txt", "rescure_en.txt"}) {
        SCOPED_TRACE(name);
        // This has to come before the comparison: two missing files would both read as "" and pass
        // as equal.
        ASSERT_TRUE(std::filesystem::is_regular_file(folder / name));
        EXPECT_EQ(FileBytes(folder / name), FileBytes(dist / name)) << "a stale copy";
    }
    // Equal bytes say nothing about permissions, so the owner's execute bit is checked separately.
    struct stat info {};
    ASSERT_EQ(::stat((folder / "Driver/linux/install-udev-rules.sh").c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR) << "pkexec runs the installer as a program";
}

// ChildProcess removes the display variables from the child's environment, so this holds even when
// the tests are run from a desktop session.
TEST(Program, AScreenshotNeedsNoDisplay) {
    TempFolder folder("screenshot");
    const std::string picture = folder / "window.png";
    const ChildResult result =
        RunToEnd(kUpdaterProgram, {"--screenshot", picture, "--lang", "zh"}, 60s);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // These are the eight signature bytes that open a PNG file. If no picture was written, Read
    // gives "" and the comparison fails.
    EXPECT_EQ(folder.Read("window.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace qv::updater::e2e
