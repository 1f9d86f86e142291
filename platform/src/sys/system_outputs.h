// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Where debug lines and message boxes go when no test sink or host handler
// has taken them: the part of debug_output.cpp and message_box.cpp that
// differs between systems (system_outputs.cpp here and in win/).
#pragma once

#include <string>

namespace qv::platform::system {

// Whether anybody can read a debug line, given whether QV_DEBUG=1 sends the
// lines to stderr. Lines nobody will see are not even formatted.
bool DebugLinesHaveReader(bool toStderr);

// Writes one finished line (it ends in a newline).
void WriteDebugLine(const std::string& line, bool toStderr);

// Shows a message to the person at the machine, with an OK button.
void ShowSystemMessageBox(const char* text, const char* caption);

}  // namespace qv::platform::system
