// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/testing/sigrok_cli.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "qv/testing/child_process.h"

namespace qv::test {
namespace {

// Runs sigrok-cli on a session file and takes its CSV text apart. The leading lines that start
// with a semicolon give the channel names and the sample rate; ReadRows() then gets the remaining
// text and fills one column per channel, so the names must be known first. A failure sets the
// error text and yields nullopt. The same splitting helper serves the PATH search.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    // getline gives no empty last part: "1,2," yields two parts and an empty text yields none,
    // while "1,,2" yields three.
    while (std::getline(stream, part, separator)) {
        const std::size_t first = part.find_first_not_of(' ');
        parts.push_back(first == std::string::npos ? std::string() : part.substr(first));
    }
    return parts;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The values in the rows after the units line ("V DC,V DC"); sigrok-cli
// prints each channel's first packet in its analog form before it ("A0: 1.00 V DC").
bool ReadRows(std::istream& lines, SigrokCliTable& table, std::string& error) {
    std::string line;
    bool inTable = false;
    table.columns.assign(table.channels.size(), {});
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        if (!inTable) {
            // The first non-empty line without a colon is taken as the units line and is itself
            // skipped: "A0: 1.00 V DC" leaves the flag false, "V DC,V DC" sets it.
            inTable = line.find(':') == std::string::npos;
            continue;
        }
        const std::vector<std::string> fields = Split(line, ',');
        // Keeps the columns equally long and the index below in range.
        if (fields.size() != table.channels.size()) {
            error = "row '" + line + "' has not " + std::to_string(table.channels.size()) + " fields";
            return false;
        }
        for (std::size_t c = 0; c < fields.size(); ++c) table.columns[c].push_back(std::strtod(fields[c].c_str(), nullptr));
    }
    if (!inTable) error = "no table in sigrok-cli's output";
    // A units line with no rows after it still counts as a table, with empty columns.
    return inTable;
}

}  // namespace

std::optional<std::string> SigrokCliProgram() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    for (const std::string& directory : Split(path, ':')) {
        // An empty PATH entry means the current directory.
        const std::string program = (directory.empty() ? "." : directory) + "/sigrok-cli";
        if (access(program.c_str(), X_OK) == 0) return program;
    }
    return std::nullopt;
}

std::optional<SigrokCliTable> ReadWithSigrokCli(const std::string& program, const std::string& file, std::string& error) {
    ChildProcess child(program, {"-i", file, "-O", "csv"});
    const ChildResult result = child.Finish(std::chrono::seconds(30));
    if (result.exitStatus != 0 || result.timedOut) {
        error = "sigrok-cli exit " + std::to_string(result.exitStatus) + ": " + result.err;
        return std::nullopt;
    }
    SigrokCliTable table;
    std::istringstream lines(result.out);
    std::string line;
    // The loop ends by reading the first line that is not a header, which stays in line for later.
    while (std::getline(lines, line) && StartsWith(line, ";")) {
        // From "; Channels (2/2): A, B" the part after the colon is " A, B", and Split() drops the
        // leading blanks to give "A" and "B".
        if (StartsWith(line, "; Channels")) table.channels = Split(line.substr(line.find(':') + 1), ',');
        // 14 is the length of "; Samplerate: ".
        if (StartsWith(line, "; Samplerate: ")) table.samplerate = line.substr(14);
    }
    if (table.channels.empty()) {
        error = "no channel line in sigrok-cli's output: " + result.out.substr(0, 300);
        return std::nullopt;
    }
    // Puts the line already read back in front of the rest; without it ReadRows() would miss the
    // first line after the headers.
    std::istringstream rest(line + "\n" + std::string(std::istreambuf_iterator<char>(lines), {}));
    if (!ReadRows(rest, table, error)) return std::nullopt;
    return table;
}

}  // namespace qv::test
