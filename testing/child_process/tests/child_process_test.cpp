// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The child-process helper every end-to-end suite starts its programs with:
// what environment a child sees, how its end is reported, and that a child
// that never ends is killed at the deadline.
#include "qv/testing/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

namespace qv::test {
namespace {

using namespace std::chrono_literals;

std::string Shell(const std::string& script, const Environment& environment = {}) {
    const ChildResult result = RunToEnd("/bin/sh", {"-c", script}, 30s, environment);
    EXPECT_FALSE(result.timedOut) << script;
    return result.out;
}

// The variables that would lead a child to another bus, proxy or display
// stay behind; the test's own variables reach it; an extra entry replaces
// an inherited one of the same name.
TEST(ChildProcess, EnvironmentIsTheTestsWithoutTheMisleadingVariables) {
    ::setenv("QV_USB_SIM", "/inherited.sock", 1);
    ::setenv("DISPLAY", ":99", 1);
    ::setenv("QV_CHILD_TEST_KEPT", "kept", 1);
    EXPECT_EQ(Shell("echo \"[$QV_USB_SIM][$DISPLAY][$QV_CHILD_TEST_KEPT]\""), "[][][kept]\n");
    EXPECT_EQ(Shell("echo \"[$QV_USB_SIM][$QV_CHILD_TEST_KEPT]\"", {"QV_USB_SIM=/given.sock", "QV_CHILD_TEST_KEPT=new"}),
              "[/given.sock][new]\n");
    ::unsetenv("QV_USB_SIM");
    ::unsetenv("DISPLAY");
    ::unsetenv("QV_CHILD_TEST_KEPT");
}

TEST(ChildProcess, ReportsTheExitCodeOrTheSignalAndBothStreams) {
    const ChildResult exited = RunToEnd("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}, 30s);
    EXPECT_EQ(exited.exitStatus, 3);
    EXPECT_EQ(exited.out, "out\n");
    EXPECT_EQ(exited.err, "err\n");

    ChildProcess waiting("/bin/sh", {"-c", "echo ready; exec sleep 30"});
    ASSERT_TRUE(waiting.WaitForOut("ready", 30s));
    waiting.Signal(SIGTERM);
    const ChildResult ended = waiting.Finish(30s);
    EXPECT_FALSE(ended.timedOut);
    EXPECT_EQ(ended.exitStatus, 128 + SIGTERM);
}

TEST(ChildProcess, WaitsForTheNthOccurrenceAndGivesUpWhenTheStreamEnds) {
    ChildProcess child("/bin/sh", {"-c", "echo tick; echo tick; echo tock"});
    EXPECT_TRUE(child.WaitForOut("tick", 30s, 2));
    EXPECT_FALSE(child.WaitForOut("tick", 30s, 3));
    EXPECT_EQ(child.out(), "tick\ntick\ntock\n");
    EXPECT_EQ(child.Finish(30s).exitStatus, 0);
}

TEST(ChildProcess, AChildStillRunningAtTheDeadlineIsKilled) {
    ChildProcess child("/bin/sh", {"-c", "exec sleep 30"});
    const ChildResult result = child.Finish(100ms);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 128 + SIGKILL);
}

TEST(ChildProcess, AProgramThatCannotBeStartedSaysSo) {
    const ChildResult result = RunToEnd("/nonexistent/program", {}, 30s);
    EXPECT_NE(result.exitStatus, 0);
}

}  // namespace
}  // namespace qv::test
