// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A progress line on standard error for work that takes more than a second:
// shown only on a terminal, only once the work has run for a second, and
// erased when it ends.
#pragma once

#include <chrono>
#include <string>

namespace qvctl {

class Progress {
public:
    explicit Progress(std::string what);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `fraction` 0..1 draws a bar; a negative fraction shows the time spent.
    void Update(double fraction);

private:
    using Clock = std::chrono::steady_clock;
    std::string what_;
    Clock::time_point start_;
    bool terminal_;
    bool shown_ = false;
};

// "[#########.........]  45 %" for a bar of `width` cells.
std::string ProgressBar(double fraction, int width);

}  // namespace qvctl
