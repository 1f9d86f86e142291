// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvctl dmm: multimeter readings, once or until Ctrl-C.
#include <chrono>
#include <iostream>
#include <memory>

#include "commands.h"
#include "qv/client/engineering_value.h"
#include "errors.h"
#include "qv/client/dmm_log.h"
#include "qv/client/multimeter.h"
#include "qv/portable/utf8_path.h"
#include "stop_request.h"
#include "target_options.h"

namespace qvctl {
namespace {

struct DmmOptions {
    TargetOptions target;
    bool watch = false;
    // Kept as text so that ParseInterval can accept unit prefixes such as "200m".
    std::string interval = "0.5";
    std::string formatName = "text";

    DmmFormat Format() const {
        return formatName == "csv" ? DmmFormat::kCsv : formatName == "json" ? DmmFormat::kJson : DmmFormat::kText;
    }
    std::string function;
    std::string log;
    bool append = false;
};

// Converts to whole milliseconds and drops the rest: "0.5" gives 500 ms, and 0.0125 s gives 12 ms.
// The limits are checked first, which also keeps the cast in range. Run calls this even without
// --watch, so a bad interval is refused there too.
std::chrono::milliseconds ParseInterval(const std::string& text) {
    const double seconds = ParseEngineering(text, "s", "--interval");
    if (seconds < 0.01 || seconds > 86400.0) throw UsageError("--interval: give 10 ms to 86400 s");
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

// Opened before the instrument, so a refused file costs no connection.
std::optional<DmmLogFile> OpenLog(const DmmOptions& options) {
    if (options.log.empty()) return std::nullopt;
    try {
        return std::optional<DmmLogFile>(std::in_place, qv::portable::PathFromUtf8(options.log),
                                         options.append ? DmmLogExisting::kAppend : DmmLogExisting::kRefuse);
    } catch (const DmmLogError& error) {
        throw UsageError("--log: " + std::string(error.what()) + (error.exists() ? "; give --append to add to it" : ""));
    }
}

void Run(const DmmOptions& options) {
    const std::chrono::milliseconds interval = ParseInterval(options.interval);
    std::optional<DmmFunction> function;
    if (!options.function.empty()) {
        function = FindDmmFunction(options.function);
        if (!function) throw UsageError("--function '" + options.function + "': use " + DmmFunctionKeys());
    }
    if (options.append && options.log.empty()) throw UsageError("--append: give --log FILE");
    std::optional<DmmLogFile> log = OpenLog(options);
    const Instrument instrument = OpenTarget(options.target);
    if (function) SelectDmmFunction(instrument, function->number);
    CatchStopSignals();
    const auto start = std::chrono::steady_clock::now();
    WriteDmmHeader(options.Format(), std::cout);
    do {
        const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const DmmReading reading = ReadDmm(instrument, since);
        WriteDmmReading(reading, options.Format(), std::cout);
        if (log) log->Write(reading);
    } while (options.watch && !SleepUnlessStopped(interval));
}

}  // namespace

void AddDmmCommand(CLI::App& app) {
    auto options = std::make_shared<DmmOptions>();
    CLI::App* command = app.add_subcommand("dmm", "Multimeter readings, one line per reading");
    AddTargetOptions(*command, options->target);
    command->add_flag("--watch", options->watch, "Read again and again until Ctrl-C");
    command->add_option("--interval", options->interval, "Seconds between readings with --watch (e.g. 0.5, 200m)")
        ->capture_default_str();
    command->add_option("--format", options->formatName, "text, csv or json (one object per line)")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    command->add_option("--function", options->function, "Select the function first: " + DmmFunctionKeys());
    command->add_option("--log", options->log,
                        "Also write each reading to FILE as CSV with local time stamps (see docs/qvctl.md)");
    command->add_flag("--append", options->append, "Add to the --log file when it exists (else it is refused)");
    command->callback([options] { Run(*options); });
}

}  // namespace qvctl
