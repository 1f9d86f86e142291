// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// UTF-8, the libraries' text everywhere, to and from the UTF-16 of the
// system's wide calls: the "A" calls read the process's ANSI code page, which
// is UTF-8 only in a program whose manifest asks for it.
#pragma once

#include <string>

namespace qv::platform::win {

std::wstring WideOfUtf8(const std::string& text);
std::string Utf8OfWide(const wchar_t* text, int length);

}  // namespace qv::platform::win
