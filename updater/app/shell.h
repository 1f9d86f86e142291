// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The two things the updater asks of the desktop: start a program (the driver
// installer) and open a document with its usual viewer (the rescue help).
// Neither is waited for; tests pass a recording double.
#pragma once

#include <string>
#include <vector>

namespace qv::updater {

class Shell {
public:
    virtual ~Shell() = default;
    // Starts `program` (an absolute path or a name looked up on PATH) with
    // `arguments`, without a shell and without waiting. False when it could
    // not be started.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // Opens `path` with the desktop's viewer for its type (xdg-open). False
    // when the opener could not be started.
    virtual bool OpenDocument(const std::string& path) = 0;
    // True when `program` is found on PATH.
    virtual bool HasProgram(const std::string& program) = 0;
};

// posix_spawn-based shell of the running system.
Shell& SystemShell();

}  // namespace qv::updater
