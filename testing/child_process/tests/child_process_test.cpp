// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The child-process helper every end-to-end suite starts its programs with:
// what environment a child sees, that its arguments arrive as given, how its
// end is reported, and that a child that never ends is killed at the
// deadline. The child is the suite's own probe (child_probe.cpp).
#include "qv/testing/child_process.h"

#include <gtest/gtest.h>

#include <csignal>

#include "qv/portable/environment.h"

namespace qv::test {
namespace {

using namespace std::chrono_literals;
using portable::SetEnvironment;
using portable::UnsetEnvironment;

std::string Probe(const std::vector<std::string>& steps, const Environment& environment = {}) {
    const ChildResult result = RunToEnd(CHILD_PROBE_PATH, steps, 30s, environment);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return result.out;
}

// The variables that would lead a child to another bus, proxy or display
// stay behind; the test's own variables reach it; an extra entry replaces
// an inherited one of the same name.
TEST(ChildProcess, EnvironmentIsTheTestsWithoutTheMisleadingVariables) {
    SetEnvironment("QV_USB_SIM", "/inherited.sock");
    SetEnvironment("DISPLAY", ":99");
    SetEnvironment("QV_CHILD_TEST_KEPT", "kept");
    SetEnvironment("QV_CHILD_TEST_UTF8", "Messger\xC3\xA4t \xE6\xB3\xA2\xE5\xBD\xA2");
    EXPECT_EQ(Probe({"env", "QV_USB_SIM", "env", "DISPLAY", "env", "QV_CHILD_TEST_KEPT", "env", "QV_CHILD_TEST_UTF8"}),
              "[]\n[]\n[kept]\n[Messger\xC3\xA4t \xE6\xB3\xA2\xE5\xBD\xA2]\n");
    EXPECT_EQ(Probe({"env", "QV_USB_SIM", "env", "QV_CHILD_TEST_KEPT"},
                    {"QV_USB_SIM=/given.sock", "QV_CHILD_TEST_KEPT=new"}),
              "[/given.sock]\n[new]\n");
    UnsetEnvironment("QV_USB_SIM");
    UnsetEnvironment("DISPLAY");
    UnsetEnvironment("QV_CHILD_TEST_KEPT");
    UnsetEnvironment("QV_CHILD_TEST_UTF8");
}

// On Windows every argument goes through one command line and the child's
// runtime splits it again: blanks, quotes and backslashes must survive.
TEST(ChildProcess, ArgumentsArriveAsGiven) {
    EXPECT_EQ(Probe({"args", "plain", "", "two words", "say \"hi\"", "C:\\Program Files\\qv\\", "a\\\\\"b", "tab\tx",
                     "Messger\xC3\xA4t \xF0\x9F\x93\x88"}),
              "<plain>\n<>\n<two words>\n<say \"hi\">\n<C:\\Program Files\\qv\\>\n<a\\\\\"b>\n<tab\tx>\n"
              "<Messger\xC3\xA4t \xF0\x9F\x93\x88>\n");
}

TEST(ChildProcess, ReportsTheExitCodeOrTheSignalAndBothStreams) {
    const ChildResult exited = RunToEnd(CHILD_PROBE_PATH, {"out", "out", "err", "err", "exit", "3"}, 30s);
    EXPECT_EQ(exited.exitStatus, 3);
    EXPECT_EQ(exited.out, "out\n");
    EXPECT_EQ(exited.err, "err\n");

    ChildProcess waiting(CHILD_PROBE_PATH, {"out", "ready", "sleep", "30000"});
    ASSERT_TRUE(waiting.WaitForOut("ready", 30s));
    waiting.Signal(SIGTERM);
    const ChildResult ended = waiting.Finish(30s);
    EXPECT_FALSE(ended.timedOut);
    EXPECT_EQ(ended.exitStatus, 128 + SIGTERM);
}

// What Ctrl+C in a terminal does to a program that takes it: it ends in
// order, with its own exit code.
TEST(ChildProcess, AnInterruptReachesAProgramThatTakesStopRequests) {
    ChildProcess child(CHILD_PROBE_PATH, {"until-stop"});
    ASSERT_TRUE(child.WaitForOut("ready", 30s));
    // ThreadSanitizer's runtime loses now and then a signal that arrives
    // while the child is inside it (seen: the flag never set, a second
    // SIGINT taken): Ctrl+C pressed again, as a user would.
    bool stopped = false;
    for (int press = 0; press < 5 && !stopped; ++press) {
        child.Signal(SIGINT);
        stopped = child.WaitForOut("stopped", 2s);
    }
    EXPECT_TRUE(stopped);
    const ChildResult result = child.Finish(30s);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
}

TEST(ChildProcess, WaitsForTheNthOccurrenceAndGivesUpWhenTheStreamEnds) {
    ChildProcess child(CHILD_PROBE_PATH, {"out", "tick", "out", "tick", "out", "tock"});
    EXPECT_TRUE(child.WaitForOut("tick", 30s, 2));
    EXPECT_FALSE(child.WaitForOut("tick", 30s, 3));
    EXPECT_EQ(child.out(), "tick\ntick\ntock\n");
    EXPECT_EQ(child.Finish(30s).exitStatus, 0);
}

TEST(ChildProcess, AChildStillRunningAtTheDeadlineIsKilled) {
    ChildProcess child(CHILD_PROBE_PATH, {"sleep", "30000"});
    const ChildResult result = child.Finish(100ms);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitStatus, kKilledStatus);
}

TEST(ChildProcess, AProgramThatCannotBeStartedSaysSo) {
    const ChildResult result = RunToEnd("/nonexistent/program", {}, 30s);
    EXPECT_NE(result.exitStatus, 0);
}

}  // namespace
}  // namespace qv::test
