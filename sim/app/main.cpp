// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvsim: a simulated instrument over TCP and over a virtual USB bus.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "qv/common/program_version.h"
#include "qv/platform/usb_sim_endpoint.h"
#include "qv/portable/console.h"
#include "qv/portable/program_signals.h"
#include "qv/sim/dfu_bootloader_device.h"
#include "qv/sim/dfu_mode_switch.h"
#include "qv/sim/dfu_timing.h"
#include "qv/sim/instrument_host.h"
#include "qv/sim/tcp_server.h"
#include "qv/sim/usb_bus_server.h"
#include "qv/sim/virtual_usb_device.h"

namespace {

using namespace qv::sim;

// Printed as it stands by --help. The ranges and defaults are written out by hand, so a change in
// Options or Parse has to be repeated here, such as the 1..32 of --instruments. A closing
// parenthesis directly followed by a double quote would end the raw string early.
const char kHelp[] = R"(usage: qvsim [options]

A simulated two-channel oscilloscope / multimeter / signal generator that
answers the QVHardDll command protocol. Deterministic: the same options give
the same answers, noise included (see --seed). Runs until interrupted.

Transports (give at least one):
  --tcp PORT           serve one instrument over TCP on PORT (0: any free
                       port; the port is printed). Connections may come and
                       go; the instrument keeps its state.
  --listen ADDR        IPv4 address to bind for --tcp (default 127.0.0.1)
  --usb-bus PATH       serve a virtual USB bus on the Unix-domain socket PATH.
                       Point the library at it with QV_USB_SIM=PATH. A
                       socket left by a qvsim that died is replaced; one that
                       is being served, or any other file, is refused.
  --usb-bus tcp:PORT   the same bus over TCP on 127.0.0.1:PORT (0: any free
  --usb-bus tcp:HOST:PORT  port; the address is printed), or on the IPv4
                       address HOST: for programs that cannot use a Unix-
                       domain socket (Windows, wine). Point the library at
                       it with QV_USB_SIM=tcp:HOST:PORT.
  --instruments N      instruments on the virtual USB bus (1..32, default 1);
                       each has its own state, serial QVSIM-00000k and
                       interface path
                       \\?\usb#vid_0483&pid_7a10#<serial>&<plug count>#{class}
                       The library's USB slots 0, 1, ... take them in the
                       order they are printed at start (QVSIM-000001 first).
  --dfu                the first instrument's boot loader in DFU mode joins the
                       bus, unplugged (VID 0483, PID df11, same serial). Send
                       SIGUSR1 to put the instrument into DFU mode (it leaves
                       the bus, the boot loader comes on), as the key press
                       does on a real one. After the return to the application
                       the boot loader leaves and the instrument comes back
                       (new path) with the ARM version of the written image:
                       the ten digits after the first "QVARMVER" in the flash
                       (no marker: the version stays).
  --dfu-timing fast|real  how long the boot loader's flash work takes: fast
                       (default) 400 ms per sector erase, 10 ms per 2 KiB
                       block; real the typical times of a 1 MiB flash part
                       of this class: 16 KiB sector 250 ms, 64 KiB 550 ms,
                       128 KiB 1 s, mass erase 8 s, 9 ms per 2 KiB block. The device
                       is busy that long whatever poll time it reports.

Instrument (applies to every simulated instrument):
  --ch1 SPEC           input signal of channel 1 (default square,freq=1M,vpp=2)
  --ch2 SPEC           input signal of channel 2 (default sine,freq=250k,vpp=1)
      SPEC = WAVE[,freq=HZ][,vpp=VOLTS][,offset=VOLTS][,noise=VOLTS][,duty=F]
      WAVE: sine, square, triangle, dc (value = offset), noise (uniform, vpp
      wide). noise= adds Gaussian noise of that RMS. Numbers take the
      suffixes n u m k M G, e.g. freq=1.5k, vpp=200m.
      Serial lines (low at offset, high at offset+vpp, default vpp 3.3):
      uart[,baud=B][,text=TEXT][,bits=5..8][,parity=none|even|odd][,stop=1|2][,gap=BITS]
      i2c-scl|i2c-sda[,rate=HZ][,addr=0x50][,data=48:65:6c][,read=0|1][,gap=BITS]
      (give both I2C lines the same options).
  --seed N             seed of all noise (default 1)
  --name TEXT          device name (default QVSIM)
  --serial TEXT        serial number (default QVSIM-00000k; TCP: QVSIM-TCP)
  --id HEX             unique id, 24 hex digits
  --arm-version TEXT   ARM firmware version, ten digits (default 2024061501)
  --automotive         automotive variant: capability bit 1 set, and the ARM
                       version is reported with a three-character prefix
  --automotive-prefix TEXT  that prefix (default AUT)
  --no-generator       no signal generator (capability bit 0 clear)
  --fpga-version N     FPGA version 0..255 (default 3)
  --keys LIST          keys reported pressed during the key test, e.g. 1,5,19
  --dmm F:DDDD:E:P[:neg]  multimeter reading of function F: four digits (a
                       letter stands for a display symbol and means over
                       range), exponent E (digits / 10^E), prefix P (0 n, 1 u,
                       2 m, 3 k, 4 M, 255 none); repeatable
  --not-ready N        the first N frame reads over USB answer "not ready"

Faults (for reliability tests):
  --unplug-after N     USB: the instrument leaves the bus after N bulk
                       transfers; TCP: connections close after N requests
  --stall-after N      after N requests, take requests but never answer
  --delay-ms N         hold every answer back N ms
  --truncate N         cut every answer to N bytes
  --garbage            replace every answer by random bytes
  --close-mid-frame    TCP: send half of each frame, then close
  --dfu-poll-ms N      the boot loader reports a poll time of at most N ms,
                       however long its work takes
  --dfu-busy-stalls N  the boot loader stalls a status request asked while
                       it is still busy, up to N times per piece of work
  --dfu-reset-at-manifest  the boot loader resets at the status request that
                       starts the manifestation, before answering it (the
                       host sees a pipe error); the instrument comes back

Other:
  --verbose            log every request served (stderr)
  --help               this text
  --version            the version and licence of qvsim

Options take their value as the next argument or after '=' (--tcp=5025).

Scope model: both channels on, 500 mV/div, centred, 1 us/div, trigger on
channel 1 rising at 0 V in the middle of the frame; the settings follow the
commands received. Frames follow the settings: 32 sample steps per division
around the channel's zero level, 100 points per division unless the real
sample rate (250 MS/s one channel, 125 MS/s two, 100 MS/s two at 500 ns/div)
is slower, the trigger crossing at the requested trigger position.
Coupling: in the settings block (byte 1 of a channel, as the instrument
exchanges it) 0 is DC, 1 AC, others ground; a host's setter takes the library's
codes instead, QV_COUPLING_AC 0, QV_COUPLING_DC 1, QV_COUPLING_GND 2 (the
library swaps AC and DC on the wire). Autoset fits each channel into
about six divisions and about three periods of the trigger source into the
twelve divisions.

FPGA update: after the two preparation requests the 48-byte payloads of the
data packets are collected in order until the packet with the last-packet
flag; the collected bitstream (padding included) is kept. The FPGA version
after the update is the byte that follows the first occurrence of the ASCII
marker "QVFPGAVER" in the bitstream; without the marker the version stays
as it was.

Identity reply (code 1): bytes 4..15 the unique id, the name from byte 16.
The host reads the name from byte 5, over the id: the default id carries
"QVSIM" in its bytes 1..5 so that both reads agree.

TCP framing: requests start with 0x55 and are as long as their length byte
says, except the serial-number query (says 37, is 10 bytes) and the
arbitrary waveform (says 0, is 1030 bytes). More in docs/sim.md.
)";

