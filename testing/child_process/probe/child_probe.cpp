// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The child the child-process tests start: it does what its arguments say,
// one step after the other, the same on every system.
//   out TEXT    TEXT and a line feed on standard output
//   err TEXT    the same on standard error
//   env NAME    "[value]" ("[]" when not set) on standard output
//   args        every later argument as "<argument>" on its own line, then ends
//   sleep MS    waits
//   until-stop  says "ready", waits for a stop request (Ctrl+C), says "stopped", ends with 0
//   exit N      ends with N
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "qv/portable/command_line.h"
#include "qv/portable/console.h"
#include "qv/portable/environment.h"
#include "qv/portable/program_signals.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = qv::portable::Utf8Arguments(argc, argv);
    qv::portable::UseBinaryMode(stdout);
    qv::portable::UseBinaryMode(stderr);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& step = arguments[i];
        const std::string value = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
        if (step == "args") {
            for (std::size_t k = i + 1; k < arguments.size(); ++k) std::printf("<%s>\n", arguments[k].c_str());
            return 0;
        }
        if (step == "until-stop") {
            qv::portable::CatchStopRequests();
            std::printf("ready\n");
            std::fflush(stdout);
            while (!qv::portable::StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::printf("stopped\n");
            std::fflush(stdout);
            return 0;
        }
        ++i;
        if (step == "out") std::printf("%s\n", value.c_str());
        if (step == "err") std::fprintf(stderr, "%s\n", value.c_str());
        if (step == "env") std::printf("[%s]\n", qv::portable::GetEnvironment(value).value_or("").c_str());
        if (step == "sleep") std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(value.c_str())));
        if (step == "exit") return std::atoi(value.c_str());
        std::fflush(stdout);
        std::fflush(stderr);
    }
    return 0;
}
