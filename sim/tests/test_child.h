// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A built program (qvsim, qvctl) run as a child of a test, with extra
// environment variables: its output collected, every wait bounded, and the
// child killed if it is still running when the object goes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace qv::sim::test {

class TestChild {
public:
    using Clock = std::chrono::steady_clock;
    using Environment = std::vector<std::pair<std::string, std::string>>;

    TestChild(const std::string& program, const std::vector<std::string>& arguments,
              const Environment& environment = {}) {
        int out[2];
        int err[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        if (::pipe2(err, O_CLOEXEC) != 0) {
            ::close(out[0]);
            ::close(out[1]);
            return;
        }
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        outFd_ = out[0];
        errFd_ = err[0];
    }
    ~TestChild() {
        if (pid_ > 0 && exitStatus_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (outFd_ >= 0) ::close(outFd_);
        if (errFd_ >= 0) ::close(errFd_);
    }
    TestChild(const TestChild&) = delete;
    TestChild& operator=(const TestChild&) = delete;

    // Collects output until standard output holds `text`, at most `limit`.
    bool WaitForOut(const std::string& text, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (out_.find(text) == std::string::npos) {
            if (!Pump(deadline)) return out_.find(text) != std::string::npos;
        }
        return true;
    }

    void Signal(int signal) { ::kill(pid_, signal); }
    pid_t pid() const { return pid_; }

    // Waits for the end of the child, at most `limit` (then kills it); false
    // when it had to be killed.
    bool Finish(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (Pump(deadline)) {
        }
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (Clock::now() >= deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                exitStatus_ = 128 + SIGKILL;
                return false;
            }
            ::usleep(5000);
        }
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    int exitStatus() const { return exitStatus_; }
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    // Reads what is there, waiting at most until `deadline`; false once both
    // streams have ended or the deadline has passed.
    bool Pump(Clock::time_point deadline) {
        if (outFd_ < 0 && errFd_ < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
        if (::poll(p, 2, static_cast<int>(left)) <= 0) return Clock::now() < deadline;
        Drain(p[0], outFd_, out_);
        Drain(p[1], errFd_, err_);
        return true;
    }

    static void Drain(const pollfd& p, int& fd, std::string& into) {
        if (fd < 0 || p.revents == 0) return;
        char buf[65536];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            into.append(buf, static_cast<std::size_t>(n));
        } else {
            ::close(fd);
            fd = -1;
        }
    }

    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    int exitStatus_ = -1;
    std::string out_;
    std::string err_;
};

#ifdef QVSIM_PATH
// The simulator built with the tests.
class QvsimChild : public TestChild {
public:
    explicit QvsimChild(const std::vector<std::string>& arguments) : TestChild(QVSIM_PATH, arguments) {}
};
#endif

}  // namespace qv::sim::test
