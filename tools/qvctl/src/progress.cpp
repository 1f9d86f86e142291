// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "qv/portable/console.h"

namespace qvctl {
namespace {

// Keeps one line on standard error up to date by redrawing it from column one. Update draws
// nothing unless the stream is a terminal and a second has passed since construction, and the
// destructor wipes the line only if something was drawn.
constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr int kBarWidth = 30;

}  // namespace

std::string ProgressBar(double fraction, int width) {
    // NaN becomes 0 first: clamp would let it through, and converting NaN to int is undefined.
    const double clamped = std::clamp(std::isnan(fraction) ? 0.0 : fraction, 0.0, 1.0);
    // Rounds down, so the last cell fills only at 1.0: 0.45 of 30 cells gives 13 '#' and 17 '.'.
    const int filled = static_cast<int>(clamped * width);
    char percent[16];
    std::snprintf(percent, sizeof percent, "] %3d %%", static_cast<int>(clamped * 100.0));
    std::string bar(1, '[');
    bar.append(filled, '#').append(width - filled, '.').append(percent);
    return bar;
}

Progress::Progress(std::string what)
    : what_(std::move(what)), start_(Clock::now()), terminal_(qv::portable::IsTerminal(stderr)) {}

Progress::~Progress() {
    if (shown_) std::fprintf(stderr, "\r\033[K");
}

void Progress::Update(double fraction) {
    const auto spent = Clock::now() - start_;
    if (!terminal_ || spent < kQuietTime) return;
    shown_ = true;
    if (fraction >= 0.0) {
        std::fprintf(stderr, "\r%s %s", what_.c_str(), ProgressBar(fraction, kBarWidth).c_str());
    } else {
        std::fprintf(stderr, "\r%s %.1f s", what_.c_str(), std::chrono::duration<double>(spent).count());
    }
    std::fflush(stderr);
}

}  // namespace qvctl
