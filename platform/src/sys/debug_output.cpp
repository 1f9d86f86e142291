#include "qv/platform/debug_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace qv::platform {
namespace {

std::mutex g_mutex;
DebugSink g_sink = nullptr;
void* g_context = nullptr;

bool DebugEnabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("QV_DEBUG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

}  // namespace

void DebugOutput(const char* text) {
    if (text == nullptr) {
        return;
    }
    std::string line(text);
    if (line.empty() || line.back() != '\n') {
        line.push_back('\n');
    }
    std::lock_guard lock(g_mutex);
    if (g_sink != nullptr) {
        g_sink(line.c_str(), g_context);
    } else if (DebugEnabled()) {
        std::fputs(line.c_str(), stderr);
    }
}

void DebugPrintf(const char* format, ...) {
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
}

}  // namespace qv::platform
