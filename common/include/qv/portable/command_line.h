// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A Windows program receives its arguments as one line of text that its C
// runtime splits again (the Microsoft C runtime's rules: blanks separate,
// double quotes group, backslashes are literal unless they precede a double
// quote). These are the two directions, as pure text functions, so the rules
// are tested on every system; and the program's own arguments in UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::portable {

// One argument written so that the runtime's split gives it back unchanged.
std::string QuoteArgument(std::string_view argument);
// The program (quoted when it holds a blank; a Windows path holds no quote)
// and its quoted arguments, separated by one space.
std::string JoinCommandLine(std::string_view program, const std::vector<std::string>& arguments);
// The runtime's split: the first word is the program, without backslash
// rules; the rest follow them.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The program's arguments in UTF-8: argv on POSIX, the UTF-16 command line
// split again on Windows (where argv is in the ANSI code page).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace qv::portable
