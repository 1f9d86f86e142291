// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The built qvctl run as a child of a test (see test_child.h).
#pragma once

#include "test_child.h"

namespace qvctl::test {

class QvctlChild : public qv::sim::test::TestChild {
public:
    explicit QvctlChild(const std::vector<std::string>& arguments, const Environment& environment = {})
        : TestChild(QVCTL_PATH, arguments, environment) {}
};

}  // namespace qvctl::test
