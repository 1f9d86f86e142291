// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A new, empty folder of this process's own under the system's temporary
// folder (mkdtemp on POSIX; a unique name created exclusively on Windows).
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace qv::portable {

// The folder is named `prefix` followed by random characters. An empty path
// and `error` set when none could be made.
std::filesystem::path MakeTempDirectory(std::string_view prefix, std::error_code& error);

}  // namespace qv::portable
