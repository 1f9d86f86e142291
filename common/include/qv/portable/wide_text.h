// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// UTF-8 to and from the UTF-16 of the Windows API, for the few places that
// call it with text (environment, command lines). Windows only.
#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>

namespace qv::portable {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace qv::portable

#endif
