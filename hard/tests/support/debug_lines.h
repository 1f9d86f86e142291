// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Test support: collects the debug output lines (each with its final newline)
// while it lives, whatever QV_DEBUG says. One at a time per process.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "qv/platform/debug_output.h"

namespace qv::hard::test {

class DebugLines {
public:
    DebugLines() {
        platform::OverrideDebugSink(
            [](const char* text, void* self) {
                auto* me = static_cast<DebugLines*>(self);
                std::lock_guard lock(me->mutex_);
                me->lines_.emplace_back(text);
            },
            this);
    }
    ~DebugLines() { platform::OverrideDebugSink(nullptr, nullptr); }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : Lines()) n += l == line ? 1 : 0;
        return n;
    }
    bool Contains(const std::string& line) const { return Count(line) > 0; }
    // The lines that begin with `prefix`.
    std::vector<std::string> StartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& l : Lines()) {
            if (l.rfind(prefix, 0) == 0) found.push_back(l);
        }
        return found;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace qv::hard::test