// The boot loader as fast as an instrument's: a sector erase takes a
// noticeable moment and a 2 KiB block a few milliseconds, so an update run
// shows its erase and download progress.
DfuBootloaderOptions InstrumentLikeBootLoader() {
    // The first two numbers match the fast timing in the help text: 400 ms for a sector erase and
    // 10 ms for a 2 KiB block. --dfu-timing sets the separate timing field and leaves pollTimes
    // alone.
    DfuBootloaderOptions options;
    options.pollTimes = DfuPollTimes{400, 10, 1};
    return options;
}

// Filled by Parse and only read after that. An empty usbBus means no virtual bus, and Parse
// refuses a command line that gives neither transport.
struct Options {
    // -1 means no TCP server. 0 cannot serve for that, because it is a valid value that asks for
    // any free port.
    int tcpPort = -1;
    std::string listen = "127.0.0.1";
    std::string usbBus;
    int instruments = 1;
    bool verbose = false;
    bool dfu = false;
    // Set when --serial was given. Without it main gives the instruments serials of their own;
    // with it they share the given one, even if its text equals the default.
    bool serialGiven = false;
    // The template for the simulated instruments: main copies it for each host, so what one
    // instrument changes does not show in another.
    InstrumentState state = DefaultInstrumentState();
    FaultPlan faults;
    DfuBootloaderOptions bootLoader = InstrumentLikeBootLoader();
    std::string bootLoaderOptionGiven;  // the last --dfu-... option, for the check that --dfu is given
};

