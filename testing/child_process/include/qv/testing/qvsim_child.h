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
};

}  // namespace qv::test
