// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "wide_text.h"

#include <winsock2.h>
#include <windows.h>

namespace qv::platform::win {

// Converts text between UTF-8 and UTF-16 by asking the system twice: a first call without a buffer
// returns the size, a second fills a string of that size. Empty input and a failed conversion both
// give an empty string.
std::wstring WideOfUtf8(const std::string& text) {
    const int length = static_cast<int>(text.size());
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
    return out;
}

// With a length of -1 the system reads up to the terminator and counts it into the returned
// string.
std::string Utf8OfWide(const wchar_t* text, int length) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace qv::platform::win
