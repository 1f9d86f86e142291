// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Writes a download into a file, but only the body of a 200 answer: any
// other status ends the transfer at its first body byte.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdio>

namespace qv::updater {

inline constexpr long kHttpOk = 200;

class FileSink {
public:
    // Firmware files are far smaller; a larger body is refused, not stored.
    static constexpr curl_off_t kMaxFileBytes = 64 * 1024 * 1024;

    FileSink(CURL* transfer, std::FILE* file) : transfer_(transfer), file_(file) {}

    // libcurl's write callback; `sink` is a FileSink.
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* sink);

    bool refusedStatus() const { return refusedStatus_; }
    bool writeFailed() const { return writeFailed_; }
    bool tooLarge() const { return tooLarge_; }
    curl_off_t bytesWritten() const { return written_; }

private:
    std::size_t Append(const char* data, std::size_t length);

    CURL* transfer_;
    std::FILE* file_;
    curl_off_t written_ = 0;
    bool refusedStatus_ = false;
    bool writeFailed_ = false;
    bool tooLarge_ = false;
};

}  // namespace qv::updater