// The most requests or transfers a fault may wait for (the faults count in
// a long, which has 32 bits on Windows).
constexpr long long kMaxFaultCount = std::min<long long>(1LL << 40, std::numeric_limits<long>::max());

// Ends the process with status 2, while a transport that fails to start gives status 1. Callers
// count on no return: they use a parsed value right after the check, with no else branch.
[[noreturn]] void Usage(const std::string& error) {
    std::fprintf(stderr, "qvsim: %s\nTry 'qvsim --help'.\n", error.c_str());
    std::exit(2);
}

// long long: a long has 32 bits on Windows.
long long ParseInt(const std::string& text, long long lo, long long hi, const char* what) {
    // Base 0 lets the prefix choose the base: "0x10" is 16, "010" is 8 and "10" is 10. errno is
    // cleared first because strtoll sets it on overflow but does not reset it on success.
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 0);
    // The empty text needs its own check: strtoll gives 0 for it and leaves end on the terminating
    // zero, as after a good number. With "12x" end stops at the x, so trailing text is refused,
    // and a number too large for long long shows in errno.
    if (text.empty() || *end != '\0' || errno != 0 || v < lo || v > hi) {
        Usage(std::string("bad value for ") + what + ": '" + text + "' (a whole number from " + std::to_string(lo) +
              " to " + std::to_string(hi) + ")");
    }
    return v;
}

