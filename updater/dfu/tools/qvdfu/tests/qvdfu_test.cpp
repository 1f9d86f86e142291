// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvdfu run as a child process: pack then info, its errors and exit status,
// and the suffix of its files checked by dfu-suffix, an independent reader.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dfuse_file_reference.h"
#include "dfuse_file_temp_folder.h"
#include "qv/dfu/dfuse_file_reader.h"

namespace qv::dfu {
namespace {

using test::Bytes;

// Drives the built qvdfu program through the shell and compares its exit status, its output and
// the files it leaves. Each test works in the fixture's own temporary folder: it writes the input
// there, runs a command and gets an Outcome back. Packed files are judged by loading them with
// LoadDfuFile and, where installed, by dfu-suffix. Run removes its capture files before it
// returns, and the tests that count the names in the folder depend on that.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
// opens them again: it's becomes 'it'\''s'. An empty text becomes '', which keeps an empty
// argument on the command line.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file that cannot be opened reads as an empty string, so a missing capture file looks like no
// output.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Neighbouring bytes differ and the pattern (1, 8, 15, ...) repeats only after 256 bytes, so data
// that is shifted by a few bytes or cut short does not compare equal.
Bytes CountingBytes(std::size_t size) {
    Bytes data(size);
    for (std::size_t index = 0; index < size; ++index) data[index] = static_cast<std::uint8_t>(index * 7 + 1);
    return data;
}

// command -v is the shell's own lookup and ends with 0 when the name is found. The name goes in
// unquoted, so it must be a plain word.
bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

class Qvdfu : public ::testing::Test {
protected:
    // Runs `program` with `arguments` (each quoted) in the test's folder.
    Outcome Run(const std::string& program, const std::vector<std::string>& arguments) const {
        // The program starts after the cd, so relative file names in the arguments, and a relative
        // program path too, are resolved in the test's folder.
        std::string command = "cd " + Quote(folder_.path()) + " && " + Quote(program);
        for (const std::string& argument : arguments) command += " " + Quote(argument);
        command += " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        Outcome outcome;
        // std::system gives a wait status, not an exit code. A child ended by a signal has no exit
        // code and shows as -1, which no test expects.
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = ReadText(folder_ / "stdout.txt");
        outcome.err = ReadText(folder_ / "stderr.txt");
        // Removed only after both were read, so that folder_.Names() lists just what the test and
        // the program made.
        std::filesystem::remove(folder_ / "stdout.txt");
        std::filesystem::remove(folder_ / "stderr.txt");
        return outcome;
    }

    Outcome Qv(const std::vector<std::string>& arguments) const { return Run(QVDFU_PATH, arguments); }

