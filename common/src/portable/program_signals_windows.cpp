// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "qv/portable/program_signals.h"

namespace qv::portable {

namespace {

std::atomic<bool> stopRequested{false};
std::mutex waitMutex;
std::condition_variable waitWake;
int pendingStops = 0;

void NoteStopRequest() {
    stopRequested = true;
    {
        std::lock_guard<std::mutex> lock(waitMutex);
        ++pendingStops;
    }
    waitWake.notify_all();
}

// Windows runs the handler on a thread of its own, so it may take a lock.
// TRUE keeps the default handler (which ends the process at once) away.
BOOL WINAPI OnConsoleControl(DWORD) {
    NoteStopRequest();
    return TRUE;
}

std::wstring StopEventName(DWORD processId) { return L"Local\\qv-stop-request-" + std::to_wstring(processId); }

// A console control event reaches only the processes of the sender's
// console; a program started without one (by a service, or by a test under
// wine) is asked through this event instead.
void ListenForStopEvents() {
    static std::once_flag once;
    std::call_once(once, [] {
        HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, StopEventName(::GetCurrentProcessId()).c_str());
        if (event == nullptr) return;
        std::thread([event] {
            while (::WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0) NoteStopRequest();
        }).detach();
    });
}

void TakeStopRequests() {
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    ListenForStopEvents();
}

}  // namespace

void CatchStopRequests() { TakeStopRequests(); }

bool StopRequested() { return stopRequested; }

void TakeProgramSignals() { TakeStopRequests(); }

bool RequestStop(int processId) {
    HANDLE event = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, StopEventName(static_cast<DWORD>(processId)).c_str());
    if (event == nullptr) return false;
    const bool set = ::SetEvent(event) != 0;
    ::CloseHandle(event);
    return set;
}

ProgramSignal WaitForProgramSignal() {
    std::unique_lock<std::mutex> lock(waitMutex);
    waitWake.wait(lock, [] { return pendingStops > 0; });
    --pendingStops;
    return ProgramSignal::kStop;
}

}  // namespace qv::portable
