// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvdfu: packs a raw firmware binary into a DfuSe file, and shows what a
// DfuSe file holds.
//
//   qvdfu pack [--address ADDR] [--vid V] [--pid P] [--alt N] [--name TEXT] IN.bin OUT.dfu
//   qvdfu info FILE
//
// Exit status: 0 done, 1 a file could not be read, written or understood
// (the reason on standard error), 2 a usage error.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qv/common/program_version.h"
#include "qv/dfu/dfuse_file.h"
#include "qv/dfu/dfuse_file_reader.h"
#include "qv/dfu/dfuse_file_writer.h"

namespace {

using qv::dfu::DfuFile;
using qv::dfu::DfuFileResult;
using qv::dfu::DfuImage;

// Turns a command line into one of two jobs: building a DfuSe file from raw bytes, or loading one
// and listing what it holds. The arguments become a PackRequest or a path first, and the qv::dfu
// library then reads or writes the format itself. Failures travel in two ways: a mistake in the
// arguments is thrown as UsageError and caught in main, while a failing file is reported where it
// is found and comes back as a return value. The arguments are checked in full before a file is
// opened, so a usage error leaves the disk untouched.
constexpr int kExitDone = 0;
constexpr int kExitFileError = 1;
constexpr int kExitUsage = 2;

// The defaults quoted here repeat the initial values in PackRequest, so the two must change
// together.
constexpr std::string_view kHelp =
    "Usage: qvdfu pack [--address ADDR] [--vid V] [--pid P] [--alt N] [--name TEXT] IN.bin OUT.dfu\n"
    "       qvdfu info FILE\n"
    "       qvdfu --help | --version\n"
    "\n"
    "pack   writes IN.bin as a DfuSe file with one target holding one element:\n"
    "         --address ADDR  where the data is written (default 0x08000000)\n"
    "         --vid V         USB vendor id in the suffix (default 0x0483)\n"
    "         --pid P         USB product id in the suffix (default 0xDF11, the boot loader)\n"
    "         --alt N         alternate setting of the target (default 0)\n"
    "         --name TEXT     target name, at most 255 bytes (default \"Internal Flash\")\n"
    "       OUT.dfu is replaced atomically.\n"
    "info   shows the suffix ids, each target and element, and checks the CRC.\n"
    "\n"
    "Numbers are decimal or hexadecimal with 0x. Exit status: 0 done, 1 a file\n"
    "could not be read, written or understood, 2 a usage error.\n";

// The largest input whose DfuSe file still loads (prefix 11, target prefix
// 274, element header 8, suffix 16).
constexpr std::size_t kMaxPackedBinary = qv::dfu::kMaxDfuFileSize - 11 - 274 - 8 - 16;

// Not derived from std::exception, so a handler for that type does not catch it; main catches it
// by name.
struct UsageError {
    std::string message;
};

struct PackRequest {
    std::uint32_t address = 0x08000000;
    std::uint16_t vendorId = 0x0483;
    std::uint16_t productId = 0xDF11;
    std::uint8_t alternate = 0;
    std::string name = "Internal Flash";
    std::string input;
    std::string output;
};

// Works digit by digit, so a sign, a space or a trailing letter gives nullopt. A leading zero does
// not mean octal: "010" is 10.
std::optional<std::uint64_t> ParseNumber(std::string_view text) {
    int base = 10;
    // At least one character must follow the prefix: a bare "0x" stays in base 10 and fails at the
    // x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Without this test an empty text, as in --alt "", would pass as 0.
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Testing after each digit keeps value below 2^32 before the next step, so multiplying by
        // 16 and adding 15 cannot overflow 64 bits.
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return value;
}

template <typename Number>
Number NumberOption(std::string_view option, std::string_view text) {
    const std::optional<std::uint64_t> value = ParseNumber(text);
    // ParseNumber lets through anything up to 4294967295. The narrower limit of the option is
    // applied here, so 256 for --alt is refused instead of being cut to 0 by the cast below.
    if (!value || *value > std::numeric_limits<Number>::max()) {
        throw UsageError{std::string(option) + " takes a number from 0 to " +
                         std::to_string(std::numeric_limits<Number>::max()) + ", not \"" + std::string(text) + "\""};
    }
    return static_cast<Number>(*value);
}

// An argument starting with -- takes the next one as its value, whatever that looks like. The
// others are files in the order given, and may stand before, between or after the options. A
// repeated option keeps its last value.
PackRequest ReadPackArguments(const std::vector<std::string_view>& arguments) {
    PackRequest request;
    std::vector<std::string_view> files;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (!argument.starts_with("--")) {
            files.push_back(argument);
            continue;
        }
        // Tested before the option's name is looked at, so an unknown option in last place is
        // reported as lacking a value.
        if (index + 1 == arguments.size()) throw UsageError{std::string(argument) + " needs a value"};
        const std::string_view value = arguments[++index];
        if (argument == "--address") request.address = NumberOption<std::uint32_t>(argument, value);
        else if (argument == "--vid") request.vendorId = NumberOption<std::uint16_t>(argument, value);
        else if (argument == "--pid") request.productId = NumberOption<std::uint16_t>(argument, value);
        else if (argument == "--alt") request.alternate = NumberOption<std::uint8_t>(argument, value);
        else if (argument == "--name") request.name = value;
        else throw UsageError{"unknown option " + std::string(argument)};
    }
    if (files.size() != 2) throw UsageError{"pack needs IN.bin and OUT.dfu"};
    if (request.name.size() > 255) throw UsageError{"--name takes at most 255 bytes"};
    request.input = files[0];
    request.output = files[1];
    return request;
}

