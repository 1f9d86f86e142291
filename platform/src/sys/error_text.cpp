// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/platform/error_text.h"

#include <cstring>

namespace qv::platform {
namespace {

// The two strerror_r flavours: the GNU one returns the text (maybe not in
// `buffer`), the POSIX one fills `buffer` and returns a status.
[[maybe_unused]] const char* Text(const char* gnuResult, const char*) { return gnuResult; }
[[maybe_unused]] const char* Text(int, const char* buffer) { return buffer; }

}  // namespace

std::string SystemErrorText(int error) {
    char buffer[256] = {};
    return Text(strerror_r(error, buffer, sizeof buffer), buffer);
}

}  // namespace qv::platform
