// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The system's words on Windows: socket errors in the system's own message
// (FormatMessage, in the user's language, as UTF-8), other errno values in
// the C runtime's.
#include "qv/platform/error_text.h"

// winsock2.h first: it must come before windows.h wherever both meet (a
// unity build puts the Windows files into one).
#include <winsock2.h>
#include <windows.h>

#include <cstring>

#include "wide_text.h"
#include "winsock_errors.h"

namespace qv::platform {
namespace {

// Winsock's codes start here; below are errno values.
constexpr int kFirstWinsockError = 10000;

// The message of a system error code; empty when the system has none.
std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) return {};
    std::string message = win::Utf8OfWide(text, static_cast<int>(length));
    ::LocalFree(text);
    // Without its closing full stop too: the text goes inside a reason line.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                                message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

std::string RuntimeMessage(int error) {
    char buffer[256] = {};
    if (::strerror_s(buffer, sizeof buffer, error) != 0 || buffer[0] == '\0') {
        return "Unknown error " + std::to_string(error);
    }
    return buffer;
}

}  // namespace

std::string SystemErrorText(int error) {
    const int wsa = error >= kFirstWinsockError ? error : win::WinsockErrorOfErrno(error);
    if (wsa != 0) {
        std::string message = SystemMessage(static_cast<DWORD>(wsa));
        if (!message.empty()) return message;
        if (const char* words = win::WinsockErrorWords(wsa)) return std::string(words) + " (Winsock error " + std::to_string(wsa) + ")";
        return "Unknown error " + std::to_string(error);
    }
    return RuntimeMessage(error);
}

}  // namespace qv::platform
