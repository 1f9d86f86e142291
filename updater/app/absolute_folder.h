// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A folder as the log and other programs must see it: absolute (relative to
// the working folder), lexically normal, without trailing slashes.
#pragma once

#include <string>

namespace qv::updater {

// `folder` as it is when the working folder cannot be learnt.
std::string AbsoluteFolder(const std::string& folder);

}  // namespace qv::updater
