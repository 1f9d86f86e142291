// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The simulator built with the tests, run as a child of a test. A suite that
// starts it defines QVSIM_PATH as the built program's path (and depends on
// the qvsim target).
#pragma once

#include <string>
#include <vector>

#include "qv/testing/child_process.h"

#ifndef QVSIM_PATH
#error "QVSIM_PATH must name the built qvsim for the suite that starts it"
#endif

namespace qv::test {

class QvsimChild : public ChildProcess {
public:
    explicit QvsimChild(const std::vector<std::string>& arguments) : ChildProcess(QVSIM_PATH, arguments) {}
};

}  // namespace qv::test
