// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <windows.h>

#include <cstdlib>

#include "qv/portable/environment.h"
#include "qv/portable/wide_text.h"

namespace qv::portable {

std::optional<std::string> GetEnvironment(const std::string& name) {
    const wchar_t* value = ::_wgetenv(WideFromUtf8(name).c_str());
    if (value == nullptr) return std::nullopt;
    return Utf8FromWide(value);
}

// The CRT's copy and the process block both change (_wputenv_s keeps them
// in step), so a child started with CreateProcessW sees the change too.
// The CRT cannot keep a variable set but empty: an empty value removes it.
bool SetEnvironment(const std::string& name, const std::string& value) {
    return ::_wputenv_s(WideFromUtf8(name).c_str(), WideFromUtf8(value).c_str()) == 0;
}

bool UnsetEnvironment(const std::string& name) { return ::_wputenv_s(WideFromUtf8(name).c_str(), L"") == 0; }

std::vector<std::string> EnvironmentEntries() {
    std::vector<std::string> entries;
    wchar_t* block = ::GetEnvironmentStringsW();
    if (block == nullptr) return entries;
    for (const wchar_t* e = block; *e != L'\0'; e += std::wcslen(e) + 1) entries.push_back(Utf8FromWide(e));
    ::FreeEnvironmentStringsW(block);
    return entries;
}

}  // namespace qv::portable
