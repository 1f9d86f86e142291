// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "terminal_progress.h"

#include <unistd.h>

#include <algorithm>

namespace qv::updater {

namespace {

// Turns byte counts or percentages into one line of text and redraws it in place on a stream. The
// Show calls format the text and hand it to Draw, which remembers what is on the terminal; Erase
// wipes the line and forgets it. The mutex covers both the remembered text and the writes.
constexpr double kMiB = 1024.0 * 1024.0;
// Erase from the cursor to the end of the line.
constexpr char kEraseLine[] = "\r\033[K";

std::string Mebibytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / kMiB);
    return text;
}

// "label [###       ] 45%" for done of total (total > 0, done <= total).
std::string Bar(std::string_view label, std::uint64_t done, std::uint64_t total, int width) {
    // Both divisions round down: 45 of 100 at width 30 gives 1350 / 100 = 13 marks, and 100%
    // appears only when done equals total.
    const int marks = static_cast<int>(done * static_cast<std::uint64_t>(width) / total);
    const int percent = static_cast<int>(done * 100 / total);
    char figures[16];
    std::snprintf(figures, sizeof figures, "] %3d%%", percent);
    return std::string(label) + " [" + std::string(static_cast<std::size_t>(marks), '#') +
           std::string(static_cast<std::size_t>(width - marks), ' ') + figures;
}

}  // namespace

std::string ProgressBarText(std::string_view label, std::uint64_t done, std::uint64_t total, int width) {
    if (total == 0) return std::string(label) + "  " + Mebibytes(done) + " MiB";
    // Bar needs done <= total; otherwise width - marks could go negative and become a huge string
    // length.
    done = std::min(done, total);
    return Bar(label, done, total, width) + "  " + Mebibytes(done) + "/" + Mebibytes(total) + " MiB";
}

std::string PercentBarText(std::string_view label, unsigned percent, int width) {
    return Bar(label, std::min(percent, 100u), 100, width);
}

// With force the stream is not examined, so out must then be non-null because Draw writes to it.
TerminalProgress::TerminalProgress(std::FILE* out, bool force)
    : out_(out), enabled_(force || (out != nullptr && ::isatty(::fileno(out)) == 1)) {}

void TerminalProgress::Show(std::string_view label, std::uint64_t done, std::uint64_t total) {
    if (enabled_) Draw(ProgressBarText(label, done, total, kBarWidth));
}

void TerminalProgress::ShowPercent(std::string_view label, unsigned percent) {
    if (enabled_) Draw(PercentBarText(label, percent, kBarWidth));
}

void TerminalProgress::Draw(std::string text) {
    std::lock_guard lock(mutex_);
    // Frequent calls that leave the rounded figures unchanged write nothing.
    if (text == shown_) return;
    std::fputs(kEraseLine, out_);
    std::fputs(text.c_str(), out_);
    std::fflush(out_);
    shown_ = std::move(text);
}

void TerminalProgress::Erase() {
    if (!enabled_) return;
    std::lock_guard lock(mutex_);
    if (shown_.empty()) return;
    std::fputs(kEraseLine, out_);
    std::fflush(out_);
    // Forgetting the text lets the next Draw show the same bar again.
    shown_.clear();
}

}  // namespace qv::updater
