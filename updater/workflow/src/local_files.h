// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The folder search on Linux.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::updater {

// The names of the entries of `directory` whose name ends with `extension`
// (".dfu", ".bin"), sorted by name (byte order).
//
// As the Windows wildcard search "*.dfu" did, every kind of entry counts,
// folders included, and the part before the extension may be empty (".bin").
// Unlike it, the comparison is case-sensitive: the later steps open the file
// by the exact lower-case name "<version>.dfu" / "<version>.bin", which on
// Linux would not find "2019010101.DFU". The system's listing order is
// arbitrary, so the names are sorted to make "the first match" and the logged
// order deterministic. A folder that cannot be listed has no matches.
std::vector<std::string> FindEntriesEndingWith(const std::string& directory, std::string_view extension);

}  // namespace qv::updater
