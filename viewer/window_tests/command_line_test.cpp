// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The built qvscope asked for its help or its version on a machine with no
// display (the child's environment has no DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM): it prints the text and ends well, as a terminal program;
// and, offscreen, refuses a wrong count of screenshot frames.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "qv/testing/child_process.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

struct TextCase {
    const char* option;
    std::vector<std::string> expected;
    friend void PrintTo(const TextCase& textCase, std::ostream* out) { *out << textCase.option; }
};

class QvscopeWithoutDisplay : public ::testing::TestWithParam<TextCase> {};

TEST_P(QvscopeWithoutDisplay, PrintsAndEndsWell) {
    // A settings folder of its own, so the user's language choice plays no part.
    const std::string config = (std::filesystem::temp_directory_path() / "qvscope_no_settings").string();
    const qv::test::ChildResult result =
        qv::test::RunToEnd(QVSCOPE_PATH, {GetParam().option}, 30s, {"XDG_CONFIG_HOME=" + config});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    for (const std::string& text : GetParam().expected) EXPECT_NE(result.out.find(text), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Options, QvscopeWithoutDisplay,
                         ::testing::Values(TextCase{"--help", {"Usage:", "--tcp <HOST:PORT>", "--version", "--screenshot-frames <N>"}},
                                           TextCase{"-h", {"Usage:", "--slot <N>"}},
                                           TextCase{"--version", {"qvscope ", "MIT licence"}}),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.option)) {
                                 if (c != '-') name += c;
                             }
                             return name;
                         });

// A count of frames for the screenshot outside 1 .. 10000, or not a number:
// refused at once, as a usage error, before any instrument is opened.
TEST(QvscopeScreenshotFrames, RefusesACountOutsideItsRange) {
    const std::string config = (std::filesystem::temp_directory_path() / "qvscope_no_settings").string();
    for (const char* count : {"0", "10001", "many"}) {
        const qv::test::ChildResult result =
            qv::test::RunToEnd(QVSCOPE_PATH, {"--screenshot", "never.png", "--screenshot-frames", count}, 30s,
                               {"XDG_CONFIG_HOME=" + config, "QT_QPA_PLATFORM=offscreen"});
        ASSERT_FALSE(result.timedOut) << count;
        EXPECT_EQ(result.exitStatus, 2) << count;
        EXPECT_NE(result.err.find("--screenshot-frames"), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace qvscope
