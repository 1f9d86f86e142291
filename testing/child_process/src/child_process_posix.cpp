// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "child_environment.h"
#include "qv/testing/child_process.h"

namespace qv::test {

namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into `texts`, which must outlive them and stay unchanged until the spawn is
// done. The null at the end is how the C interface finds the length.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

static_assert(kKilledStatus == 128 + SIGKILL);

// An exit code of 3 stays 3; an end by SIGTERM (15) gives 143, by SIGKILL (9) 137.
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
    // Close-on-exec keeps these descriptors out of every program the test starts; a stray copy of
    // a write end would hold the stream open after the child's end. The copies dup2 makes for the
    // child's standard output and error don't carry the flag, so those stay open.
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

    // By convention the first argument is the program's own name; the caller's arguments follow
    // it.
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = ChildEnvironment(extraEnvironment);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);
    pid_t pid = -1;
    // On failure pid_ stays -1, which is what started() reports.
    if (::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argvPointers.data(), envpPointers.data()) == 0) {
        pid_ = pid;
    }
    // The test's own write ends must go too, whether or not the spawn succeeded: a read sees the
    // end of a stream only when no write end is left open.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    outStream_ = outPipe[0];
    errStream_ = errPipe[0];
}

void ChildProcess::CloseStreams() {
    for (std::intptr_t* stream : {&outStream_, &errStream_}) {
        if (*stream >= 0) ::close(static_cast<int>(*stream));
        *stream = -1;
    }
}

void ChildProcess::Kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
}

bool ChildProcess::Pump(Clock::time_point deadline) {
    if (outStream_ < 0 && errStream_ < 0) return false;
    // A stream already closed is passed as -1; poll skips negative descriptors and leaves their
    // revents at 0.
    pollfd fds[2] = {{static_cast<int>(outStream_), POLLIN, 0}, {static_cast<int>(errStream_), POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Clamped at 0 because a negative timeout would make poll wait without limit. A remainder
    // below one millisecond is cut to 0 as well, so the callers' loops may come round a few times
    // before the deadline.
    const int ready = ::poll(fds, 2, static_cast<int>(std::max<long long>(0, left.count())));
    if (ready < 0 && errno != EINTR) return false;
    std::string* sinks[2] = {&out_, &err_};
    std::intptr_t* owners[2] = {&outStream_, &errStream_};
    for (int i = 0; i < 2; ++i) {
        // Any event leads to a read, not only POLLIN: a hang-up with nothing left to read gives 0
        // bytes, and that closes the stream.
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buffer[65536];
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        if (got > 0) {
            sinks[i]->append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            ::close(fds[i].fd);
            *owners[i] = -1;
        }
    }
    return outStream_ >= 0 || errStream_ >= 0;
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

int ChildProcess::Reap(Clock::time_point deadline, bool& timedOut) {
    int status = 0;
    // Asked before the deadline is looked at, so a child that has already ended gives its own
    // status even when the deadline is past.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            timedOut = true;
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        // Finely: the benchmarks time children up to their end.
        ::usleep(1000);
    }
    // Once reaped, the id may be given to another process; forgetting it keeps Kill and Signal
    // from reaching that one.
    pid_ = -1;
    return StatusOf(status);
}

}  // namespace qv::test
