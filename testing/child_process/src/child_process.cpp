// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace qv::test {

namespace {

using Clock = std::chrono::steady_clock;

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Variables that would lead the child elsewhere than the test intends.
bool IsDroppedVariable(const std::string& name) {
    static const char* const dropped[] = {"QV_USB_SIM", "http_proxy",  "https_proxy",     "HTTP_PROXY",
                                          "HTTPS_PROXY", "all_proxy",  "ALL_PROXY",       "DISPLAY",
                                          "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    return std::any_of(std::begin(dropped), std::end(dropped), [&](const char* d) { return name == d; });
}

// The test's environment with the dropped variables out and the extra
// entries in, replacing inherited ones of the same name.
std::vector<std::string> ChildEnvironment(const Environment& extra) {
    const auto isReplaced = [&](const std::string& name) {
        return std::any_of(extra.begin(), extra.end(), [&](const std::string& e) { return NameOf(e) == name; });
    };
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string name = NameOf(*e);
        if (!IsDroppedVariable(name) && !isReplaced(name)) entries.emplace_back(*e);
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

int StatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const Environment& extraEnvironment) {
    int outPipe[2];
    int errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);

    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = ChildEnvironment(extraEnvironment);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argvPointers.data(), envpPointers.data()) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (outFd_ >= 0) ::close(outFd_);
    if (errFd_ >= 0) ::close(errFd_);
}

bool ChildProcess::Pump(Clock::time_point deadline) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (outFd_ < 0 && errFd_ < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const int ready = ::poll(fds, 2, static_cast<int>(std::max<long long>(0, left.count())));
    if (ready < 0 && errno != EINTR) return false;
    std::string* sinks[2] = {&out_, &err_};
    int* owners[2] = {&outFd_, &errFd_};
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buffer[65536];
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        if (got > 0) {
            sinks[i]->append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            ::close(*owners[i]);
            *owners[i] = -1;
        }
    }
    return outFd_ >= 0 || errFd_ >= 0;
}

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

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

ChildResult ChildProcess::Finish(std::chrono::milliseconds timeout) {
    ChildResult result;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline && Pump(deadline)) {
    }
    int status = 0;
    if (pid_ > 0) {
        // Both streams ended: the child is leaving; give it until the deadline.
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                result.timedOut = true;
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            // Finely: the benchmarks time children up to their end.
            ::usleep(1000);
        }
        result.exitStatus = StatusOf(status);
        pid_ = -1;
    }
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
