// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvctl capture: sets the scope as asked and reads frames in volts.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "qv/client/capture_writers.h"
#include "commands.h"
#include "qv/client/engineering_value.h"
#include "errors.h"
#include "progress.h"
#include "qv/client/scope_control.h"
#ifdef QVCTL_WITH_SIGROK
#include "qv/client/sigrok_session.h"
#endif
#include "qv/portable/console.h"
#include "qv/portable/utf8_path.h"
#include "target_options.h"
#ifdef QVCTL_WITH_PLOT
#include "plot_renderer.h"
#endif

namespace qvctl {
namespace {

// Run collects the frames in one Capture before anything is written, so this also bounds what is
// held in memory.
constexpr int kMaxFrames = 100000;

enum class CaptureFormat { kCsv, kJson, kNpy, kSigrok };

// Holds the options much as typed. An empty string, or 0 for triggerSource, means the option was
// not given, and ParseRequest then leaves the matching request field unset.
struct CaptureOptions {
    TargetOptions target;
    std::string channels, timebase, triggerLevel, slope, output, plot;
    std::vector<std::string> volts, coupling;
    int triggerSource = 0;
    int count = 1;
    bool measure = false;
    std::string formatName = "csv";

    // Any name not tested here falls through to CSV; the IsMember check on --format is what keeps
    // unknown names out.
    CaptureFormat Format() const {
        if (formatName == "sr") return CaptureFormat::kSigrok;
        return formatName == "json" ? CaptureFormat::kJson : formatName == "npy" ? CaptureFormat::kNpy : CaptureFormat::kCsv;
    }
};

// Returns the number as the user counts, 1 or 2; callers subtract 1 before using it as an array
// index.
int ParseChannel(std::string_view text, std::string_view what) {
    if (text == "1" || text == "CH1" || text == "ch1") return 1;
    if (text == "2" || text == "CH2" || text == "ch2") return 2;
    throw UsageError(std::string(what) + ": '" + std::string(text) + "' is not a channel (1 or 2)");
}

// "CH:VALUE" -> channel index 0/1 and the value text.
std::pair<int, std::string> SplitChannelValue(const std::string& text, std::string_view what) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) throw UsageError(std::string(what) + " '" + text + "': expected CH:VALUE");
    // Only the first colon splits, so "2:500m" gives {1, "500m"}. The value may come back empty;
    // judging it is left to the caller.
    return {ParseChannel(text.substr(0, colon), what) - 1, text.substr(colon + 1)};
}

// The result is the complete on/off state, not a change to it: "2" gives {false, true}, which asks
// for channel 1 to be off. Naming a channel twice does no harm, while an empty item, as in "1,,2",
// is refused by ParseChannel.
std::array<bool, 2> ParseChannelList(const std::string& text) {
    std::array<bool, 2> on{};
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) on[ParseChannel(item, "--channels") - 1] = true;
    if (!on[0] && !on[1]) throw UsageError("--channels: name at least one channel");
    return on;
}

// Options are applied in the order given, so for a channel named twice the last value wins. A
// channel that is not named keeps its request fields unset.
void ParseVertical(const CaptureOptions& options, ScopeRequest& request) {
    for (const std::string& text : options.volts) {
        const auto [c, value] = SplitChannelValue(text, "--volts");
        const double voltsPerDiv = ParseEngineering(value, "V", "--volts");
        request.voltsIndex[c] = VoltsIndexOf(voltsPerDiv);
        // Only exact steps are accepted: a value between two steps is refused, not rounded, so the
        // user gets the range that was asked for.
        if (!request.voltsIndex[c]) {
            throw UsageError("--volts " + text + ": volts/div is one of 10m, 20m, 50m ... 10, 20 (1-2-5 steps)");
        }
    }
    for (const std::string& text : options.coupling) {
        const auto [c, value] = SplitChannelValue(text, "--coupling");
        if (value == "AC" || value == "ac") request.coupling[c] = Coupling::kAc;
        else if (value == "DC" || value == "dc") request.coupling[c] = Coupling::kDc;
        else if (value == "GND" || value == "gnd") request.coupling[c] = Coupling::kGround;
        else throw UsageError("--coupling " + text + ": use AC, DC or GND");
    }
}

// Needs no instrument: Run calls it before opening the target, so a mistyped value is reported
// before the scope is touched.
ScopeRequest ParseRequest(const CaptureOptions& options) {
    ScopeRequest request;
    if (!options.channels.empty()) request.channelsOn = ParseChannelList(options.channels);
    ParseVertical(options, request);
    if (!options.timebase.empty()) {
        request.timeIndex = TimeIndexOf(ParseEngineering(options.timebase, "s", "--timebase"));
        if (!request.timeIndex) {
            throw UsageError("--timebase " + options.timebase + ": time/div is one of 5n, 10n, 20n, 50n ... (1-2-5 steps)");
        }
    }
    if (options.triggerSource != 0) request.triggerChannel = options.triggerSource;
    if (!options.triggerLevel.empty()) {
        request.triggerLevelVolts = ParseEngineering(options.triggerLevel, "V", "--trigger-level");
    }
    // "rise" gives false, and the option check admits no third word. Without --slope the field
    // stays unset, which is different from asking for a rising edge.
    if (!options.slope.empty()) request.fallingSlope = options.slope == "fall";
    return request;
}

