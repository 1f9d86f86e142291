// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The libusb backend, the bus selection, the clock, debug output and message box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "qv/platform/clock.h"
#include "qv/platform/debug_output.h"
#include "qv/platform/fake_clock.h"
#include "qv/platform/fake_usb_bus.h"
#include "qv/platform/message_box.h"
#include "qv/platform/usb_backends.h"
#include "qv/platform/usb_path.h"

namespace qv::platform {
namespace {

// Exercises the process-wide services of the platform layer. Where a test replaces a service, it
// installs a fake or a callback, calls the public function and checks what the replacement saw.
// Scoped objects put the bus and the clock back at the end of their block, while the debug sink
// and the message box handler stay until they are set to null, so tests reset them before the
// locals they point to go away. Environment changes are made inside death-test children and so
// don't reach the other tests.
void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value);
#else
    // The last argument makes setenv replace a value that is already there, as _putenv_s does by
    // itself; otherwise a QV_DEBUG inherited from the shell would decide the result.
    setenv(name, value, 1);
#endif
}

#ifndef _WIN32

TEST(LibusbBus, EnumerationRunsAndBogusPathsDoNotOpen) {
    // On a machine without USB (or without instruments) this finds nothing;
    // whatever it finds must carry the path form the transport matches.
    for (auto cls : {UsbInterfaceClass::Instrument, UsbInterfaceClass::Dfu}) {
        for (const auto& info : LibusbBus().ListInterfaces(cls)) {
            // With a start position of 0, rfind can match only at index 0, so this is a prefix
            // test; any other path gives npos.
            EXPECT_EQ(info.path.rfind("usb#vid_", 0), 0u) << info.path;
        }
    }
    EXPECT_EQ(LibusbBus().Open("usb#vid_0483&pid_7a10#bus99-port9#if0"), nullptr);
    EXPECT_EQ(LibusbBus().Open(""), nullptr);
}

#endif