// Takes F:DDDD:E:P with an optional :neg. For example "2:1234:3:255" gives function 2, digits 1 2
// 3 4, exponent 3 and prefix 255, which reads as 1.234 without a prefix. The function number goes
// out through the pointer, since it is the key of the reading and not part of it.
DmmReading ParseDmm(const std::string& text, std::uint8_t* function) {
    std::vector<std::string> parts;
    std::string cur;
    // The added colon closes the last field, so it needs no code after the loop. Empty fields are
    // kept and count as parts.
    for (char c : text + ":") {
        if (c == ':') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (parts.size() < 4 || parts.size() > 5 || parts[1].size() != 4) Usage("bad --dmm '" + text + "'");
    DmmReading r;
    *function = static_cast<std::uint8_t>(ParseInt(parts[0], 0, 255, "--dmm function"));
    for (int i = 0; i < 4; ++i) {
        const char c = parts[1][i];
        // A digit is stored as its value 0..9. Another character becomes 10 plus its low five
        // bits: 'L' is 0x4C, the low bits are 12, so it is stored as 22. Upper and lower case of a
        // letter give the same code.
        r.digits[i] = (c >= '0' && c <= '9') ? static_cast<std::uint8_t>(c - '0') : static_cast<std::uint8_t>(10 + (c & 0x1F));
    }
    r.exponent = static_cast<std::int8_t>(ParseInt(parts[2], -128, 127, "--dmm exponent"));
    r.prefix = static_cast<std::uint8_t>(ParseInt(parts[3], 0, 255, "--dmm prefix"));
    if (parts.size() == 5) {
        if (parts[4] != "neg") Usage("bad --dmm sign '" + parts[4] + "'");
        r.negative = true;
    }
    return r;
}

// Goes through the arguments once, from left to right. For options that set a single value the
// last one wins, while --keys adds to its list. Rules that involve two options are checked after
// the loop, so the order on the command line does not matter.
Options Parse(int argc, char** argv) {
    Options o;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--opt=value" is "--opt value".
        std::string a = args[i];
        std::optional<std::string> attached;
        // Only the first '=' splits, so a value may hold more of them: "--ch1=sine,freq=1k"
        // becomes "--ch1" and "sine,freq=1k". The value is copied out before resize cuts it off
        // the name.
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.resize(eq);
        }
        bool valueTaken = false;
        // Call it at most once per option: in the detached form it moves the loop index on, so
        // that the next round does not take the value for an option. The next argument is taken
        // whatever it looks like, even if it starts with dashes.
        auto value = [&]() -> std::string {
            valueTaken = true;
            if (attached) return *attached;
            if (i + 1 >= args.size()) Usage("missing value after " + a);
            return args[++i];
        };
        // Help and version act at once, so mistakes later on the command line are not reported,
        // while an earlier one has already ended the program.
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            std::exit(0);
        } else if (a == "--version") {
            std::fputs(qv::ProgramVersionText("qvsim").c_str(), stdout);
            std::exit(0);
        } else if (a == "--tcp") {
            o.tcpPort = static_cast<int>(ParseInt(value(), 0, 65535, "--tcp"));
        } else if (a == "--listen") {
            o.listen = value();
        } else if (a == "--usb-bus") {
            o.usbBus = value();
            std::string why;
            // Only the verdict is used here; the text itself is kept for the bus. Checking now
            // turns a malformed address into a usage error before anything is started.
            if (!qv::platform::usbsim::ParseBusEndpoint(o.usbBus, true, &why)) {
                Usage("bad value for --usb-bus: '" + o.usbBus + "' " + why);
            }
        } else if (a == "--instruments") {
            o.instruments = static_cast<int>(ParseInt(value(), 1, 32, "--instruments"));
        } else if (a == "--dfu") {
            o.dfu = true;
        } else if (a == "--verbose" || a == "-v") {
            o.verbose = true;
        } else if (a == "--ch1" || a == "--ch2") {
            std::string error;
            if (!ParseSignalSpec(value(), &o.state.signals[a == "--ch1" ? 0 : 1], &error)) Usage(a + ": " + error);
        } else if (a == "--seed") {
            // The top of the range is the largest long long, because ParseInt returns a signed
            // number. The upper half of the 64-bit seeds cannot be given.
            o.state.seed = static_cast<std::uint64_t>(ParseInt(value(), 0, 0x7FFFFFFFFFFFFFFF, "--seed"));
        } else if (a == "--name") {
            o.state.name = value();
        } else if (a == "--serial") {
            o.state.serial = value();
            o.serialGiven = true;
        } else if (a == "--id") {
            const std::string hex = value();
            if (hex.size() != 24) Usage("--id needs 24 hex digits");
            // Two digits make one byte, first pair first: "0A" is parsed as "0x0A" and stored as
            // 10. A character that is no hex digit leaves text unread, so ParseInt refuses the
            // pair.
            for (int k = 0; k < 12; ++k) {
                o.state.uniqueId[k] = static_cast<std::uint8_t>(ParseInt("0x" + hex.substr(2 * k, 2), 0, 255, "--id"));
            }
        } else if (a == "--arm-version") {
            o.state.armVersion = value();
        } else if (a == "--automotive") {
            // Sets one bit and leaves the others, so this option and --no-generator can be
            // combined in either order.
            o.state.capability |= qv::sim::wire::system::kAutomotiveBit;
        } else if (a == "--automotive-prefix") {
            o.state.automotivePrefix = value();
        } else if (a == "--no-generator") {
            o.state.capability &= static_cast<std::uint8_t>(~qv::sim::wire::system::kGeneratorBit);
        } else if (a == "--fpga-version") {
            o.state.fpgaVersion = static_cast<std::uint8_t>(ParseInt(value(), 0, 255, "--fpga-version"));
        } else if (a == "--keys") {
            // The added comma closes the last number. Empty items are skipped, so "1,,5" gives
            // keys 1 and 5; key 0 is refused by the range.
            std::string list = value() + ",";
            std::string cur;
            for (char c : list) {
                if (c == ',') {
                    if (!cur.empty()) o.state.pressedKeys.push_back(static_cast<std::uint8_t>(ParseInt(cur, 1, 255, "--keys")));
                    cur.clear();
                } else {
                    cur += c;
                }
            }
        } else if (a == "--dmm") {
            std::uint8_t f = 0;
            const DmmReading r = ParseDmm(value(), &f);
            // A second --dmm for the same function replaces the first, and one for another
            // function adds to it.
            o.state.dmmReadings[f] = r;
        } else if (a == "--not-ready") {
            o.state.notReadyFrames = static_cast<unsigned>(ParseInt(value(), 0, 1000000, "--not-ready"));
        } else if (a == "--unplug-after") {
            // The cast to long loses nothing, because kMaxFaultCount is capped at the largest
            // long: 2^40 where a long has 64 bits, 2^31 - 1 where it has 32.
            o.faults.unplugAfter = static_cast<long>(ParseInt(value(), 0, kMaxFaultCount, "--unplug-after"));
        } else if (a == "--stall-after") {
            o.faults.stallAfter = static_cast<long>(ParseInt(value(), 0, kMaxFaultCount, "--stall-after"));
        } else if (a == "--delay-ms") {
            o.faults.delayMs = static_cast<unsigned>(ParseInt(value(), 0, 600000, "--delay-ms"));
        } else if (a == "--truncate") {
            // The upper limit is 2^20 = 1048576 bytes, and 0 is allowed.
            o.faults.truncateTo = static_cast<long>(ParseInt(value(), 0, 1L << 20, "--truncate"));
        } else if (a == "--garbage") {
            o.faults.garbage = true;
        } else if (a == "--close-mid-frame") {
            o.faults.closeMidFrame = true;
        } else if (a == "--dfu-timing") {
            const std::string name = value();
            const std::optional<DfuTiming> timing = DfuTimingNamed(name);
            // An unknown name gives an empty optional. Usage does not return, so the optional
            // holds a value when it is read below.
            if (!timing) Usage("bad value for --dfu-timing: '" + name + "' (fast or real)");
            o.bootLoader.timing = *timing;
        } else if (a == "--dfu-poll-ms") {
            o.bootLoader.faults.reportedPollMs =
                static_cast<unsigned>(ParseInt(value(), 0, 0xFFFFFF, "--dfu-poll-ms"));
        } else if (a == "--dfu-busy-stalls") {
            o.bootLoader.faults.busyStatusStalls =
                static_cast<unsigned>(ParseInt(value(), 0, 1000, "--dfu-busy-stalls"));
        } else if (a == "--dfu-reset-at-manifest") {
            o.bootLoader.faults.resetAtManifestation = BusStatus::Stall;
        } else {
            Usage("unknown option '" + a + "'");
        }
        // Checked after the branch has run, since only then is it known whether value() was
        // called. "--garbage=1" sets the flag and then ends here with a usage error.
        if (attached && !valueTaken) Usage("option " + a + " takes no value");
        // The trailing dash in the prefix leaves out --dfu itself. The name is kept for the
        // message below, which then names the option that needs --dfu.
        if (a.rfind("--dfu-", 0) == 0) o.bootLoaderOptionGiven = a;
    }
    // A port of 0 passes, as only a negative one means that --tcp was not given.
    if (o.tcpPort < 0 && o.usbBus.empty()) Usage("give --tcp PORT and/or --usb-bus PATH");
    if (o.dfu && o.usbBus.empty()) Usage("--dfu needs --usb-bus PATH");
    if (!o.dfu && !o.bootLoaderOptionGiven.empty()) Usage(o.bootLoaderOptionGiven + " needs --dfu");
    return o;
}

}  // namespace

