// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/command_line.h"

namespace qv::portable {

namespace {

// Builds and splits command lines by the Windows quoting rules, where backslashes are special only
// in front of a double quote. JoinCommandLine writes the program name and passes each argument
// through QuoteArgument; SplitCommandLine takes the first word by SplitProgram's simpler rule and
// parses the rest with escapes. The writing and the reading side mirror each other, so a change to
// one rule needs its counterpart changed too.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool NeedsQuotes(std::string_view argument) {
    // An empty argument needs quotes because it would otherwise vanish among the blanks when the
    // line is split.
    return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

// The program name: up to the next blank, or inside one pair of quotes.
std::size_t SplitProgram(std::string_view line, std::vector<std::string>& words) {
    std::size_t at = 0;
    std::string program;
    bool quoted = false;
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            quoted = !quoted;
        } else if (IsBlank(c) && !quoted) {
            break;
        } else {
            program.push_back(c);
        }
    }
    // Pushed even when the line is empty, so the result of a split has at least one word.
    words.push_back(std::move(program));
    return at;
}

}  // namespace

std::string QuoteArgument(std::string_view argument) {
    if (!NeedsQuotes(argument)) return std::string(argument);
    std::string quoted(1, '"');
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            // A run of backslashes is held back until the next character shows whether it must be
            // doubled.
            ++backslashes;
            continue;
        }
        // Backslashes before a quote (the argument's, or the closing one
        // below) are doubled; elsewhere they stand for themselves.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted.push_back(c);
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    quoted.push_back('"');
    return quoted;
}

std::string JoinCommandLine(std::string_view program, const std::vector<std::string>& arguments) {
    // The name is only wrapped, with nothing escaped inside, because SplitProgram takes
    // backslashes literally.
    const bool quoteProgram = program.empty() || program.find_first_of(" \t") != std::string_view::npos;
    std::string line = quoteProgram ? "\"" + std::string(program) + "\"" : std::string(program);
    for (const std::string& argument : arguments) line += " " + QuoteArgument(argument);
    return line;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = SplitProgram(line, words);
    while (true) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        if (at >= line.size()) break;
        std::string word;
        bool quoted = false;
        while (at < line.size() && (quoted || !IsBlank(line[at]))) {
            std::size_t backslashes = 0;
            while (at < line.size() && line[at] == '\\') {
                ++backslashes;
                ++at;
            }
            if (at < line.size() && line[at] == '"') {
                // Three backslashes and a quote give one backslash and a literal quote; four give
                // two backslashes, and the quote then opens or closes quoting.
                word.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    word.push_back('"');
                } else if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
                    word.push_back('"');  // "" inside quotes: one quote, still quoted
                    ++at;
                } else {
                    quoted = !quoted;
                }
                ++at;
            } else {
                word.append(backslashes, '\\');
                // The run may have ended at the end of the line or at an unquoted blank, neither
                // of which belongs to the word.
                if (at < line.size() && (quoted || !IsBlank(line[at]))) word.push_back(line[at++]);
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace qv::portable
