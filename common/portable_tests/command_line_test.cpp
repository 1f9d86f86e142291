// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/portable/command_line.h"

#include <gtest/gtest.h>

namespace qv::portable {
namespace {

using Words = std::vector<std::string>;

// Each argument, as written, and as the runtime splits it back. The cases are
// the runtime's rules one by one: blanks, quotes, backslashes before a quote
// (doubled) and elsewhere (as they are), a trailing backslash inside quotes.
struct QuoteCase {
    const char* argument;
    const char* written;
};
const QuoteCase kQuoteCases[] = {
    {"plain", "plain"},
    {"", "\"\""},
    {"two words", "\"two words\""},
    {"tab\there", "\"tab\there\""},
    {"say \"hi\"", "\"say \\\"hi\\\"\""},
    {"C:\\Program Files\\qv\\", "\"C:\\Program Files\\qv\\\\\""},
    {"C:\\no\\blanks\\", "C:\\no\\blanks\\"},
    {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
    {"--usb-bus=tcp:127.0.0.1:5025", "--usb-bus=tcp:127.0.0.1:5025"},
    {"QV_USB_SIM=x y", "\"QV_USB_SIM=x y\""},
    {"Messger\xC3\xA4t \xE6\xB3\xA2", "\"Messger\xC3\xA4t \xE6\xB3\xA2\""},
};

TEST(CommandLine, EachArgumentIsWrittenByTheRuntimesRulesAndSplitsBackUnchanged) {
    for (const QuoteCase& c : kQuoteCases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(QuoteArgument(c.argument), c.written);
        EXPECT_EQ(SplitCommandLine(std::string("prog ") + c.written), (Words{"prog", c.argument}));
    }
}

TEST(CommandLine, AWholeLineOfAwkwardArgumentsComesBackAsGiven) {
    Words arguments;
    for (const QuoteCase& c : kQuoteCases) arguments.emplace_back(c.argument);
    const std::string program = "C:\\Program Files\\qv\\qvsim.exe";
    Words expected = {program};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(SplitCommandLine(JoinCommandLine(program, arguments)), expected);
}

TEST(CommandLine, LinesWrittenByOtherProgramsSplitAsTheRuntimeSplitsThem) {
    struct SplitCase {
        const char* line;
        Words words;
    };
    const SplitCase cases[] = {
        {"prog", {"prog"}},
        {"prog  a \t b ", {"prog", "a", "b"}},
        {"\"C:\\a b\\prog.exe\" x", {"C:\\a b\\prog.exe", "x"}},
        {"C:\\dir\\prog.exe \\\\server\\share", {"C:\\dir\\prog.exe", "\\\\server\\share"}},
        {"prog a\"b c\"d", {"prog", "ab cd"}},
        {"prog \"a\"\"b\"", {"prog", "a\"b"}},
        {"prog \\\\\\\"x", {"prog", "\\\"x"}},
        {"prog \"unterminated arg", {"prog", "unterminated arg"}},
        {"prog \"\" \"\"", {"prog", "", ""}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitCommandLine(c.line), c.words);
    }
}

TEST(CommandLine, TheProgramIsQuotedOnlyWhenItHoldsABlank) {
    EXPECT_EQ(JoinCommandLine("qvsim.exe", {"--tcp", "0"}), "qvsim.exe --tcp 0");
    EXPECT_EQ(JoinCommandLine("C:\\Program Files\\qvsim.exe", {}), "\"C:\\Program Files\\qvsim.exe\"");
}

TEST(CommandLine, ThisProgramsArgumentsAreItsArgv) {
    char program[] = "prog";
    char argument[] = "two words";
    char* argv[] = {program, argument, nullptr};
#ifdef _WIN32
    // On Windows they come from the process's own line, not from argv.
    EXPECT_FALSE(Utf8Arguments(2, argv).empty());
#else
    EXPECT_EQ(Utf8Arguments(2, argv), (Words{"prog", "two words"}));
#endif
}

}  // namespace
}  // namespace qv::portable