    test::TempFolder folder_;
};

TEST_F(Qvdfu, PacksWithTheDefaultsAndShowsTheFile) {
    const Bytes binary = CountingBytes(1024);
    folder_.Write("in.bin", binary);
    const Outcome pack = Qv({"pack", "in.bin", "out.dfu"});
    ASSERT_EQ(pack.exitCode, 0) << pack.err;
    EXPECT_EQ(pack.out, "");

    const DfuFileResult loaded = LoadDfuFile(folder_ / "out.dfu");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    // The device release is not set here, so the comparison also covers its default, which info
    // shows below as 0xFFFF.
    DfuFile expected;
    expected.vendorId = 0x0483;
    expected.productId = 0xDF11;
    expected.images.push_back({0, true, "Internal Flash", {{0x08000000, binary}}});
    EXPECT_EQ(loaded.file, expected);
    EXPECT_FALSE(loaded.imageSizeCountsSuffix);

    const Outcome info = Qv({"info", "out.dfu"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(info.err, "");
    // 1024 bytes from 0x08000000 end at 0x080003FF. The CRC line is matched only up to 0x, so its
    // value is not fixed here.
    for (const char* line : {"Suffix: vendor 0x0483, product 0xDF11, device 0xFFFF, DFU 0x011A\n",
                             "Prefix image size: prefix and targets\n", "Targets: 1\n",
                             "Target 0: alternate 0, name \"Internal Flash\", 1 element\n",
                             "  Element 0: 0x08000000-0x080003FF, 1024 bytes\n", "CRC ok (0x"}) {
        EXPECT_NE(info.out.find(line), std::string::npos) << "missing: " << line << "in:\n" << info.out;
    }
}

TEST_F(Qvdfu, PacksWithEveryOptionAndReplacesTheOutput) {
    // An empty binary is valid input: it packs into one element without data.
    folder_.Write("in.bin", {});
    folder_.Write("out.dfu", {'o', 'l', 'd'});
    // The ids mix the accepted notations: 4660 is decimal for 0x1234, and 0xabcd has lower-case
    // digits.
    const Outcome pack = Qv({"pack", "--address", "0x20000000", "--vid", "4660", "--pid", "0xabcd", "--alt", "2",
                             "--name", "Option Bytes", "in.bin", "out.dfu"});
    ASSERT_EQ(pack.exitCode, 0) << pack.err;
    const DfuFileResult loaded = LoadDfuFile(folder_ / "out.dfu");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    DfuFile expected;
    expected.vendorId = 4660;
    expected.productId = 0xABCD;
    expected.images.push_back({2, true, "Option Bytes", {{0x20000000, {}}}});
    EXPECT_EQ(loaded.file, expected);
    EXPECT_EQ(folder_.Names().size(), 2u) << "no temporary file is left beside in.bin and out.dfu";

    const Outcome info = Qv({"info", "out.dfu"});
    // With no bytes there is no last address, so a single address is shown and not a range.
    EXPECT_NE(info.out.find("  Element 0: 0x20000000, 0 bytes\n"), std::string::npos) << info.out;
}

TEST_F(Qvdfu, ShowsBothTargetsOfAFileItDidNotWrite) {
    Bytes file = test::ReferenceFile();
    folder_.Write("two.dfu", file);
    const Outcome info = Qv({"info", "two.dfu"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // The second target covers the two branches a file from pack cannot show together with the
    // first: no name, and a target number above 0.
    EXPECT_NE(info.out.find("Target 1: alternate 1, not named, 1 element\n  Element 0: 0x1FFF7800, 0 bytes\n"),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("CRC ok (0x1D9E62CA)"), std::string::npos) << info.out;
}

TEST_F(Qvdfu, RefusesABadFileWithTheReason) {
    Bytes file = test::ReferenceFile();
    // The last byte of a DFU file belongs to the stored CRC, so the flipped bit leaves the targets
    // as they were and only the CRC disagrees.
    file.back() ^= 0x01;
    folder_.Write("bad.dfu", file);
    const Outcome info = Qv({"info", "bad.dfu"});
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_EQ(info.out, "");
    // rfind with position 0 matches only at the start, so this is a prefix test; the rest of the
    // message stays free.
    EXPECT_EQ(info.err.rfind("qvdfu: bad.dfu: CRC mismatch", 0), 0u) << info.err;

    const Outcome missing = Qv({"pack", "missing.bin", "out.dfu"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "qvdfu: missing.bin: cannot open: No such file or directory\n");
    // Pack reads its input before it saves, so a missing input must not create the output.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out.dfu"));
}

TEST_F(Qvdfu, RefusesDataRunningPastTheAddressSpace) {
    folder_.Write("in.bin", CountingBytes(16));
    // 0xFFFFFFF8 plus 16 is 0x100000008, 8 bytes past the top. This is a file error with status 1,
    // as it depends on the size of the input.
    const Outcome pack = Qv({"pack", "--address", "0xFFFFFFF8", "in.bin", "out.dfu"});
    EXPECT_EQ(pack.exitCode, 1);
    EXPECT_NE(pack.err.find("run past the 32-bit address space"), std::string::npos) << pack.err;
}

TEST_F(Qvdfu, AnswersUsageErrorsWithOneLineAndStatus2) {
    // None of the named files exists, so status 2 also shows that the arguments are judged before
    // a file is opened; otherwise the missing input would give 1. The numbers 0x100000000, 65536
    // and 256 and the 256-byte name are each one past their limit.
    const std::vector<std::vector<std::string>> usageErrors = {
        {},
        {"unpack", "a", "b"},
        {"pack", "in.bin"},
        {"pack", "in.bin", "out.dfu", "extra"},
        {"pack", "--address", "0x1G", "in.bin", "out.dfu"},
        {"pack", "--address", "0x100000000", "in.bin", "out.dfu"},
        {"pack", "--vid", "65536", "in.bin", "out.dfu"},
        {"pack", "--alt", "256", "in.bin", "out.dfu"},
        {"pack", "--alt", "", "in.bin", "out.dfu"},
        {"pack", "--name", std::string(256, 'n'), "in.bin", "out.dfu"},
        {"pack", "--colour", "red", "in.bin", "out.dfu"},
        {"pack", "in.bin", "out.dfu", "--pid"},
        {"info"},
        {"info", "a.dfu", "b.dfu"},
    };
    for (const auto& arguments : usageErrors) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const Outcome outcome = Qv(arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err.rfind("qvdfu: ", 0), 0u) << outcome.err;
        // One newline in all means the message is a single line, without the help text after it.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
    EXPECT_TRUE(folder_.Names().empty()) << "a usage error writes nothing";
}

TEST_F(Qvdfu, PrintsItsHelp) {
    const Outcome help = Qv({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: qvdfu pack [--address ADDR]", 0), 0u) << help.out;
}

// dfu-suffix reads the suffix with its own code: a file qvdfu writes must pass
// its check, and the check must be one that fails on a broken CRC.
TEST_F(Qvdfu, WritesFilesThatDfuSuffixAccepts) {
    // The tool is optional on a build machine, so its absence skips the test and does not fail it.
    if (!OnPath("dfu-suffix")) GTEST_SKIP() << "dfu-suffix (package dfu-util) is not installed";
    folder_.Write("in.bin", CountingBytes(3000));
    ASSERT_EQ(Qv({"pack", "in.bin", "out.dfu"}).exitCode, 0);
    const Outcome check = Run("dfu-suffix", {"-c", "out.dfu"});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("The file out.dfu contains a DFU suffix with the following properties"),
              std::string::npos)
        << check.out;
    for (const char* field : {"BCD device:\t0xFFFF", "Product ID:\t0xDF11", "Vendor ID:\t0x0483", "BCD DFU:\t0x011A",
                              "Length:\t\t16"}) {
        EXPECT_NE(check.out.find(field), std::string::npos) << field << " in:\n" << check.out;
    }

    Bytes broken = test::TempFolder::Read(folder_ / "out.dfu");
    // The data starts at 11 + 274 + 8 = 293 and runs for 3000 bytes, so byte 500 is firmware. The
    // suffix stays intact and only the CRC over the file no longer fits.
    broken[500] ^= 0x01;
    folder_.Write("broken.dfu", broken);
    EXPECT_NE(Run("dfu-suffix", {"-c", "broken.dfu"}).exitCode, 0);
}

}  // namespace
}  // namespace qv::dfu
