// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// LyraAutoUpdate: the updater's window, or with --cli the same update run
// headless. The command line only presets what the window's boxes offer.
#include <cstdio>

#include "cli/run_command_line.h"
#include "command_line.h"
#include "qv/common/program_version.h"
#include "service_addresses.h"
#include "updater_environment.h"
#include "window/run_window.h"

int main(int argc, char** argv) {
    using namespace qv::updater;
    const ParseOutcome outcome = ParseCommandLine(argc, argv);
    if (outcome.kind == ParseOutcome::Kind::Help) {
        std::fputs(HelpText(BuiltInServiceHost()).c_str(), stdout);
        return 0;
    }
    if (outcome.kind == ParseOutcome::Kind::Version) {
        std::fputs(qv::ProgramVersionText("LyraAutoUpdate").c_str(), stdout);
        return 0;
    }
    std::string error = outcome.kind == ParseOutcome::Kind::UsageError ? outcome.error
                                                                        : CheckOptionFiles(outcome.options);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }

    UpdaterEnvironment environment(outcome.options);
    if (!outcome.options.screenshot.empty()) {
        return RenderScreenshot(environment, outcome.options.screenshot, argc, argv);
    }
    if (outcome.options.cli) return RunCommandLine(environment);
    return RunWindow(environment, argc, argv);
}
