// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <pthread.h>
#include <signal.h>

#include <initializer_list>

#include "qv/portable/program_signals.h"

namespace qv::portable {

namespace {

// Offers two ways to receive stop signals: CatchStopRequests installs a handler that sets a flag
// for StopRequested to poll, while TakeProgramSignals blocks the signals so that
// WaitForProgramSignal can collect them with sigwait. Blocking has to come before the wait.
volatile sig_atomic_t stopRequested = 0;

void OnStopSignal(int) { stopRequested = 1; }

sigset_t WaitedSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) sigaddset(&signals, signal);
    return signals;
}

}  // namespace

void CatchStopRequests() {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return stopRequested != 0; }

void TakeProgramSignals() {
    const sigset_t signals = WaitedSignals();
    // The mask belongs to the calling thread and is inherited by threads it starts later, so this
    // goes before they start.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

bool RequestStop(int processId) { return ::kill(processId, SIGTERM) == 0; }

ProgramSignal WaitForProgramSignal() {
    const sigset_t signals = WaitedSignals();
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    return signal == SIGUSR1 ? ProgramSignal::kUser : ProgramSignal::kStop;
}

}  // namespace qv::portable
