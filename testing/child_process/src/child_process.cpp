// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What a child's run is on every system: its environment, the waits for its
// output, its end. Starting, reading and ending it are the systems' own
// (child_process_posix.cpp, child_process_windows.cpp).
#include "qv/testing/child_process.h"

#include <algorithm>

#include "child_environment.h"
#include "qv/portable/environment.h"

namespace qv::test {

namespace {

using Clock = std::chrono::steady_clock;

// An entry without '=' comes back whole, because find then gives npos and substr takes everything.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Variables that would lead the child elsewhere than the test intends.
bool IsDroppedVariable(const std::string& name) {
    static const char* const dropped[] = {"QV_USB_SIM", "http_proxy",  "https_proxy",     "HTTP_PROXY",
                                          "HTTPS_PROXY", "all_proxy",  "ALL_PROXY",       "DISPLAY",
                                          "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    return std::any_of(std::begin(dropped), std::end(dropped), [&](const char* d) { return name == d; });
}

// Counts without overlap, since each search resumes behind the last match: "aa" is found once in
// "aaa" and twice in "aaaa". `part` must not be empty, or the search would never move on.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

}  // namespace

// Only inherited entries are filtered. The extra ones are appended as given, so a test can still
// hand its child a QV_USB_SIM of its own. Names are compared case-sensitively.
std::vector<std::string> ChildEnvironment(const Environment& extra) {
    const auto isReplaced = [&](const std::string& name) {
        return std::any_of(extra.begin(), extra.end(), [&](const std::string& e) { return NameOf(e) == name; });
    };
    std::vector<std::string> entries;
    for (std::string& entry : portable::EnvironmentEntries()) {
        const std::string name = NameOf(entry);
        if (!IsDroppedVariable(name) && !isReplaced(name)) entries.push_back(std::move(entry));
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

// After Finish pid_ is -1 and only the streams are left to close. Otherwise the child is killed
// and also waited for, so that no ended process stays behind unreaped.
ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        Kill();
        bool timedOut = false;
        Reap(Clock::now(), timedOut);
    }
    CloseStreams();
}

// `collected` refers to out_ or err_ itself, which Pump appends to, so each check sees the new
// output. The first check comes before any reading: text collected by an earlier wait counts, even
// with a timeout of zero.
bool ChildProcess::WaitFor(const std::string& collected, const std::string& text, std::chrono::milliseconds timeout,
                           int occurrences) {
    const auto found = [&] { return Occurrences(collected, text) >= occurrences; };
    const auto deadline = Clock::now() + timeout;
    while (!found()) {
        if (Clock::now() >= deadline || !Pump(deadline)) return found();
    }
    return true;
}

bool ChildProcess::WaitForOut(const std::string& text, std::chrono::milliseconds timeout, int occurrences) {
    return WaitFor(out_, text, timeout, occurrences);
}

bool ChildProcess::WaitForErr(const std::string& text, std::chrono::milliseconds timeout) {
    return WaitFor(err_, text, timeout, 1);
}

ChildResult ChildProcess::Finish(std::chrono::milliseconds timeout) {
    ChildResult result;
    const auto deadline = Clock::now() + timeout;
    // The pipes are emptied before the wait for the end, because a child blocked on writing to a
    // full pipe would never exit. If the deadline passes here, Reap gets it already expired and
    // kills a child that is still running.
    while (Clock::now() < deadline && Pump(deadline)) {
    }
    // Both streams ended: the child is leaving; give it until the deadline.
    if (pid_ > 0) result.exitStatus = Reap(deadline, result.timedOut);
    result.out = out_;
    result.err = err_;
    return result;
}

ChildResult RunToEnd(const std::string& program, const std::vector<std::string>& arguments,
                     std::chrono::milliseconds timeout, const Environment& extraEnvironment) {
    ChildProcess child(program, arguments, extraEnvironment);
    if (!child.started()) {
        ChildResult result;
        result.err = "cannot start " + program;
        return result;
    }
    return child.Finish(timeout);
}

}  // namespace qv::test
