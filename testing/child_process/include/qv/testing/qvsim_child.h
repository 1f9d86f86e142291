// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The simulator built with the tests, run as a child of a test. A suite that
// starts it defines QVSIM_PATH as the built program's path (and depends on
// the qvsim target).
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "qv/testing/child_process.h"

#ifndef QVSIM_PATH
#error "QVSIM_PATH must name the built qvsim for the suite that starts it"
#endif

namespace qv::test {

class QvsimChild : public ChildProcess {
public:
    explicit QvsimChild(const std::vector<std::string>& arguments) : ChildProcess(QVSIM_PATH, arguments) {}

    // The loopback port qvsim says it serves TCP on, once its output so far
    // holds that line (it comes before "qvsim: ready"); 0 until then.
    int TcpPort() const {
        constexpr std::string_view kMarker = "qvsim: tcp 127.0.0.1:";
        const std::size_t at = out().find(kMarker);
        if (at == std::string::npos) return 0;
        return std::atoi(out().c_str() + at + kMarker.size());
    }

    // What to give the library as QV_USB_SIM for the bus qvsim says it
    // serves (a socket path, or tcp:HOST:PORT with the port it picked);
    // empty until its output holds that line.
    std::string BusAddress() const {
        constexpr std::string_view kMarker = "qvsim: usb bus ";
        const std::size_t at = out().find(kMarker);
        if (at == std::string::npos) return {};
        const std::size_t start = at + kMarker.size();
        const std::size_t end = out().find('\n', start);
        if (end == std::string::npos) return {};
        std::string address = out().substr(start, end - start);
        if (!address.empty() && address.back() == '\r') address.pop_back();  // a text-mode stream's line end
        return address;
    }
};

}  // namespace qv::test