// digits is a minimum width: Hex(0x483, 4) gives 0x0483. Eight digits with 0x and the closing zero
// take 11 of the 16 characters.
std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Reads at most `limit` bytes; nullopt (and the reason on stderr) otherwise.
std::optional<std::vector<std::uint8_t>> ReadBinary(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "qvdfu: " << path << ": cannot open: " << std::strerror(errno) << "\n";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    char chunk[64 * 1024];
    // The loop may pass limit by up to one chunk, which is how an oversized file is noticed
    // without reading all of it. The last, short read sets the fail flag although it delivered
    // bytes, so gcount decides here and not the state of the stream.
    while (bytes.size() <= limit && in.read(chunk, sizeof chunk).gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
    }
    // Reaching the end of the file sets the eof and fail flags but not bad, so a normal end does
    // not land here.
    if (in.bad()) {
        std::cerr << "qvdfu: " << path << ": cannot read\n";
        return std::nullopt;
    }
    if (bytes.size() > limit) {
        std::cerr << "qvdfu: " << path << ": larger than " << limit << " bytes, too large for a DfuSe file\n";
        return std::nullopt;
    }
    return bytes;
}

int Pack(const PackRequest& request) {
    std::optional<std::vector<std::uint8_t>> binary = ReadBinary(request.input, kMaxPackedBinary);
    if (!binary) return kExitFileError;
    // Added in 64 bits, since a 32-bit sum would wrap round and look small. Ending exactly at the
    // top is allowed: 8 bytes at 0xFFFFFFF8 reach 0x100000000 and pass, 9 bytes do not.
    if (request.address + std::uint64_t{binary->size()} > std::uint64_t{1} << 32) {
        std::cerr << "qvdfu: " << request.input << ": " << binary->size() << " bytes at " << Hex(request.address, 8)
                  << " run past the 32-bit address space\n";
        return kExitFileError;
    }
    DfuFile file;
    file.vendorId = request.vendorId;
    file.productId = request.productId;
    // The data is moved out of binary, so its size must be checked and reported before this point.
    file.images.push_back({request.alternate, true, request.name, {{request.address, std::move(*binary)}}});
    // SaveDfuFile answers with the reason as text; an empty text means success.
    if (const std::string error = qv::dfu::SaveDfuFile(file, request.output); !error.empty()) {
        std::cerr << "qvdfu: " << error << "\n";
        return kExitFileError;
    }
    return kExitDone;
}

void PrintImage(std::size_t index, const DfuImage& image) {
    std::cout << "Target " << index << ": alternate " << int{image.alternate};
    if (image.named) std::cout << ", name \"" << image.name << "\"";
    else std::cout << ", not named";
    std::cout << ", " << image.elements.size() << (image.elements.size() == 1 ? " element\n" : " elements\n");
    for (std::size_t element = 0; element < image.elements.size(); ++element) {
        const auto& [address, data] = image.elements[element];
        std::cout << "  Element " << element << ": " << Hex(address, 8);
        // The range ends at the last byte, not one past it: 1024 bytes at 0x08000000 show
        // 0x080003FF. An empty element has no last byte, and the subtraction would give an address
        // before its start.
        if (!data.empty()) std::cout << "-" << Hex(static_cast<std::uint32_t>(address + data.size() - 1), 8);
        std::cout << ", " << data.size() << " bytes\n";
    }
}

int Info(const std::string& path) {
    const DfuFileResult result = qv::dfu::LoadDfuFile(path);
    // Nothing is printed until the load has succeeded, so a refused file leaves standard output
    // empty.
    if (!result.ok()) {
        std::cerr << "qvdfu: " << result.error << "\n";
        return kExitFileError;
    }
    const DfuFile& file = result.file;
    std::cout << "File: " << path << "\n"
              << "Suffix: vendor " << Hex(file.vendorId, 4) << ", product " << Hex(file.productId, 4)
              << ", device " << Hex(file.deviceRelease, 4) << ", DFU 0x011A\n"
              << "Prefix image size: "
              << (result.imageSizeCountsSuffix ? "the whole file (suffix counted)\n" : "prefix and targets\n")
              << "Targets: " << file.images.size() << "\n";
    for (std::size_t index = 0; index < file.images.size(); ++index) PrintImage(index, file.images[index]);
    // Nothing is compared here: a file with a CRC mismatch has already failed to load above.
    std::cout << "CRC ok (" << Hex(result.crc, 8) << ")\n";
    return kExitDone;
}

int Run(const std::vector<std::string_view>& arguments) {
    // The whole line is searched before the command is read, so --help also answers after pack,
    // with no files given.
    for (std::string_view argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::cout << kHelp;
            return kExitDone;
        }
        if (argument == "--version") {
            std::cout << qv::ProgramVersionText("qvdfu");
            return kExitDone;
        }
    }
    // Must come before arguments[0] and begin() + 1, which both need at least one argument.
    if (arguments.empty()) throw UsageError{"a command is needed: pack or info"};
    const std::string_view command = arguments[0];
    const std::vector<std::string_view> rest(arguments.begin() + 1, arguments.end());
    if (command == "pack") return Pack(ReadPackArguments(rest));
    if (command == "info") {
        if (rest.size() != 1 || rest[0].starts_with("--")) throw UsageError{"info needs exactly one FILE"};
        return Info(std::string(rest[0]));
    }
    throw UsageError{"unknown command \"" + std::string(command) + "\": pack or info"};
}

}  // namespace

int main(int argc, char** argv) {
    // The views point into argv, which outlives them; the program's own name is left out.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    try {
        return Run(arguments);
    } catch (const UsageError& usage) {
        std::cerr << "qvdfu: " << usage.message << " (qvdfu --help shows the usage)\n";
        return kExitUsage;
    }
}
