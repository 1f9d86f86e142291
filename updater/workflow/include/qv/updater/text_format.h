// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// printf-style formatting into a std::string, for the updater's message
// patterns (the workflow's and the DFU engine's, written in printf notation).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace qv::updater {

__attribute__((format(printf, 1, 2))) inline std::string Format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), pattern, args);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    return text;
}

}  // namespace qv::updater
