// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvctl decode uart|i2c|spi: reads frames and prints what the serial lines
// on the analog channels carried, one decoded item per line, for scripts.
#include <cstdio>
#include <iostream>
#include <memory>
#include <span>

#include "commands.h"
#include "errors.h"
#include "qv/client/engineering_value.h"
#include "qv/client/scope_control.h"
#include "qv/decode/frame_decoder.h"
#include "stop_request.h"
#include "target_options.h"

namespace qvctl {
namespace {

using qv::decode::DecodeConfig;
using qv::decode::DecodedItem;
using qv::decode::Protocol;

// One struct serves all three protocols. Each subcommand has its own instance and registers only
// the fields it uses, so the rest keep these defaults. Channel numbers are 1 or 2 as typed;
// ConfigOf turns them into indexes.
struct DecodeOptions {
    TargetOptions target;
    Protocol protocol = Protocol::kUart;
    int channel = 1, scl = 1, sda = 2, clock = 1, data = 2;
    int baud = 9600, dataBits = 8, cpol = 0, cpha = 0, wordBits = 8;
    std::string parity = "none", stopBits = "1";
    bool lsbFirst = false;
    std::string threshold = "1.65", hysteresis = "0.2", timebase, volts;
    int frames = 1;
    bool watch = false, keepTrigger = false;
};

// Turns the options into the decoder's terms: channels from 0 and levels in volts. Both the UART
// and the SPI settings are filled whatever the protocol, and ConfigProblem then judges the whole.
// Run calls this before opening the target, so a bad combination is reported without touching the
// scope.
DecodeConfig ConfigOf(const DecodeOptions& o) {
    DecodeConfig config;
    config.protocol = o.protocol;
    switch (o.protocol) {
        case Protocol::kUart: config.dataChannel = o.channel - 1; break;
        case Protocol::kI2c: config.clockChannel = o.scl - 1; config.dataChannel = o.sda - 1; break;
        case Protocol::kSpi: config.clockChannel = o.clock - 1; config.dataChannel = o.data - 1; break;
    }
    const qv::decode::LogicLevelRule rule{ParseEngineering(o.threshold, "V", "--threshold"),
                                          ParseEngineering(o.hysteresis, "V", "--hysteresis")};
    // Both channels share one rule, which is why RequestOf can take the trigger level from
    // levels[0] whichever channel the line is on.
    config.levels = {rule, rule};
    config.uart.baudRate = o.baud;
    config.uart.dataBits = o.dataBits;
    // The dereference relies on --parity admitting only none, even and odd. A name added to that
    // check must also be known to ParityNamed.
    config.uart.parity = *qv::decode::ParityNamed(o.parity);
    config.uart.stopBits = std::stod(o.stopBits);
    // The flag is inverted because the config field says whether the most significant bit comes
    // first.
    config.spi = {o.cpol, o.cpha, !o.lsbFirst, o.wordBits};
    if (const std::string problem = qv::decode::ConfigProblem(config); !problem.empty()) throw UsageError(problem);
    return config;
}

// For a UART line whose rate is known: the fastest time/div whose record
// (12 divisions) holds eight characters, unless a bit would then span fewer
// than four samples, where the slowest that still gives four.
int UartTimeIndex(const qv::decode::UartOptions& uart) {
    const double bit = 1.0 / uart.baudRate;
    // The 1 is the start bit. With 8 data bits, no parity and 1 stop bit a character is 10 bits,
    // about 1.04 ms at 9600 baud.
    const double character =
        bit * (1 + uart.dataBits + (uart.parity == qv::decode::Parity::kNone ? 0 : 1) + uart.stopBits);
    // The first loop climbs to the first setting that spans eight characters: at 9600 baud these
    // take 8.33 ms, so 500 us/div (6 ms) is too short and 1 ms/div (12 ms) is taken. The second
    // steps back down while samples lie further apart than a quarter bit, here 26 us. It runs last
    // so that sample density wins over record length. Both stop at the ends of the table, even if
    // their condition is still unmet.
    int index = 0;
    while (index < qv::client::kHighestTimeIndex && 12 * qv::client::SecondsPerDivision(index) < 8 * character) ++index;
    while (index > 0 && qv::client::SampleInterval(index) > bit / 4) --index;
    return index;
}

// The channels the lines are on, switched on (the others off), and unless
// asked otherwise the trigger at the threshold on the line whose edge starts
// a transfer: the UART line and SDA falling, the SPI clock leaving its idle level.
ScopeRequest RequestOf(const DecodeOptions& o, const DecodeConfig& config) {
    ScopeRequest request;
    std::array<bool, 2> on{};
    for (int channel : qv::decode::LineChannels(config)) on[static_cast<std::size_t>(channel)] = true;
    request.channelsOn = on;
    if (!o.volts.empty()) {
        const auto index = VoltsIndexOf(ParseEngineering(o.volts, "V", "--volts"));
        if (!index) throw UsageError("--volts " + o.volts + ": volts/div is one of 10m, 20m, 50m ... 10, 20 (1-2-5 steps)");
        // The one --volts value goes to each channel that carries a line; a channel without a line
        // keeps its field unset.
        for (int channel : qv::decode::LineChannels(config)) request.voltsIndex[static_cast<std::size_t>(channel)] = index;
    }
    if (!o.timebase.empty()) {
        request.timeIndex = TimeIndexOf(ParseEngineering(o.timebase, "s", "--timebase"));
        if (!request.timeIndex) {
            throw UsageError("--timebase " + o.timebase + ": time/div is one of 5n, 10n, 20n, 50n ... (1-2-5 steps)");
        }
    } else if (config.protocol == Protocol::kUart) {
        // Only UART has a bit rate among its options to derive a time/div from. For I2C and SPI
        // the field stays unset unless --timebase is given.
        request.timeIndex = UartTimeIndex(config.uart);
    }
    if (!o.keepTrigger) {
        const bool spi = config.protocol == Protocol::kSpi;
        // The request counts trigger channels from 1, the config from 0.
        request.triggerChannel = (spi ? config.clockChannel : config.dataChannel) + 1;
        request.triggerLevelVolts = config.levels[0].thresholdV;
        // With clock polarity 1 the clock idles high, so its first edge falls; with polarity 0 it
        // rises. UART and I2C data lines idle high, so their start is a falling edge.
        request.fallingSlope = spi ? config.spi.clockPolarity == 1 : true;
    }
    return request;
}

// One item as a line: seconds from the trigger, what it is, hex, text.
void PrintItem(const DecodedItem& item, const std::vector<double>& time) {
    // An item may start beyond the last time point, so the index is clamped to it. The time axis
    // must not be empty, or size() - 1 would wrap around; DecodeCapture returns early in that
    // case.
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(item.startSample), time.size() - 1);
    std::string line;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.9g", time[at]);
    line = std::string(seconds) + "\t" + qv::decode::ItemLabel(item) + "\t" + qv::decode::ItemHex(item) + "\t" +
           qv::decode::ItemText(item);
    std::cout << line << '\n';
}

// How many items were printed.
std::size_t DecodeCapture(const Capture& capture, qv::decode::FrameDecoder& decoder) {
    std::size_t printed = 0;
    if (capture.time.empty()) return printed;
    for (const Frame& frame : capture.frames) {
        std::array<std::span<const double>, 2> channels{};
        for (std::size_t k = 0; k < capture.channels.size() && k < frame.channels.size(); ++k) {
            // Spans are placed by channel number, not by position in the capture: if only channel
            // 2 was read, it goes to slot 1 and slot 0 stays an empty span. They view the
            // capture's own samples, so nothing is copied and the capture must outlive the call to
            // Decode.
            channels[static_cast<std::size_t>(capture.channels[k].number - 1)] = frame.channels[k].volts;
        }
        const qv::decode::DecodeResult result = decoder.Decode(channels, capture.sampleInterval);
        // Items of earlier frames are already printed when a later frame fails.
        if (!result.error.empty()) throw RunError("decoding: " + result.error);
        for (const DecodedItem& item : result.items) PrintItem(item, capture.time);
        printed += result.items.size();
    }
    // Standard output is buffered when piped, so without this a script following --watch could
    // wait many frames for its lines.
    std::cout.flush();
    return printed;
}

void Run(const DecodeOptions& options) {
    const DecodeConfig config = ConfigOf(options);
    const Instrument instrument = OpenTarget(options.target);
    const ScopeSettings settings = ApplyScopeRequest(instrument, RequestOf(options, config));
    qv::decode::FrameDecoder decoder(config);
    if (!options.watch) {
        // Frames are printed as DecodeCapture goes through them, so the count is needed only to
        // tell an empty result from a useful one. The hint goes to standard error, leaving
        // standard output empty for scripts, and the command still ends normally.
        if (DecodeCapture(AcquireFrames(instrument, settings, options.frames, false, [](int) {}), decoder) == 0) {
            // An empty answer is a valid one, but say what the record spanned.
            std::cerr << "qvctl decode: nothing decoded in a record of 12 x "
                      << qv::client::FormatEngineering(qv::client::SecondsPerDivision(settings.timeIndex), "s")
                      << "/div; check the channel, the threshold, the rate and --timebase\n";
        }
        return;
    }
    // From here --frames has no effect: each pass reads and decodes one frame. The stop request is
    // looked at only between passes, so a frame in progress is finished and its items printed
    // before the loop ends.
    CatchStopSignals();
    while (!StopRequested()) DecodeCapture(AcquireFrames(instrument, settings, 1, false, [](int) {}), decoder);
}

// Binds the options to fields of the struct passed in, so that struct must live until the command
// line has been parsed.
void AddCommonOptions(CLI::App& command, DecodeOptions& o) {
    AddTargetOptions(command, o.target);
    command.add_option("--threshold", o.threshold, "Logic threshold in volts of the lines (default 1.65)");
    command.add_option("--hysteresis", o.hysteresis, "Hysteresis band in volts about the threshold (default 0.2)");
    command.add_option("--timebase", o.timebase, "Time/div first, e.g. 1m (the record is 12 divisions)");
    command.add_option("--volts", o.volts, "Volts/div of the lines' channels first, e.g. 1");
    command.add_option("--frames", o.frames, "Frames to read and decode (default 1)")->check(CLI::Range(1, 100000));
    command.add_flag("--watch", o.watch, "Read and decode frames until Ctrl-C");
    command.add_flag("--keep-trigger", o.keepTrigger, "Leave the trigger as it is (default: on the line, at the threshold)");
}

}  // namespace

