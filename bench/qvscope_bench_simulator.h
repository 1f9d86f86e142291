// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The one qvsim child of a qvscope benchmark, on TCP and the virtual USB bus
// at once, with CH1 a 1 MHz square and CH2 a 250 kHz sine; started on first
// use and stopped at the program's exit. The including target defines
// QVSIM_PATH.
#pragma once

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qv/testing/qvsim_child.h"

namespace qv::bench {

struct Simulator {
    std::filesystem::path dir;
    std::string socket;
    int port = 0;  // 0: it did not start
    std::unique_ptr<qv::test::QvsimChild> child;

    Simulator() {
        using namespace std::chrono_literals;
        std::string pattern = (std::filesystem::temp_directory_path() / "qvscope-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        dir = pattern;
        socket = (dir / "usb.sock").string();
        child = std::make_unique<qv::test::QvsimChild>(std::vector<std::string>{
            "--usb-bus", socket, "--tcp", "0", "--ch1", "square,freq=1M,vpp=2", "--ch2", "sine,freq=250k,vpp=1"});
        if (!child->WaitForOut("qvsim: ready\n", 10s)) return;
        port = child->TcpPort();
    }
    ~Simulator() {
        using namespace std::chrono_literals;
        if (child) {
            child->Signal(SIGTERM);
            child->Finish(5s);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

inline Simulator& Sim() {
    static Simulator sim;
    return sim;
}

}  // namespace qv::bench
