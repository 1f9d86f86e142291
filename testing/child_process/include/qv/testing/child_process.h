// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A built program run as a child of a test: its standard output and error
// collected, standard input the null device (so never a terminal), every
// wait bounded. A child still running when the object goes is killed.
// posix_spawn on POSIX; CreateProcessW on Windows, with the arguments quoted
// by the Microsoft runtime's rules and the environment in UTF-16.
//
//   qv::test::ChildProcess child(QVCTL_PATH, {"list"}, {"QV_USB_SIM=" + socket});
//   child.WaitForOut("ready", 10s);
//   const qv::test::ChildResult result = child.Finish(5s);
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qv::test {

// Entries of the form "NAME=value".
using Environment = std::vector<std::string>;

// The exit status of a child killed at its deadline (as by SIGKILL; Windows
// has no signals, and its children are ended with this code).
inline constexpr int kKilledStatus = 128 + 9;

struct ChildResult {
    bool timedOut = false;  // killed at the deadline
    int exitStatus = -1;    // the exit code, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

class ChildProcess {
public:
    // Starts `program` (looked up on PATH unless it holds a '/'; on
    // Windows as CreateProcessW looks a program up) with
    // `arguments`. The environment is the test's, without QV_USB_SIM, the
    // proxy variables and the display variables, with `extraEnvironment`
    // (replacing an inherited variable of the same name).
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const Environment& extraEnvironment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The child's process id while it runs (-1 once finished or never started).
    pid_t pid() const { return pid_; }
    // Collects output until `text` has appeared `occurrences` times on
    // standard output, at most `timeout`; true if it did.
    bool WaitForOut(const std::string& text, std::chrono::milliseconds timeout, int occurrences = 1);
    bool WaitForErr(const std::string& text, std::chrono::milliseconds timeout);
    // POSIX: sends `signal`. Windows: SIGINT becomes Ctrl+Break to the
    // child's console (what a console control handler takes as Ctrl+C);
    // SIGINT and SIGTERM, where that cannot be sent, a stop request through
    // qv::portable::RequestStop; any other signal, or a child that takes no
    // stop request, ends it with exit code 128 + `signal`.
    void Signal(int signal);
    // Collects the rest of the output and waits for the child's end, killing
    // it at the deadline.
    ChildResult Finish(std::chrono::milliseconds timeout);

    // What the child has written so far.
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    // Reads what is there, waiting at most until `deadline`; false once both
    // streams have ended.
    bool Pump(std::chrono::steady_clock::time_point deadline);
    bool WaitFor(const std::string& collected, const std::string& text, std::chrono::milliseconds timeout,
                 int occurrences);
    // Waits until `deadline` for the child's end (killing it then), closes
    // what refers to it; the exit status.
    int Reap(std::chrono::steady_clock::time_point deadline, bool& timedOut);
    void Kill();
    void CloseStreams();

    pid_t pid_ = -1;
    // Descriptors on POSIX; HANDLEs on Windows, as integers so that
    // <windows.h> stays out of every test (-1 is no handle on both).
    std::intptr_t process_ = -1;
    std::intptr_t outStream_ = -1;
    std::intptr_t errStream_ = -1;
    std::string out_;
    std::string err_;
};

// Runs a program to its end (at most `timeout`).
ChildResult RunToEnd(const std::string& program, const std::vector<std::string>& arguments,
                     std::chrono::milliseconds timeout, const Environment& extraEnvironment = {});

}  // namespace qv::test