TEST(UsbInterfacePath, LowerCaseIdsAndOnePathPerPortAndInterface) {
    struct Case {
        std::uint16_t vid, pid;
        std::uint8_t bus;
        std::vector<std::uint8_t> ports;
        std::uint8_t address, interface;
        const char* path;
    };
    // Rows two and three change only the interface or the bus of row one, and each must give a
    // path of its own. Ports 1 and 4 join as "1.4" and address 9 stays out of the path; only the
    // last row, which has no ports, falls back to "addr7". Its 0x00EF keeps the leading zeros.
    const Case cases[] = {
        {0x0483, 0x7A10, 1, {1, 4}, 9, 0, "usb#vid_0483&pid_7a10#bus1-port1.4#if0"},
        {0x0483, 0x7A10, 1, {1, 4}, 9, 1, "usb#vid_0483&pid_7a10#bus1-port1.4#if1"},
        {0x0483, 0x7A10, 2, {1, 4}, 9, 0, "usb#vid_0483&pid_7a10#bus2-port1.4#if0"},
        {0x0483, 0xDF11, 3, {2}, 5, 0, "usb#vid_0483&pid_df11#bus3-port2#if0"},
        {0xABCD, 0x00EF, 1, {}, 7, 2, "usb#vid_abcd&pid_00ef#bus1-addr7#if2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UsbInterfacePath(c.vid, c.pid, c.bus, c.ports, c.address, c.interface), c.path);
    }
}

TEST(UsbBusSelection, OverrideWinsUntilRemoved) {
    FakeUsbBus bus;
    {
        // The inner block ends the override while `bus` still exists, so the checks after it can
        // compare addresses with a live object.
        ScopedUsbBusOverride use(bus);
        EXPECT_EQ(&ActiveUsbBus(), &bus);
    }
#ifndef _WIN32
    EXPECT_EQ(&ActiveUsbBus(), &LibusbBus());
#endif
    EXPECT_NE(&ActiveUsbBus(), &bus);
}

TEST(Clock, RealTickAdvancesWithSleep) {
    const std::uint32_t start = TickCount();
    SleepMs(20);
    // Unsigned subtraction works modulo 2^32: a start of 0xFFFFFFF0 and a later tick of 0x10 would
    // give 0x20, which is 32 ms.
    const std::uint32_t elapsed = TickCount() - start;  // wrap-safe
    // One less than the 20 slept leaves room for rounding to whole milliseconds. There is no upper
    // limit, because a busy machine may sleep longer.
    EXPECT_GE(elapsed, 19u);
}

TEST(Clock, FakeClockReplacesTickAndSleep) {
    {
        FakeClock clock(0xFFFFFFF0u);
        EXPECT_EQ(TickCount(), 0xFFFFFFF0u);
        SleepMs(32);  // wraps
        // 0xFFFFFFF0 + 32 is 0x100000010, of which 32 bits keep 0x10.
        EXPECT_EQ(TickCount(), 0x10u);
        EXPECT_EQ(clock.Sleeps(), std::vector<std::uint32_t>{32});
    }
    EXPECT_NE(TickCount(), 0x10u);
}

TEST(DebugOutput, LinesEndWithOneNewlineAndLongTextIsCut) {
    std::vector<std::string> lines;
    // A lambda without captures converts to a plain function pointer, so the vector has to travel
    // through the context pointer. push_back copies the text into a string of its own.
    OverrideDebugSink([](const char* text, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(text); },
                      &lines);
    DebugOutput("socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) Faild");
    DebugPrintf("Rec %d time %d\n", 10, 1234);
    DebugPrintf("%s", std::string(3000, 'x').c_str());
    OverrideDebugSink(nullptr, nullptr);
    ASSERT_EQ(lines.size(), 3u);
    // The missing newline is added here, while the next line, which brought its own, gets no
    // second one.
    EXPECT_EQ(lines[0], "socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) Faild\n");
    EXPECT_EQ(lines[1], "Rec 10 time 1234\n");
    EXPECT_EQ(lines[2].size(), 1024u);
}

TEST(DebugOutputDeathTest, GoesToStderrOnlyWhenQvDebugIsOne) {
    // Each case runs in a fresh process: QV_DEBUG is read once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit ends the child; a statement that simply returned would fail the death test. The
    // pattern is matched against the child's stderr.
    EXPECT_EXIT(
        {
            SetEnvironment("QV_DEBUG", "1");
            DebugOutput("Rec 10 time 1234");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^Rec 10 time 1234\n$");
    // The value "0" must count as off, so being set is not enough to turn the output on.
    EXPECT_EXIT(
        {
            SetEnvironment("QV_DEBUG", "0");
            DebugOutput("Rec 10 time 1234");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^$");
}

// A host's handler takes every message, with its context, and the system's
// dialog never comes up: on Windows a MessageBoxA would hold this test.
TEST(MessageBox, AnInstalledHandlerTakesTheMessageInsteadOfTheSystemDialog) {
    struct Seen {
        std::vector<std::string> lines;
    } seen;
    SetMessageBoxHandler(
        [](const char* text, const char* caption, void* context) {
            static_cast<Seen*>(context)->lines.push_back(std::string(caption) + ": " + text);
        },
        &seen);
    ShowMessageBox("WSAStartup failed with error 10091\n", "Error");
    // Null text and caption reach the handler as empty strings, which leaves just ": ". The
    // handler relies on this, since building a std::string from a null pointer is undefined.
    ShowMessageBox(nullptr, nullptr);
    SetMessageBoxHandler(nullptr, nullptr);
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"Error: WSAStartup failed with error 10091\n", ": "}));
}

#ifndef _WIN32
TEST(MessageBox, DefaultPrintsCaptionAndTextToStderr) {
    testing::internal::CaptureStderr();
    ShowMessageBox("WSAStartup failed with error 10091\n", "Error");
    // The message's own newline is kept and the default adds another, hence two at the end.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: WSAStartup failed with error 10091\n\n");
}

TEST(MessageBox, ReplacedHandlerGetsContextAndNullRestoresDefault) {
    int calls = 0;
    SetMessageBoxHandler([](const char*, const char*, void* context) { ++*static_cast<int*>(context); }, &calls);
    ShowMessageBox("t", "c");
    SetMessageBoxHandler(nullptr, nullptr);
    testing::internal::CaptureStderr();
    ShowMessageBox("t", "c");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "c: t\n");
    // Still 1 after two messages: the second went to stderr and not to the handler as well.
    EXPECT_EQ(calls, 1);
}
#endif

}  // namespace
}  // namespace qv::platform