// Builds three subcommands, each with its own options struct, so defaults and parsed values cannot
// mix between protocols. Each callback holds a shared_ptr to its struct, which keeps the fields
// CLI11 refers to alive after this function returns.
void AddDecodeCommand(CLI::App& app) {
    CLI::App* decode = app.add_subcommand("decode", "Decode UART, I2C or SPI on the analog channels, one item per line");
    // Exactly one protocol must be named; "qvctl decode" alone is a usage error.
    decode->require_subcommand(1);
    decode->footer("Each line: seconds from the trigger, the item (byte, address R/W, start, stop, ack, nack, error),\n"
                   "the value in hex, the character when printable; tab separated.");

    auto uart = std::make_shared<DecodeOptions>();
    CLI::App* u = decode->add_subcommand("uart", "Asynchronous serial on one channel (idle high)");
    AddCommonOptions(*u, *uart);
    u->add_option("--channel", uart->channel, "Channel of the line (default 1)")->check(CLI::IsMember({1, 2}));
    // The positive check also protects UartTimeIndex, which divides by the rate.
    u->add_option("--baud", uart->baud, "Baud rate (default 9600)")->check(CLI::PositiveNumber);
    u->add_option("--data-bits", uart->dataBits, "Data bits, 5 to 9 (default 8)")->check(CLI::Range(5, 9));
    u->add_option("--parity", uart->parity, "none, even or odd (default none)")->check(CLI::IsMember({"none", "even", "odd"}));
    u->add_option("--stop-bits", uart->stopBits, "0.5, 1, 1.5 or 2 (default 1)")->check(CLI::IsMember({"0.5", "1", "1.5", "2"}));
    u->callback([uart] { Run(*uart); });

    auto i2c = std::make_shared<DecodeOptions>();
    // Set here because the struct defaults to UART; without it these options would run the UART
    // decoder.
    i2c->protocol = Protocol::kI2c;
    CLI::App* i = decode->add_subcommand("i2c", "I2C: clock and data on the two channels");
    AddCommonOptions(*i, *i2c);
    i->add_option("--scl", i2c->scl, "Channel of SCL (default 1)")->check(CLI::IsMember({1, 2}));
    i->add_option("--sda", i2c->sda, "Channel of SDA (default 2)")->check(CLI::IsMember({1, 2}));
    i->callback([i2c] { Run(*i2c); });

    auto spi = std::make_shared<DecodeOptions>();
    spi->protocol = Protocol::kSpi;
    CLI::App* s = decode->add_subcommand("spi", "SPI: clock and one data line, no chip select");
    AddCommonOptions(*s, *spi);
    s->add_option("--clock", spi->clock, "Channel of the clock (default 1)")->check(CLI::IsMember({1, 2}));
    s->add_option("--data", spi->data, "Channel of the data line (default 2)")->check(CLI::IsMember({1, 2}));
    s->add_option("--cpol", spi->cpol, "Clock polarity: the idle level, 0 or 1")->check(CLI::IsMember({0, 1}));
    s->add_option("--cpha", spi->cpha, "Clock phase: 0 samples on the leading edge, 1 on the trailing")
        ->check(CLI::IsMember({0, 1}));
    s->add_flag("--lsb-first", spi->lsbFirst, "Least significant bit first (default most)");
    s->add_option("--word-bits", spi->wordBits, "Bits per word (default 8)")->check(CLI::Range(1, 32));
    s->callback([spi] { Run(*spi); });
}

}  // namespace qvctl
