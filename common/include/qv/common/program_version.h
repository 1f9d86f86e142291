// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What every program prints for --version: its name and version, who holds
// the copyright and the licence, so that a user can see what they may do with
// the program without looking for the package's copyright file.
#pragma once

#include <string>
#include <string_view>

#ifndef QV_PROJECT_VERSION
#error "QV_PROJECT_VERSION is set by the build: link the qv_program_version target"
#endif

namespace qv {

inline constexpr std::string_view kProjectVersion = QV_PROJECT_VERSION;
inline constexpr std::string_view kCopyrightLine = "Copyright 2026-2027 The QV instrument software authors";
inline constexpr std::string_view kLicenceLines =
    "MIT licence: you may use, copy, modify and distribute it, also in other programs,\n"
    "keeping the copyright and licence notice; it comes with no warranty.\n"
    "The licence text: LICENSE in the sources and in share/doc/qv-instruments where\n"
    "installed; /usr/share/doc/qv-instruments/copyright in the Debian package.\n";

// "PROGRAM VERSION", the copyright line, `extra` (each of its lines ending in
// a line feed) and the licence; every line ends in a line feed.
inline std::string ProgramVersionText(std::string_view program, std::string_view extra = {}) {
    std::string text;
    text.append(program).append(" ").append(kProjectVersion).append("\n");
    text.append(kCopyrightLine).append("\n");
    text.append(extra);
    text.append(kLicenceLines);
    return text;
}

}  // namespace qv
