// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvctl gen: the signal generator's settings, and `gen load` for an
// arbitrary waveform.
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "commands.h"
#include "qv/client/engineering_value.h"
#include "errors.h"
#include "flag_text.h"
#include "qv/client/generator.h"
#include "qv/client/identity.h"
#include "target_options.h"
#include "qv/client/waveform_csv.h"
#include "qv/portable/utf8_path.h"

namespace qvctl {
namespace {

// 16 * 1,048,576 = 16,777,216 bytes; a file of exactly this size is still accepted.
constexpr std::size_t kMaxWaveFileBytes = 16u << 20;

// Empty text means an option was not given. With on and off both false, the request leaves the
// output switch unset.
struct GenOptions {
    TargetOptions target;
    std::string wave, freq, amp, offset, duty;
    bool on = false;
    bool off = false;
};

struct LoadOptions {
    TargetOptions target;
    std::string file;
    int number = 0;
};

// Fills in only what was given, then has CheckGeneratorRequest look at the request as a whole, so
// the check must stay after the last assignment.
GeneratorRequest ParseRequest(const GenOptions& options) {
    GeneratorRequest request;
    if (!options.wave.empty()) {
        request.waveType = WaveTypeOf(options.wave);
        if (!request.waveType) throw UsageError("--wave '" + options.wave + "': use " + WaveTypeNames());
    }
    if (!options.freq.empty()) request.frequencyHz = ParseEngineering(options.freq, "Hz", "--freq");
    if (!options.amp.empty()) request.amplitudeVpp = ParseEngineering(options.amp, "V", "--amp");
    if (!options.offset.empty()) request.offsetVolts = ParseEngineering(options.offset, "V", "--offset");
    if (!options.duty.empty()) request.dutyPercent = ParseEngineering(options.duty, "%", "--duty");
    if (options.on) request.outputOn = true;
    if (options.off) request.outputOn = false;
    CheckGeneratorRequest(request);
    return request;
}

void RequireGenerator(const Instrument& instrument) {
    if (!HasGenerator(instrument)) throw RunError("the instrument on " + instrument.Where() + " has no signal generator");
}

// The settings are read back after any change, so what is printed comes from the instrument and
// not from the request. With no options nothing is applied and the call just shows the current
// state.
void RunSettings(const GenOptions& options) {
    const GeneratorRequest request = ParseRequest(options);
    const Instrument instrument = OpenTarget(options.target);
    RequireGenerator(instrument);
    if (!request.Empty()) ApplyGeneratorRequest(instrument, request);
    WriteGeneratorState(ReadGenerator(instrument), std::cout);
}

std::string ReadWaveFile(const std::string& path) {
    std::ifstream file(qv::portable::PathFromUtf8(path), std::ios::binary);
    if (!file) throw UsageError("cannot open '" + path + "'");
    std::string text;
    char chunk[65536];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
        if (text.size() > kMaxWaveFileBytes) throw UsageError("'" + path + "' is larger than 16 MiB");
    }
    return text;
}

void RunLoad(const LoadOptions& options) {
    ArbitraryWave wave;
    try {
        wave = ParseWaveformCsv(ReadWaveFile(options.file));
    } catch (const UsageError& error) {
        throw UsageError(options.file + ": " + error.what());
    } catch (const RequestError& error) {
        throw UsageError(options.file + ": " + FlagText(error));
    }
    const Instrument instrument = OpenTarget(options.target);
    RequireGenerator(instrument);
    DownloadArbitraryWave(instrument, options.number, wave);
    std::cout << "loaded " << kArbitraryWavePoints << " points into arbitrary waveform " << options.number << '\n';
}

}  // namespace

void AddGenCommand(CLI::App& app) {
    auto options = std::make_shared<GenOptions>();
    CLI::App* command = app.add_subcommand("gen", "Set the signal generator (no option: show its settings)");
    AddTargetOptions(*command, options->target);
    command->add_option("--wave", options->wave, "Wave: " + WaveTypeNames());
    command->add_option("--freq", options->freq, "Frequency in Hz (e.g. 1k, 2.5M)");
    command->add_option("--amp", options->amp, "Amplitude in volts peak-to-peak (e.g. 2, 500m)");
    command->add_option("--offset", options->offset, "Offset in volts (e.g. -0.5, 100m)");
    command->add_option("--duty", options->duty, "Duty in percent of the square or ramp wave");
    CLI::Option* on = command->add_flag("--on", options->on, "Output on");
    command->add_flag("--off", options->off, "Output off")->excludes(on);
    // Zero subcommands must be allowed, because plain "gen" sets or shows the settings.
    command->require_subcommand(0, 1);
    // CLI11 also runs this callback when "gen load" is used; the test keeps a load from running
    // RunSettings as well.
    command->callback([options, command] {
        if (command->get_subcommands().empty()) RunSettings(*options);
    });

    auto load = std::make_shared<LoadOptions>();
    CLI::App* loadCommand = command->add_subcommand(
        "load", "Download an arbitrary waveform: one period of values in -1..1 (csv), resampled to 512 points");
    // The subcommand fills its own target options, separate from those of "gen", and RunLoad looks
    // only at these.
    AddTargetOptions(*loadCommand, load->target);
    loadCommand->add_option("FILE", load->file, "The waveform (.csv)")->required();
    loadCommand->add_option("--number", load->number, "Arbitrary waveform number 0..255")->check(CLI::Range(0, 255));
    loadCommand->callback([load] { RunLoad(*load); });
}

}  // namespace qvctl
