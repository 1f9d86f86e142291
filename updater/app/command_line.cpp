// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string_view>
#include <vector>

#include "qv/updater/web_address.h"

namespace qv::updater {

namespace {

// Parses arguments from left to right into an UpdaterOptions, using one table of flags and one of
// options with values. A value's setter returns an empty text when it accepts, or a phrase naming
// what it expected, which the parser puts into the usage error. The first error, --help or
// --version ends the parsing. CheckOptionFiles is a separate step on the parsed options, so
// parsing itself never touches the file system. HelpText describes the same options in prose and
// has to be kept in step with the tables.
constexpr std::string_view kProgram = "LyraAutoUpdate";

std::string UsageLine(const std::string& what) {
    return std::string(kProgram) + ": " + what + " (see --help)";
}

// Stores a value into the options; returns an error text, empty when accepted.
using ValueSetter = std::function<std::string(UpdaterOptions&, const std::string&)>;

// The field is a pointer to member, so one shared table serves whichever UpdaterOptions object is
// being filled.
struct FlagOption {
    std::string_view name;
    bool UpdaterOptions::*field;
};

struct ValueOption {
    std::string_view name;
    ValueSetter set;
};

// Takes any text and returns the empty string that means accepted. The parser has already turned
// away empty values.
std::string SetText(std::string& field, const std::string& value) {
    field = value;
    return {};
}

// On refusal the field keeps its former value, and the returned phrase is worded to follow
// "expected " in the error line.
std::string SetUrl(std::string& field, const std::string& value) {
    if (!IsWebAddress(value)) return "an http:// or https:// address with a host";
    field = value;
    return {};
}

// The match is exact, so "EN" is refused, unlike the device type below, which takes either case.
std::string SetLanguage(UpdaterOptions& options, const std::string& value) {
    if (value == "en") {
        options.language = Language::English;
    } else if (value == "zh") {
        options.language = Language::Chinese;
    } else {
        return "en or zh";
    }
    return {};
}

std::string SetDeviceType(UpdaterOptions& options, const std::string& value) {
    if (value == "A" || value == "a") {
        options.deviceType = DeviceTypeAnswer::DeviceA;
    } else if (value == "B" || value == "b") {
        options.deviceType = DeviceTypeAnswer::DeviceB;
    } else {
        return "A or B";
    }
    return {};
}

// Built on the first call and kept until the program ends, so the pointers FindFlag returns into
// it stay valid. A new flag without a value needs only a row here and a bool field in
// UpdaterOptions.
const std::vector<FlagOption>& FlagOptions() {
    static const std::vector<FlagOption> options = {
        {"--cli", &UpdaterOptions::cli},
        {"--local", &UpdaterOptions::localFiles},
        {"--batch", &UpdaterOptions::batchMode},
        {"--force-arm", &UpdaterOptions::forceArm},
        {"--force-fpga", &UpdaterOptions::forceFpga},
        {"--echo-log", &UpdaterOptions::echoLog},
    };
    return options;
}

const std::vector<ValueOption>& ValueOptions() {
    using Options = UpdaterOptions;
    using Value = const std::string&;
    // SetLanguage and SetDeviceType already have the ValueSetter signature. The text and address
    // setters work on a single string, so a lambda picks the field for them.
    static const std::vector<ValueOption> options = {
        {"--lang", SetLanguage},
        {"--device-type", SetDeviceType},
        {"--firmware-dir", [](Options& o, Value v) { return SetText(o.firmwareDir, v); }},
        {"--service-url", [](Options& o, Value v) { return SetUrl(o.serviceUrl, v); }},
        {"--probe-url", [](Options& o, Value v) { return SetUrl(o.probeUrl, v); }},
        {"--ca-file", [](Options& o, Value v) { return SetText(o.caFile, v); }},
        {"--screenshot", [](Options& o, Value v) { return SetText(o.screenshot, v); }},
    };
    return options;
}

// Only a full name matches: "--loc" is not taken as short for "--local". Null means that the name
// is not a flag, and the parser then tries the value options.
const FlagOption* FindFlag(std::string_view name) {
    for (const FlagOption& option : FlagOptions()) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

const ValueOption* FindValueOption(std::string_view name) {
    for (const ValueOption& option : ValueOptions()) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// Starts from a fresh outcome, so options read before the error are not passed on.
ParseOutcome UsageError(const std::string& what) {
    ParseOutcome outcome;
    outcome.kind = ParseOutcome::Kind::UsageError;
    outcome.error = UsageLine(what);
    return outcome;
}

}  // namespace

ParseOutcome ParseCommandLine(int argc, const char* const* argv) {
    ParseOutcome outcome;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as an empty argument, which matches no option and ends as
        // "unexpected argument ''".
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        // The order of arguments decides: "--help --bogus" gives the help, "--bogus --help" a
        // usage error. The whole argument is compared, so "--help=x" is an unknown option.
        if (argument == "--help" || argument == "-h") {
            outcome.kind = ParseOutcome::Kind::Help;
            return outcome;
        }
        if (argument == "--version") {
            outcome.kind = ParseOutcome::Kind::Version;
            return outcome;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const bool inlineValue = equals != std::string_view::npos;

        if (const FlagOption* flag = FindFlag(name)) {
            // Flags can only be switched on; "--cli=1" and "--cli=0" are both refused. Giving a
            // flag twice has the same effect as giving it once.
            if (inlineValue) return UsageError("option '" + std::string(name) + "' takes no value");
            outcome.options.*(flag->field) = true;
            continue;
        }
        const ValueOption* option = FindValueOption(name);
        if (option == nullptr) {
            // Unlike argument[0], substr(0, 1) is also valid on an empty argument. The error shows
            // a stray word in full, but an unknown option without its "=value" part.
            if (argument.substr(0, 1) != "-") return UsageError("unexpected argument '" + std::string(argument) + "'");
            return UsageError("unknown option '" + std::string(name) + "'");
        }
        std::string value;
        if (inlineValue) {
            value = std::string(argument.substr(equals + 1));
        } else if (i + 1 < argc && argv[i + 1] != nullptr) {
            // The next argument is the value even if it begins with a dash: "--firmware-dir --cli"
            // names a folder "--cli" and does not set the flag. Advancing i keeps the loop from
            // reading the value again as an option.
            value = argv[++i];
        } else {
            return UsageError("option '" + std::string(name) + "' needs a value");
        }
        // Catches both "--lang=" and an empty next argument. For the text options an empty field
        // stands for "not given", so an empty value must not get through as if it were one.
        if (value.empty()) return UsageError("option '" + std::string(name) + "' needs a value");
        // When an option is repeated, each value is checked and the last one stays.
        const std::string expected = option->set(outcome.options, value);
        if (!expected.empty()) {
            // For "--lang=fr" the line reads: LyraAutoUpdate: bad value 'fr' for '--lang':
            // expected en or zh (see --help).
            return UsageError("bad value '" + value + "' for '" + std::string(name) + "': expected " + expected);
        }
    }
    // The kind is still Run, its default; with no arguments at all the options keep their defaults
    // too.
    return outcome;
}

std::string CheckOptionFiles(const UpdaterOptions& options) {
    struct stat info {};
    // The mode is looked at only after stat has succeeded, since info holds no result otherwise.
    // stat follows symbolic links, so a link to a folder is accepted.
    if (!options.firmwareDir.empty() &&
        (::stat(options.firmwareDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
        return UsageLine("firmware folder '" + options.firmwareDir + "' is not a folder");
    }
    if (!options.caFile.empty() && ::access(options.caFile.c_str(), R_OK) != 0) {
        return UsageLine("cannot read the CA file '" + options.caFile + "'");
    }
    return {};
}

// Adjacent literals join into two blocks with the host between them. The program's name is spelled
// out here and not taken from kProgram, so a rename has to change both.
std::string HelpText(const std::string& defaultServiceHost) {
    return "Usage: LyraAutoUpdate [OPTION]...\n"
           "Brings the ARM firmware and the FPGA configuration of a connected instrument up to date.\n"
           "Without --cli the updater's window opens with its option boxes set from the options\n"
           "below, and the update begins when Start is pressed.\n"
           "An option's value follows it as the next argument or after '=' (--lang=zh).\n"
           "\n"
           "Modes:\n"
           "  --cli                run without a window (no display needed): the update starts at\n"
           "                       once and every log line goes to standard output as\n"
           "                       \"HH:MM:SS  text\"\n"
           "  --echo-log           (window) write every log line to standard output too, as --cli\n"
           "                       does, for scripts that follow a run in the window\n"
           "  --screenshot FILE    render the window into the PNG file FILE and exit\n"
           "  --help               show this text and exit\n"
           "  --version            show the version and licence and exit\n"
           "\n"
           "Update options (the window's option boxes):\n"
           "  --local              use the firmware files in the firmware folder instead of the\n"
           "                       update service: exactly one ARM file <version>.dfu (ten digits,\n"
           "                       2018010101 or later) and one FPGA file <version>.bin (at most 100)\n"
           "  --batch              batch mode: after each instrument go on with the next one until\n"
           "                       stopped\n"
           "  --force-arm          write the ARM firmware even if the instrument has it already\n"
           "  --force-fpga         write the FPGA configuration even if the instrument has it already\n"
           "  --lang en|zh         language of the window and of the log lines (default en)\n"
           "  --device-type A|B    (--cli) the answer when an instrument waits in DFU mode and its type\n"
           "                       cannot be read: A for 7K10, 7K20, 7J10, 7J20; B for 7K50. Without it\n"
           "                       the question is asked on the terminal; with no terminal the run\n"
           "                       ends with status 2\n"
           "\n"
           "Files and service:\n"
           "  --firmware-dir DIR   folder where the firmware files are read (--local) or downloaded\n"
           "                       (default: the folder of the program)\n"
           "  --service-url URL    base address of the update service (default https://" +
           defaultServiceHost +
           ",\n"
           "                       set when the program is built)\n"
           "  --probe-url URL      address opened to see whether the service can be reached\n"
           "                       (default: http:// and the host and port of the service address)\n"
           "  --ca-file FILE       trust the certificate authorities in the PEM file FILE instead of\n"
           "                       the system's for the service's https addresses\n"
           "\n"
           "Stopping (--cli):\n"
           "  In batch mode the first SIGINT (Ctrl+C) is Stop: the current instrument is finished,\n"
           "  then the run ends with status 0; a second SIGINT ends it at once. Outside batch mode\n"
           "  there is nothing to finish and the first SIGINT ends the run at once.\n"
           "\n"
           "Exit status (--cli):\n"
           "  0    \"Upgrade completed\" (batch mode: stopped after the current instrument)\n"
           "  1    the update halted: missing or misnamed firmware files, a download or a service\n"
           "       reply that failed, an FPGA file that cannot be opened (the log says which)\n"
           "  2    usage error, or an instrument waits in DFU mode and its type cannot be asked\n"
           "  130  ended at once by SIGINT\n"
           "Window mode ends with status 0 when the window is closed; usage errors give 2.\n"
           "\n"
           "Environment:\n"
           "  QV_USB_SIM=PATH      reach the simulator's virtual USB bus served on the socket PATH\n"
           "                       (qvsim --usb-bus PATH) instead of real USB devices\n"
           "  QV_DEBUG=1           diagnostic lines of the instrument library on stderr\n"
           "  http_proxy, https_proxy, no_proxy   proxies for the update service\n";
}

}  // namespace qv::updater
