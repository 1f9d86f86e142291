// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include "child_environment.h"
#include "qv/portable/command_line.h"
#include "qv/portable/program_signals.h"
#include "qv/portable/wide_text.h"
#include "qv/testing/child_process.h"

namespace qv::test {

namespace {

using Clock = std::chrono::steady_clock;

HANDLE AsHandle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }
std::intptr_t AsInteger(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// "NAME=value\0...\0\0" in UTF-16, as CREATE_UNICODE_ENVIRONMENT takes it.
std::wstring EnvironmentBlock(const std::vector<std::string>& entries) {
    std::wstring block;
    for (const std::string& entry : entries) {
        block += portable::WideFromUtf8(entry);
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

// A pipe whose read end stays with the test and whose write end the child
// inherits as its standard output or error.
bool MakeOutputPipe(HANDLE& readEnd, HANDLE& writeEnd) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return false;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    return true;
}

void CloseIfOpen(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}

// What a pipe holds now, without waiting: true while it may bring more.
bool Drain(std::intptr_t& stream, std::string& sink, bool& gotSome) {
    if (stream == -1) return false;
    DWORD available = 0;
    if (!::PeekNamedPipe(AsHandle(stream), nullptr, 0, nullptr, &available, nullptr)) {
        HANDLE handle = AsHandle(stream);
        CloseIfOpen(handle);  // ERROR_BROKEN_PIPE: the child closed its end
        stream = -1;
        return false;
    }
    while (available > 0) {
        char buffer[65536];
        DWORD got = 0;
        const DWORD wanted = std::min<DWORD>(available, sizeof buffer);
        if (!::ReadFile(AsHandle(stream), buffer, wanted, &got, nullptr) || got == 0) break;
        sink.append(buffer, got);
        available -= got;
        gotSome = true;
    }
    return true;
}

// A console control event reaches only the processes of the sender's own
// console: the test joins the child's for the moment of sending, ignoring
// the event itself, and goes back to its parent's console afterwards.
bool SendConsoleBreak(DWORD processId) {
    ::FreeConsole();
    bool sent = false;
    if (::AttachConsole(processId)) {
        ::SetConsoleCtrlHandler(nullptr, TRUE);
        sent = ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, processId) != 0;
        ::FreeConsole();
        ::SetConsoleCtrlHandler(nullptr, FALSE);
    }
    ::AttachConsole(ATTACH_PARENT_PROCESS);
    return sent;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const Environment& extraEnvironment) {
    HANDLE outRead = INVALID_HANDLE_VALUE;
    HANDLE outWrite = INVALID_HANDLE_VALUE;
    HANDLE errRead = INVALID_HANDLE_VALUE;
    HANDLE errWrite = INVALID_HANDLE_VALUE;
    if (!MakeOutputPipe(outRead, outWrite)) return;
    if (!MakeOutputPipe(errRead, errWrite)) {
        CloseIfOpen(outRead);
        CloseIfOpen(outWrite);
        return;
    }
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nullInput = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                     OPEN_EXISTING, 0, nullptr);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullInput;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::wstring commandLine = portable::WideFromUtf8(portable::JoinCommandLine(program, arguments));
    std::wstring environment = EnvironmentBlock(ChildEnvironment(extraEnvironment));
    PROCESS_INFORMATION started{};
    // A console of its own without a window (a test has none to share, and
    // Ctrl+Break goes to a console's processes) and a process group of its
    // own, so that the break reaches the child alone.
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW;
    if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, environment.data(), nullptr,
                         &startup, &started)) {
        ::CloseHandle(started.hThread);
        process_ = AsInteger(started.hProcess);
        pid_ = static_cast<pid_t>(started.dwProcessId);
    }
    CloseIfOpen(nullInput);
    CloseIfOpen(outWrite);
    CloseIfOpen(errWrite);
    outStream_ = AsInteger(outRead);
    errStream_ = AsInteger(errRead);
}

void ChildProcess::CloseStreams() {
    for (std::intptr_t* stream : {&outStream_, &errStream_}) {
        HANDLE handle = AsHandle(*stream);
        if (*stream != -1) CloseIfOpen(handle);
        *stream = -1;
    }
}

void ChildProcess::Kill() {
    if (process_ != -1) ::TerminateProcess(AsHandle(process_), kKilledStatus);
}

// Anonymous pipes have no overlapped reads; a peek every millisecond keeps
// the waits bounded without a reader thread per stream.
bool ChildProcess::Pump(Clock::time_point deadline) {
    while (true) {
        bool gotSome = false;
        const bool outOpen = Drain(outStream_, out_, gotSome);
        const bool errOpen = Drain(errStream_, err_, gotSome);
        if (!outOpen && !errOpen) return false;
        if (gotSome || Clock::now() >= deadline) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ChildProcess::Signal(int signal) {
    if (process_ == -1) return;
    const bool stopRequest = signal == SIGINT || signal == SIGTERM;
    if (signal == SIGINT && SendConsoleBreak(static_cast<DWORD>(pid_))) return;
    if (stopRequest && portable::RequestStop(pid_)) return;
    ::TerminateProcess(AsHandle(process_), static_cast<UINT>(128 + signal));
}

int ChildProcess::Reap(Clock::time_point deadline, bool& timedOut) {
    HANDLE process = AsHandle(process_);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (::WaitForSingleObject(process, static_cast<DWORD>(std::max<long long>(0, left.count()))) != WAIT_OBJECT_0) {
        timedOut = true;
        ::TerminateProcess(process, kKilledStatus);
        ::WaitForSingleObject(process, INFINITE);
    }
    DWORD code = 0;
    const int status = ::GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
    ::CloseHandle(process);
    process_ = -1;
    pid_ = -1;
    return status;
}

}  // namespace qv::test
