// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/program_signals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace qv::portable {
namespace {

TEST(ProgramSignals, ARequestForAProgramThatIsNotThereFails) { EXPECT_FALSE(RequestStop(0x7FFFFFF0)); }

// Windows has no way to raise a console control event on the own process
// alone; the child-process tests cover that. Its stand-in for SIGTERM is
// the program's stop event.
#ifdef _WIN32

TEST(ProgramSignals, AStopRequestThroughTheProgramsEventSetsTheFlag) {
    CatchStopRequests();
    ASSERT_TRUE(RequestStop(static_cast<int>(::GetCurrentProcessId())));
    for (int i = 0; i < 500 && !StopRequested(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(StopRequested());
}

#else

TEST(ProgramSignals, AStopRequestSetsTheFlagInsteadOfEndingTheProgram) {
    CatchStopRequests();
    std::raise(SIGINT);
    EXPECT_TRUE(StopRequested());
}

TEST(ProgramSignals, HeldSignalsAreTakenInOrderByTheWait) {
    TakeProgramSignals();
    std::raise(SIGUSR1);
    EXPECT_EQ(WaitForProgramSignal(), ProgramSignal::kUser);
    for (int stop : {SIGTERM, SIGHUP, SIGINT}) {
        std::raise(stop);
        EXPECT_EQ(WaitForProgramSignal(), ProgramSignal::kStop) << stop;
    }
}

#endif

}  // namespace
}  // namespace qv::portable