void WriteCapture(const Capture& capture, const CaptureOptions& options) {
    std::ofstream file;
    if (!options.output.empty()) {
        // Binary mode stops Windows from turning each '\n' byte into two, which would corrupt npy
        // and sigrok data. Opening the file truncates it, but that happens only after the frames
        // were read, so a failed acquisition leaves an existing file alone.
        file.open(qv::portable::PathFromUtf8(options.output), std::ios::binary);
        if (!file) throw RunError("cannot write '" + options.output + "'");
    }
    std::ostream& out = options.output.empty() ? std::cout : file;
    switch (options.Format()) {
        case CaptureFormat::kCsv: WriteCaptureCsv(capture, out); break;
        case CaptureFormat::kJson: WriteCaptureJson(capture, out); break;
        case CaptureFormat::kNpy:
            WriteCaptureNpy(capture, out);
            // The measurements go to standard error because the samples may be going to standard
            // output, where text would break the binary stream.
            if (options.measure) WriteMeasurementTable(capture, std::cerr);
            break;
        case CaptureFormat::kSigrok:
#ifdef QVCTL_WITH_SIGROK
            WriteCaptureSigrok(capture, out);
            if (options.measure) WriteMeasurementTable(capture, std::cerr);
#endif
            // In a build without sigrok this case writes nothing, but --format does not accept
            // "sr" there, so it is not reached.
            break;
    }
    // Flushing first brings out errors that buffering would hide, such as a full disk. Left to the
    // file's destructor, the failure would go unreported and the command would seem to succeed.
    out.flush();
    if (!out) throw RunError("cannot write '" + (options.output.empty() ? "standard output" : options.output) + "'");
}

void Run(const CaptureOptions& options) {
    const ScopeRequest request = ParseRequest(options);
    const bool binary = options.Format() == CaptureFormat::kNpy || options.Format() == CaptureFormat::kSigrok;
    // Checked before the target is opened, so the refusal costs no acquisition. Redirected output
    // passes, since stdout is then not a terminal.
    if (binary && options.output.empty() && qv::portable::IsTerminal(stdout)) {
        throw UsageError("--format " + options.formatName + " is binary: give -o FILE or redirect the output");
    }
    const Instrument instrument = OpenTarget(options.target);
    const ScopeSettings settings = ApplyScopeRequest(instrument, request);
    Capture capture;
    {
        // The inner block ends the progress display's lifetime before WriteCapture starts
        // printing.
        Progress progress("reading frames");
        // The cast keeps the fraction: 5 of 20 frames reports 0.25, where integer division would
        // give 0. The option's range starts at 1, so count is not zero here.
        capture = AcquireFrames(instrument, settings, options.count, options.measure,
                                [&](int done) { progress.Update(static_cast<double>(done) / options.count); });
    }
    WriteCapture(capture, options);
#ifdef QVCTL_WITH_PLOT
    // Drawing comes last, so the samples are already written if it fails.
    if (!options.plot.empty()) RenderPlot(capture, options.plot);
#endif
}

}  // namespace

void AddCaptureCommand(CLI::App& app) {
    // CLI11 keeps references to these fields and fills them when the command line is parsed, after
    // this function has returned. The callback's copy of the shared_ptr keeps them alive until
    // then; a local struct would leave the references dangling.
    auto options = std::make_shared<CaptureOptions>();
    CLI::App* command = app.add_subcommand("capture", "Set the scope and read frames: time in s, samples in V");
    AddTargetOptions(*command, options->target);
    command->add_option("--channels", options->channels, "Channels on, e.g. 1 or 1,2 (the others are switched off)");
    command->add_option("--timebase", options->timebase, "Time/div, e.g. 1u, 500n, 2m (1-2-5 steps from 5n)");
    command->add_option("--volts", options->volts, "Volts/div of a channel, CH:V, e.g. 1:500m (repeatable)");
    command->add_option("--coupling", options->coupling, "Coupling of a channel, CH:AC|DC|GND (repeatable)");
    command->add_option("--trigger-source", options->triggerSource, "Trigger channel, 1 or 2")
        ->check(CLI::IsMember({1, 2}));
    command->add_option("--trigger-level", options->triggerLevel, "Trigger level in volts, e.g. 0, 250m");
    command->add_option("--slope", options->slope, "Trigger slope")->check(CLI::IsMember({"rise", "fall"}));
    command->add_option("--count", options->count, "Frames to read")->check(CLI::Range(1, kMaxFrames));
    command->add_flag("--measure", options->measure, "Add the 13 automatic measurements of each frame");
#ifdef QVCTL_WITH_SIGROK
    command->add_option("--format", options->formatName,
                        "Output format (default csv); sr: a sigrok session for PulseView and sigrok-cli")
        ->check(CLI::IsMember({"csv", "json", "npy", "sr"}));
#else
    command->add_option("--format", options->formatName, "Output format (default csv)")
        ->check(CLI::IsMember({"csv", "json", "npy"}));
#endif
    command->add_option("-o,--output", options->output, "Write the samples to FILE (default: standard output)");
#ifdef QVCTL_WITH_PLOT
    command->add_option("--plot", options->plot, "Also draw the last frame into FILE.png");
#else
    command->footer("--plot is not in this build: drawing the frame needs Qt, which is not built for this system.");
#endif
    command->callback([options] { Run(*options); });
}

}  // namespace qvctl
