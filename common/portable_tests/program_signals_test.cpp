// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/program_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace qv::portable {
namespace {

// Windows has no way to raise a console control event on the own process
// alone; the programs' end-to-end tests cover it there.
#ifndef _WIN32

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
