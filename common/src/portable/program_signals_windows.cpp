// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "qv/portable/program_signals.h"

namespace qv::portable {

namespace {

std::atomic<bool> stopRequested{false};
std::mutex waitMutex;
std::condition_variable waitWake;
int pendingStops = 0;

// Windows runs the handler on a thread of its own, so it may take a lock.
// TRUE keeps the default handler (which ends the process at once) away.
BOOL WINAPI OnConsoleControl(DWORD) {
    stopRequested = true;
    {
        std::lock_guard<std::mutex> lock(waitMutex);
        ++pendingStops;
    }
    waitWake.notify_all();
    return TRUE;
}

}  // namespace

void CatchStopRequests() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool StopRequested() { return stopRequested; }

void TakeProgramSignals() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

ProgramSignal WaitForProgramSignal() {
    std::unique_lock<std::mutex> lock(waitMutex);
    waitWake.wait(lock, [] { return pendingStops > 0; });
    --pendingStops;
    return ProgramSignal::kStop;
}

}  // namespace qv::portable
