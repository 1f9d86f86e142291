// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// File names as the programs see them: UTF-8 text on every system. On
// Windows std::filesystem::path holds UTF-16 and its narrow string() goes
// through the ANSI code page, so a name from the command line or a message
// goes in and out through these, and files open through the wide CRT.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace qv::portable {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8OfPath(const std::filesystem::path& path);

// std::fopen for a path of any spelling (_wfopen on Windows); `mode` as for
// std::fopen. Nothing on failure, with errno set.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

}  // namespace qv::portable
