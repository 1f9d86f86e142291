// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Collects a software-information reply as libcurl hands it over.
//
// Each piece counts only up to its first zero byte, the rest of that piece is
// dropped: the reply is text, and a zero byte ends a text. The bytes received
// are bounded, so an endless or oversized reply ends the transfer.
#pragma once

#include <cstddef>
#include <string>

namespace qv::updater {

class ReplyCollector {
public:
    static constexpr std::size_t kMaxReceivedBytes = 1024 * 1024;

    // libcurl's write callback; `collector` is a ReplyCollector.
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* collector);

    const std::string& text() const { return text_; }
    bool tooLarge() const { return tooLarge_; }

private:
    std::size_t Append(const char* data, std::size_t length);

    std::string text_;
    std::size_t received_ = 0;
    bool tooLarge_ = false;
};

}  // namespace qv::updater
