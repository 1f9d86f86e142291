// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Children are started with posix_spawnp (no shell, so no argument is ever
// parsed as shell text) and each is reaped by a small detached thread that
// waits for it. That leaves SIGCHLD alone: setting it to SA_NOCLDWAIT would
// change the whole process and break anyone else who waits for a child.
#include "shell.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace qv::updater {

namespace {

void ReapInBackground(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string SearchPath() {
    if (const char* path = std::getenv("PATH")) return path;
    return "/usr/local/bin:/usr/bin:/bin";
}

// A relative path that starts with '-' would be read as an option by the
// opener; "./" keeps it a path.
std::string AsPathArgument(const std::string& path) {
    return !path.empty() && path.front() == '-' ? "./" + path : path;
}

class PosixShell final : public Shell {
public:
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) override {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t child = 0;
        if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
        ReapInBackground(child);
        return true;
    }

    bool OpenDocument(const std::string& path) override { return StartProgram("xdg-open", {AsPathArgument(path)}); }

    bool HasProgram(const std::string& program) override {
        if (program.empty()) return false;
        if (program.find('/') != std::string::npos) return IsExecutableFile(program);
        const std::string path = SearchPath();
        std::size_t begin = 0;
        while (begin <= path.size()) {
            std::size_t end = path.find(':', begin);
            if (end == std::string::npos) end = path.size();
            const std::string folder = end == begin ? "." : path.substr(begin, end - begin);
            if (IsExecutableFile(folder + "/" + program)) return true;
            begin = end + 1;
        }
        return false;
    }
};

}  // namespace

Shell& SystemShell() {
    static PosixShell shell;
    return shell;
}

}  // namespace qv::updater
