// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "file_sink.h"

namespace qv::updater {

namespace {


}  // namespace

std::size_t FileSink::Write(char* data, std::size_t size, std::size_t count, void* sink) {
    return static_cast<FileSink*>(sink)->Append(data, size * count);
}

std::size_t FileSink::Append(const char* data, std::size_t length) {
    long status = 0;
    curl_easy_getinfo(transfer_, CURLINFO_RESPONSE_CODE, &status);
    if (status != kHttpOk) {
        refusedStatus_ = true;
        return 0;  // anything short of `length` makes libcurl end the transfer
    }
    // Counted before the write, so after a failure the total can include bytes not stored.
    written_ += static_cast<curl_off_t>(length);
    if (written_ > kMaxFileBytes) {
        tooLarge_ = true;
        return 0;
    }
    if (std::fwrite(data, 1, length, file_) != length) {
        writeFailed_ = true;
        return 0;
    }
    return length;
}

}  // namespace qv::updater
