// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/platform/debug_output.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "system_outputs.h"

namespace qv::platform {
namespace {

// Sends debug lines to an installed sink or, without one, to the system output. DebugPrintf
// formats and hands over to DebugOutput, which completes the line and delivers it under g_mutex,
// so lines from several threads come out whole.
std::mutex g_mutex;
std::atomic<bool> g_hasSink{false};
DebugSink g_sink = nullptr;
void* g_context = nullptr;

bool DebugEnabled() {
    static const bool enabled = [] {
        // Read once per process; changing the variable later has no effect.
        const char* value = std::getenv("QV_DEBUG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

// Lines nobody will see are not even formatted.
bool Wanted() { return g_hasSink.load(std::memory_order_acquire) || system::DebugLinesHaveReader(DebugEnabled()); }

}  // namespace

void DebugOutput(const char* text) {
    if (text == nullptr || !Wanted()) {
        return;
    }
    std::string line(text);
    if (line.empty() || line.back() != '\n') {
        line.push_back('\n');
    }
    // The sink runs with this mutex held, so it must not call DebugOutput or OverrideDebugSink
    // itself.
    std::lock_guard lock(g_mutex);
    if (g_sink != nullptr) {
        g_sink(line.c_str(), g_context);
    } else {
        system::WriteDebugLine(line, DebugEnabled());
    }
}

void DebugPrintf(const char* format, ...) {
    if (!Wanted()) {
        return;
    }
    // Longer text is cut to 1023 characters plus the terminator.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugOutput(text);
}

void OverrideDebugSink(DebugSink sink, void* context) {
    std::lock_guard lock(g_mutex);
    g_sink = sink;
    g_context = context;
    // Lets Wanted() test for a sink without taking the mutex.
    g_hasSink.store(sink != nullptr, std::memory_order_release);
}

}  // namespace qv::platform
