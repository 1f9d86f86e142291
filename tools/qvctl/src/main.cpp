// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvctl: the instruments from a shell.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "errors.h"
#include "flag_text.h"
#include "qv/common/program_version.h"
#include "qv/portable/command_line.h"
#include "qv/portable/console.h"

namespace {

#ifdef QVCTL_WITH_DECODE
const std::string kCommandNames = "list, info, dmm, capture, gen, fpga-update, decode";
#else
const std::string kCommandNames = "list, info, dmm, capture, gen, fpga-update";
#endif

// CLI11 prints a hint line after each error; qvctl keeps to one line.
int ReportParseError(const CLI::App& app, const CLI::ParseError& error) {
    // CLI11 also reports --help and --version by throwing, with a success code; exit prints their
    // text and returns 0.
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
        return app.exit(error);
    }
    std::cerr << "qvctl: " << error.what() << " (see --help)\n";
    return qvctl::kExitUsage;
}

// CLI11 calls a misspelt command "a subcommand is required"; say which word
// was not understood.
void RequireKnownCommand(CLI::App& app, int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return;
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_name() == argv[1]) return;
    }
    throw qvctl::UsageError(std::string("unknown command '") + argv[1] +
                            "' (" + kCommandNames + "; see --help)");
}

}  // namespace

int main(int argc, char** systemArgv) {
    // UTF-8 on every system (file names, wave files, serial numbers).
    std::vector<std::string> arguments = qv::portable::Utf8Arguments(argc, systemArgv);
    std::vector<char*> argvPointers;
    for (std::string& argument : arguments) argvPointers.push_back(argument.data());
    argvPointers.push_back(nullptr);
    argc = static_cast<int>(arguments.size());
    char** argv = argvPointers.data();
    // The same bytes as on every system (no "\r\n" from Windows' text
    // mode): scripts and the binary capture formats read them.
    qv::portable::UseBinaryMode(stdout);
    qv::portable::UseBinaryMode(stderr);

    CLI::App app{"qvctl: oscilloscope, multimeter and signal generator from a shell"};
    std::string version = qv::ProgramVersionText("qvctl");
    version.pop_back();  // CLI11 ends the text with a line feed of its own
    app.set_version_flag("--version", version);
    app.require_subcommand(1);
    qvctl::AddListCommand(app);
    qvctl::AddInfoCommand(app);
    qvctl::AddDmmCommand(app);
    qvctl::AddCaptureCommand(app);
    qvctl::AddGenCommand(app);
    qvctl::AddFpgaUpdateCommand(app);
#ifdef QVCTL_WITH_DECODE
    qvctl::AddDecodeCommand(app);
#endif
    try {
        RequireKnownCommand(app, argc, argv);
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return ReportParseError(app, error);
    } catch (const qvctl::UsageError& error) {
        std::cerr << "qvctl: " << error.what() << '\n';
        return qvctl::kExitUsage;
    } catch (const qv::client::RequestError& error) {
        std::cerr << "qvctl: " << qvctl::FlagText(error) << '\n';
        return qvctl::kExitUsage;
    } catch (const qvctl::RunError& error) {
        std::cerr << "qvctl: " << error.what() << '\n';
        return qvctl::kExitInstrumentFailure;
    } catch (const std::exception& error) {
        std::cerr << "qvctl: " << error.what() << '\n';
        return qvctl::kExitInstrumentFailure;
    }
    return 0;
}
