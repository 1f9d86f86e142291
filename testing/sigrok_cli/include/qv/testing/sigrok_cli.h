// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A session file read back by sigrok-cli, the reader the project's .sr
// files are written for: its CSV output ("-O csv") taken apart into columns.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv::test {

struct SigrokCliTable {
    std::vector<std::string> channels;          // from the "; Channels (N/M): A, B" line
    std::vector<std::vector<double>> columns;   // one per channel, its values as printed (6 digits)
    std::string samplerate;                     // from the "; Samplerate: 1 MHz" line
};

// The sigrok-cli on the PATH, or nullopt when there is none (the tests that
// need it skip with that word).
std::optional<std::string> SigrokCliProgram();

// The table, or nullopt with `error` set when sigrok-cli refused the file or
// printed what is not a table.
std::optional<SigrokCliTable> ReadWithSigrokCli(const std::string& program, const std::string& file, std::string& error);

}  // namespace qv::test