// Starts the chosen transports, prints their addresses and then waits for signals. The exit status
// is 0 after a normal stop and 1 when a transport cannot start; a bad command line ends in Usage
// with 2.
int main(int argc, char** argv) {
    // Lines end in "\n" on every system: the programs that read them (the
    // tests among them) need not know Windows' text mode.
    qv::portable::UseBinaryMode(stdout);
    qv::portable::UseBinaryMode(stderr);
    const Options options = Parse(argc, argv);

    // Signals are taken by the wait below; hold them before any thread starts.
    qv::portable::TakeProgramSignals();

    // Declared before the transports, so it is destroyed after them: the hosts hold a logger that
    // refers to this mutex. The lock keeps lines logged from different threads from running at the
    // same time.
    std::mutex logMutex;
    auto logger = [&logMutex](const std::string& line) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fprintf(stderr, "qvsim: %s\n", line.c_str());
    };
    // Builds a host from its own copy of the parsed state. The suffix is added to the last byte of
    // the unique id and wraps within the byte, so 0xFF with suffix 1 becomes 0x00. The suffixes
    // 0..31 of the bus instruments still give 32 different ids.
    auto makeHost = [&](const std::string& serial, std::uint8_t idSuffix) {
        InstrumentState state = options.state;
        // The serial passed in is only a default; one from the command line goes before it.
        if (!options.serialGiven) state.serial = serial;
        state.uniqueId[11] = static_cast<std::uint8_t>(state.uniqueId[11] + idSuffix);
        auto host = std::make_shared<InstrumentHost>(state, options.faults, state.serial);
        if (options.verbose) host->SetLogger(logger);
        return host;
    };

    std::unique_ptr<TcpServer> tcp;
    if (options.tcpPort >= 0) {
        // The TCP instrument has a host of its own, so its state is not shared with the bus
        // instruments. Its suffix is 0, as for the first of those, so the two have the same unique
        // id.
        tcp = std::make_unique<TcpServer>(makeHost("QVSIM-TCP", 0), options.listen,
                                          static_cast<std::uint16_t>(options.tcpPort));
        std::string error;
        if (!tcp->Start(&error)) {
            std::fprintf(stderr, "qvsim: %s\n", error.c_str());
            return 1;
        }
        // The port is asked from the server after Start, because with --tcp 0 it is chosen only
        // then; the option would still say 0.
        std::printf("qvsim: tcp %s:%u\n", options.listen.c_str(), static_cast<unsigned>(tcp->port()));
    }
    std::unique_ptr<VirtualUsbBus> bus;
    int dfuNumber = -1;
    if (!options.usbBus.empty()) {
        bus = std::make_unique<VirtualUsbBus>(options.usbBus);
        // Kept beyond the loop because the boot loader is tied to this same host, not to a copy of
        // it.
        std::shared_ptr<InstrumentHost> firstHost;
        for (int i = 0; i < options.instruments; ++i) {
            char serial[32];
            // The number counts from 1 while the bus counts from 0: i = 0 gives QVSIM-000001.
            std::snprintf(serial, sizeof serial, "QVSIM-%06d", i + 1);
            auto host = makeHost(serial, static_cast<std::uint8_t>(i));
            if (i == 0) firstHost = host;
            // The instruments join before the boot loader, so their bus numbers follow i.
            // PathOf(i) and the 0 passed for the first instrument below rely on that.
            bus->AddDevice(std::make_shared<InstrumentUsbDevice>(host));
        }
        if (options.dfu) {
            // Prints the path it is given and flushes at once: stdout into a pipe is buffered in
            // blocks, so a program reading it would otherwise wait for the line.
            const auto announce = [](const std::string& path) {
                std::printf("qvsim: application %s\n", path.c_str());
                std::fflush(stdout);
            };
            // The returned number is needed again to enter DFU mode. Without --dfu it stays -1,
            // which the signal loop tests for.
            dfuNumber = AddBootLoaderBehind(*bus, 0, firstHost, options.bootLoader, announce);
        }
        std::string error;
        if (!bus->Start(&error)) {
            std::fprintf(stderr, "qvsim: %s\n", error.c_str());
            return 1;
        }
        // Printed after Start, since with tcp:0 the port is known only then.
        std::printf("qvsim: usb bus %s\n", bus->ClientAddress().c_str());
        for (int i = 0; i < options.instruments; ++i) std::printf("qvsim:   %s\n", bus->PathOf(i).c_str());
        if (dfuNumber >= 0) std::printf("qvsim:   boot loader of the first instrument: unplugged (SIGUSR1: DFU mode)\n");
    }
    // This line comes last, after the transports have started and their addresses are printed, so
    // a program can read up to it and then connect. The flush also pushes out the lines printed
    // above.
    std::printf("qvsim: ready\n");
    std::fflush(stdout);

    // The main thread spends the rest of the run here. The user signal asks for DFU mode and keeps
    // the loop going; any other result ends it and leads to the stop below.
    while (qv::portable::WaitForProgramSignal() == qv::portable::ProgramSignal::kUser) {
        // Without a boot loader the user signal is ignored and the program goes on serving.
        if (dfuNumber < 0) continue;
        std::printf("qvsim: dfu mode %s\n", EnterDfuMode(*bus, 0, dfuNumber).c_str());
        std::fflush(stdout);
    }
    // Either pointer is null when its transport was not asked for. The last line is printed after
    // both have been stopped.
    if (bus) bus->Stop();
    if (tcp) tcp->Stop();
    std::printf("qvsim: stopped\n");
    return 0;
}
