// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The built qvctl run as a child of a test (see qv/testing/child_process.h).
#pragma once

#include <string>
#include <vector>

#include "qv/testing/child_process.h"

namespace qvctl::test {

class QvctlChild : public qv::test::ChildProcess {
public:
    explicit QvctlChild(const std::vector<std::string>& arguments, const qv::test::Environment& environment = {})
        : ChildProcess(QVCTL_PATH, arguments, environment) {}
};

}  // namespace qvctl::test
