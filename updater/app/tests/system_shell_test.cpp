// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "shell.h"

namespace qv::updater {
namespace {

class SystemShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) / ("qv-shell-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The child is not waited for: poll for its file, at most 10 s.
    static std::string WaitForFile(const std::filesystem::path& path) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::filesystem::exists(path / "done")) {
                std::ifstream in(path / "text");
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "<no file>";
    }

    std::filesystem::path folder_;
};

TEST_F(SystemShellTest, FindsProgramsOnThePathOnly) {
    Shell& shell = SystemShell();
    EXPECT_TRUE(shell.HasProgram("sh"));
    EXPECT_FALSE(shell.HasProgram("qv-no-such-program"));
    EXPECT_FALSE(shell.HasProgram(""));
    EXPECT_TRUE(shell.HasProgram("/bin/sh"));
    EXPECT_FALSE(shell.HasProgram(folder_.string())) << "a folder is not a program";
}

// Arguments reach the program byte for byte: nothing reads them as shell text.
TEST_F(SystemShellTest, StartsAProgramWithItsArgumentsVerbatim) {
    const std::string awkward = "a b;'c' \"d\" $(echo e) `f` *";
    const std::string script = "printf %s \"$1\" > \"$2/text\" && : > \"$2/done\"";
    ASSERT_TRUE(SystemShell().StartProgram("sh", {"-c", script, "sh", awkward, folder_.string()}));
    EXPECT_EQ(WaitForFile(folder_), awkward);
}

TEST_F(SystemShellTest, AProgramThatCannotBeStartedIsReported) {
    EXPECT_FALSE(SystemShell().StartProgram("qv-no-such-program", {}));
    EXPECT_FALSE(SystemShell().StartProgram((folder_ / "missing").string(), {"x"}));
}

}  // namespace
}  // namespace qv::updater
