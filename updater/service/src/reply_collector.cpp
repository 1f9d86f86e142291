// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "reply_collector.h"

#include <cstring>

namespace qv::updater {

std::size_t ReplyCollector::Write(char* data, std::size_t size, std::size_t count, void* collector) {
    return static_cast<ReplyCollector*>(collector)->Append(data, size * count);
}

std::size_t ReplyCollector::Append(const char* data, std::size_t length) {
    received_ += length;
    if (received_ > kMaxReceivedBytes) {
        tooLarge_ = true;
        return 0;  // anything short of `length` makes libcurl end the transfer
    }
    text_.append(data, strnlen(data, length));
    return length;
}

}  // namespace qv::updater
