// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A one-line progress bar on a terminal, for long transfers of a headless
// run. It is drawn in place on standard error and erased before the next log
// line, so standard output keeps only the log. Nothing is drawn when the
// stream is not a terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace qv::updater {

// "label [#########           ]  45%  1.2/2.6 MiB": `width` marks inside the
// brackets. An unknown total (0) gives the bytes so far without bar or percent.
std::string ProgressBarText(std::string_view label, std::uint64_t done, std::uint64_t total, int width);
// "label [#########           ]  45%" for a phase measured in percent.
std::string PercentBarText(std::string_view label, unsigned percent, int width);

class TerminalProgress {
public:
    // Draws on `out` if it is a terminal (or when `force` says so, for tests).
    explicit TerminalProgress(std::FILE* out, bool force = false);

    // Redraws the bar when its text changed.
    void Show(std::string_view label, std::uint64_t done, std::uint64_t total);
    void ShowPercent(std::string_view label, unsigned percent);
    // Clears the bar's line, if one is drawn.
    void Erase();

    static constexpr int kBarWidth = 30;

private:
    void Draw(std::string text);

    std::FILE* out_;
    bool enabled_;
    std::mutex mutex_;
    std::string shown_;  // the text on the terminal now; empty: nothing drawn
};

}  // namespace qv::updater
