// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The built qvctl against a qvsim child, over TCP and over the virtual USB bus.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "qv/portable/temp_directory.h"
#include "qv/testing/qvsim_child.h"
#include "qvctl_child.h"
#ifdef QVCTL_WITH_SIGROK
#include "qv/testing/sigrok_cli.h"
#endif

namespace qvctl::test {
namespace {

using namespace std::chrono_literals;
using qv::test::ChildResult;
using qv::test::QvsimChild;

// Drives the built qvctl as a child process against a qvsim that serves two instruments on a
// virtual USB bus and one over TCP, and checks exit status, printed text and written files.
// SetUpTestSuite starts the simulator and learns its port and bus address; Run and RunPlain pass
// these to qvctl and collect what it printed. Tests on the parameterised fixture go over both
// links, the others pick their own. The simulator and the folder live as long as a suite, so tests
// that write files need names of their own.
struct Result {
    int exit;
    std::string out;
    std::string err;
};

// Run adds a --tcp target for kTcp and nothing for kUsb, because qvctl looks on the bus when no
// target is named.
enum class Link { kTcp, kUsb };

// The plot needs Qt, which Windows builds go without (qvctl.exe has no --plot).
#ifdef _WIN32
constexpr bool kPlotBuilt = false;
#else
constexpr bool kPlotBuilt = true;
#endif

// The shared state is static and belongs to this class, so the derived parameterised suite uses
// the same variables. Each suite fills them in its set-up and ends the simulator in its tear-down
// before the next one starts.
class QvctlAgainstQvsim : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::error_code error;
        folder_ = qv::portable::MakeTempDirectory("qvctl_e2e_", error);
        ASSERT_FALSE(error) << error.message();
        // Tests rely on these settings: the meter value reads as -1.234 mV DC, channel 1 is a 1
        // MHz square of 2 Vpp and channel 2 a 250 kHz sine of 1 Vpp.
        sim_ = std::make_unique<QvsimChild>(std::vector<std::string>{
            "--tcp", "0", "--usb-bus", BusToServe(), "--instruments", "2", "--dmm", "0:1234:3:2:neg",
            "--ch1", "square,freq=1M,vpp=2", "--ch2", "sine,freq=250k,vpp=1"});
        // Port and bus address are read from the simulator only after this line has appeared. The
        // port is requested as 0, so the one to use is known only from the running child.
        ASSERT_TRUE(sim_->WaitForOut("qvsim: ready", 10s)) << sim_->err();
        port_ = sim_->TcpPort();
        ASSERT_NE(port_, 0) << sim_->out();
        bus_ = sim_->BusAddress();
        ASSERT_FALSE(bus_.empty()) << sim_->out();
    }
    static void TearDownTestSuite() {
        // The pointer is null when the set-up failed before it made the simulator.
        if (sim_) {
            sim_->Signal(SIGTERM);
            sim_->Finish(5s);
            sim_.reset();
        }
        // The error_code overload does not throw, so a folder that cannot be removed does not fail
        // the suite.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Windows has the bus over TCP only.
    static std::string BusToServe() {
#ifdef _WIN32
        return "tcp:0";
#else
        return (folder_ / "bus.sock").string();
#endif
    }
    static std::string Tcp() { return "localhost:" + std::to_string(port_); }
    static std::string File(const std::string& name) { return (folder_ / name).string(); }

    // qvctl with the arguments, choosing the instrument over `link`.
    static Result Run(std::vector<std::string> arguments, Link link) {
        // The arguments come by value, so the target can be appended without touching the caller's
        // list.
        if (link == Link::kTcp) {
            arguments.insert(arguments.end(), {"--tcp", Tcp()});
        }
        return RunPlain(arguments);
    }
    // Used directly by tests that bring their own --tcp or need no instrument. The bus address is
    // set in each case, so a command without --tcp finds the simulated USB instruments.
    static Result RunPlain(const std::vector<std::string>& arguments) {
        QvctlChild child(arguments, {"QV_USB_SIM=" + bus_});
        const ChildResult result = child.Finish(60s);
        return Result{result.exitStatus, result.out, result.err};
    }

    static inline std::filesystem::path folder_;
    static inline std::unique_ptr<QvsimChild> sim_;
    static inline int port_ = 0;
    static inline std::string bus_;
};

// USB instruments take the first slots and the TCP one follows, so with two on the bus the TCP
// target is slot 2.
TEST_F(QvctlAgainstQvsim, ListFindsBothUsbInstrumentsAndTheTcpOne) {
    const Result r = RunPlain({"list", "--json", "--tcp", Tcp()});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_NE(r.out.find("{\"slot\":0,\"link\":\"usb\",\"path\":\"\\\\\\\\?\\\\usb#vid_0483&pid_7a10#QVSIM-000001"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"serial\":\"QVSIM-000002\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{\"slot\":2,\"link\":\"tcp\",\"path\":\"" + Tcp() + "\",\"name\":\"QVSIM\",\"serial\":\"QVSIM-TCP\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"arm_version\":\"2024061501\""), std::string::npos);
    EXPECT_NE(r.out.find("\"automotive\":false"), std::string::npos);
}

// googletest treats this as a suite of its own, so the inherited set-up runs again and these tests
// get a fresh simulator.
class QvctlOverEachLink : public QvctlAgainstQvsim, public ::testing::WithParamInterface<Link> {};

TEST_P(QvctlOverEachLink, InfoShowsIdentityAndVersions) {
    const Result r = Run({"info"}, GetParam());
    ASSERT_EQ(r.exit, 0) << r.err;
    // The serial number proves which link was used: the TCP instrument has its own, and USB
    // without --slot takes the first on the bus.
    EXPECT_NE(r.out.find(GetParam() == Link::kTcp ? "serial         QVSIM-TCP" : "serial         QVSIM-000001"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("ARM version    2024061501"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FPGA version   "), std::string::npos);
    EXPECT_NE(r.out.find("generator      yes"), std::string::npos);
    EXPECT_NE(r.out.find("calibration    "), std::string::npos);
}

// The text form scales the reading to a handy unit while JSON keeps the base unit, so -1.234 mV
// has to appear as -0.001234 V.
TEST_P(QvctlOverEachLink, DmmReadingKeepsSignAndUnit) {
    const Result text = Run({"dmm"}, GetParam());
    ASSERT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(text.out, "DC voltage  -1.234 mV\n");
    const Result json = Run({"dmm", "--format", "json"}, GetParam());
    EXPECT_NE(json.out.find("\"value\":-0.001234,\"unit\":\"V\",\"over_range\":false}"), std::string::npos)
        << json.out;
}

// Parses the sample table only. Reading stops at the first blank line, which keeps the measurement
// rows that --measure adds away from std::stod; it would throw on a word such as "frequency".
std::vector<std::vector<double>> CsvRows(const std::string& text) {
    std::vector<std::vector<double>> rows;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line) && !line.empty()) {
        std::vector<double> row;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) row.push_back(std::stod(field));
        rows.push_back(row);
    }
    return rows;
}

TEST_P(QvctlOverEachLink, CaptureGivesVoltsOnATriggeredTimeAxisAndMeasurements) {
    const Result r = Run({"capture", "--channels", "1", "--volts", "1:500m", "--timebase", "1u", "--trigger-source",
                          "1", "--trigger-level", "0", "--slope", "rise", "--measure"},
                         GetParam());
    ASSERT_EQ(r.exit, 0) << r.err;
    // rfind with position 0 can match only at the very start, so this checks that the header is
    // the first thing printed.
    ASSERT_EQ(r.out.rfind("frame,time_s,ch1_V\n", 0), 0u) << r.out.substr(0, 200);
    const std::vector<std::vector<double>> rows = CsvRows(r.out);
    // Twelve divisions of 100 points each.
    ASSERT_EQ(rows.size(), 1200u);
    // The start values lie far outside the signal, so the first sample replaces both.
    double low = 1e9, high = -1e9;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        low = std::min(low, row[2]);
        high = std::max(high, row[2]);
    }
    // A 2 Vpp square around 0 V, at 500 mV/div (1/64 V per sample step).
    EXPECT_NEAR(low, -1.0, 0.05);
    // The tolerance is about three sample steps of 1/64 V (0.0156 V each).
    EXPECT_NEAR(high, 1.0, 0.05);
    EXPECT_NEAR(rows[1][1] - rows[0][1], 10e-9, 1e-15);  // 100 points per division
    EXPECT_LT(rows.front()[1], 0.0);                     // the trigger lies inside the frame
    EXPECT_GT(rows.back()[1], 0.0);
    // The row holds frame 0, channel 1 and the name of the measurement. The prefix is 14
    // characters long, so the number starts at at + 14, and std::stod stops at whatever follows
    // it. The 2e4 allows 2 % around 1 MHz.
    const std::size_t at = r.out.find("0,1,frequency,");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NEAR(std::stod(r.out.substr(at + 14)), 1e6, 2e4);
}

TEST_P(QvctlOverEachLink, CaptureWritesNpyFramesAndAPlot) {
    // Each link writes to its own file, so the second run cannot pass on what the first one left
    // behind.
    const std::string npy = File(GetParam() == Link::kTcp ? "tcp.npy" : "usb.npy");
    const std::string png = File(GetParam() == Link::kTcp ? "tcp.png" : "usb.png");
    std::vector<std::string> arguments = {"capture", "--channels", "1,2", "--count", "2", "--format", "npy", "-o", npy};
    if (kPlotBuilt) arguments.insert(arguments.end(), {"--plot", png});
    const Result r = Run(arguments, GetParam());
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::ifstream array(npy, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(array)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 128u);
    EXPECT_NE(bytes.find("'shape': (2, 3, 1200)"), std::string::npos);
    // A header of 128 bytes and then 2 x 3 x 1200 values of 8 bytes, 57600 bytes, make 57728 in
    // all. A cut-off or doubled frame would change the size.
    EXPECT_EQ(bytes.size(), 128u + 2 * 3 * 1200 * 8);
    if (!kPlotBuilt) return;
    std::ifstream picture(png, std::ios::binary);
    // Filled with zeros, so a missing or short picture compares unequal to the PNG signature
    // instead of reading unset bytes.
    char magic[8] = {};
    picture.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

#ifdef QVCTL_WITH_SIGROK
// The simulator's frames repeat exactly (a triggered, noiseless square and
// sine): a sigrok session of two frames holds what the CSV of one gives, twice.
TEST_P(QvctlOverEachLink, CaptureWritesASigrokSessionThatSigrokCliReads) {
    const std::optional<std::string> sigrokCli = qv::test::SigrokCliProgram();
    if (!sigrokCli) GTEST_SKIP() << "sigrok-cli is not installed (scripts/setup installs it)";
    // Both captures use the same settings, because the comparison below works only if they trigger
    // at the same point of the signal.
    const std::vector<std::string> settings = {"--channels", "1,2", "--timebase", "1u", "--trigger-source", "1",
                                               "--trigger-level", "0", "--slope", "rise"};
    std::vector<std::string> csvArguments = {"capture"};
    csvArguments.insert(csvArguments.end(), settings.begin(), settings.end());
    const Result csv = Run(csvArguments, GetParam());
    ASSERT_EQ(csv.exit, 0) << csv.err;
    const std::vector<std::vector<double>> rows = CsvRows(csv.out);
    ASSERT_EQ(rows.size(), 1200u);

    const std::string sr = File(GetParam() == Link::kTcp ? "tcp.sr" : "usb.sr");
    std::vector<std::string> srArguments = csvArguments;
    srArguments.insert(srArguments.end(), {"--count", "2", "--format", "sr", "-o", sr});
    const Result written = Run(srArguments, GetParam());
    ASSERT_EQ(written.exit, 0) << written.err;
    std::string error;
    const std::optional<qv::test::SigrokCliTable> table = qv::test::ReadWithSigrokCli(*sigrokCli, sr, error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->samplerate, "100 MHz");  // 100 points per division at 1 us/div
    ASSERT_EQ(table->channels, (std::vector<std::string>{"CH1", "CH2"}));
    for (std::size_t c = 0; c < 2; ++c) {
        // The session holds the two frames back to back, so each channel has 2400 samples.
        ASSERT_EQ(table->columns[c].size(), 2 * rows.size());
        for (std::size_t i = 0; i < table->columns[c].size(); ++i) {
            // The index wraps at the frame length, so sample 1200 is compared with row 0 again.
            // The first two CSV columns are frame and time, which puts channel c in column c + 2.
            ASSERT_NEAR(table->columns[c][i], rows[i % rows.size()][c + 2], 1e-5) << "channel " << c + 1 << " sample " << i;
        }
    }
}
#endif

TEST_P(QvctlOverEachLink, GeneratorTakesSettingsAndAnArbitraryWave) {
    // The values use the suffixes qvctl accepts: 2.5k is shown as 2.500 kHz, and -200m is a
    // negative value that must not be taken for an option.
    const Result set = Run({"gen", "--wave", "square", "--freq", "2.5k", "--amp", "1.5", "--offset", "-200m",
                            "--duty", "30", "--on"},
                           GetParam());
    ASSERT_EQ(set.exit, 0) << set.err;
    EXPECT_NE(set.out.find("output      on\nwave        square\nfrequency   2.500 kHz\namplitude   1.500 Vpp\n"),
              std::string::npos)
        << set.out;
    EXPECT_NE(set.out.find("square 30 %"), std::string::npos);
    const std::string wave = File("wave.csv");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // qvctl opens it.
    std::ofstream(wave) << "# triangle\n0\n1\n0\n-1\n";
    const Result load = Run({"gen", "load", wave, "--number", "1"}, GetParam());
    ASSERT_EQ(load.exit, 0) << load.err;
    // The comment line is not a point, and the four values that follow are expanded to the 512
    // points of a waveform.
    EXPECT_EQ(load.out, "loaded 512 points into arbitrary waveform 1\n");
}

// The name function makes the tests end in Tcp or Usb instead of an index.
INSTANTIATE_TEST_SUITE_P(Links, QvctlOverEachLink, ::testing::Values(Link::kTcp, Link::kUsb),
                         [](const auto& info) { return info.param == Link::kTcp ? "Tcp" : "Usb"; });

TEST_F(QvctlAgainstQvsim, DmmWatchEndsCleanlyOnCtrlC) {
    // Started directly because --watch does not end by itself; the test has to send the signal
    // while qvctl runs.
    QvctlChild child({"dmm", "--watch", "--interval", "50m", "--format", "csv", "--tcp", Tcp()});
    ASSERT_TRUE(child.WaitForOut("V,0\n0.", 10s)) << child.out();  // the header and two readings
    child.Signal(SIGINT);
    const ChildResult result = child.Finish(5s);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    // The last line must be whole even though the signal can arrive between or during readings.
    // The wait above ensures that the output is not empty.
    EXPECT_EQ(result.out.back(), '\n');
}

// The simulator's meter reads -1.234 mV (--dmm 0:1234:3:2:neg): every line
// of the log is a dated reading, flushed as it is read, and a second run
// adds to the file only when asked to.
TEST_F(QvctlAgainstQvsim, DmmLogHasOneDatedLinePerReadingAndIsNotOverwritten) {
    const std::string log = File("dmm_log.csv");
    QvctlChild child({"dmm", "--watch", "--interval", "50m", "--log", log, "--tcp", Tcp()});
    ASSERT_TRUE(child.WaitForOut("V\n", 10s)) << child.err();
    // Once a second reading starts to show, the first has been dealt with in full, so its log line
    // must already be in the file.
    ASSERT_TRUE(child.WaitForOut("V\nDC voltage", 10s)) << child.err();
    // Read while qvctl still runs: nothing waits in a buffer.
    std::ifstream running(log);
    std::string header;
    std::string first;
    std::getline(running, header);
    std::getline(running, first);
    EXPECT_EQ(header, "time,elapsed_s,function,value,unit,shown,state");
    // The fields are local time with milliseconds and UTC offset, elapsed seconds, function, value
    // in volts, unit, the text as shown and the state. Time and elapsed seconds vary between runs,
    // so they are matched by shape and the rest exactly.
    const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d,[0-9.e-]+,dcv,-0\.001234,V,-1\.234 mV,ok)");
    EXPECT_TRUE(std::regex_match(first, line)) << first;
    child.Signal(SIGINT);
    const ChildResult result = child.Finish(5s);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.err;

    // The file exists from the run above, so without --append this must be refused as a usage
    // error. The counts below would show it if the file had been emptied.
    const Result refused = Run({"dmm", "--log", log}, Link::kTcp);
    EXPECT_EQ(refused.exit, 2);
    EXPECT_NE(refused.err.find("exists already; give --append"), std::string::npos) << refused.err;
    // The USB instrument shows the same meter value as the TCP one, so the same pattern matches
    // its line.
    const Result appended = Run({"dmm", "--log", log, "--append"}, Link::kUsb);
    ASSERT_EQ(appended.exit, 0) << appended.err;
    std::ifstream after(log);
    int headers = 0;
    int readings = 0;
    for (std::string text; std::getline(after, text);) {
        if (text == header) ++headers;
        if (std::regex_match(text, line)) ++readings;
    }
    // Appending must not write the header a second time.
    EXPECT_EQ(headers, 1);
    // At least two readings come from the watch and one from the appended run; the watch may have
    // logged more before it stopped.
    EXPECT_GE(readings, 3);
}

TEST_F(QvctlAgainstQvsim, FpgaUpdateSendsTheBitstreamAndReportsTheNewVersion) {
    const std::string bitstream = File("fpga.bin");
    {
        // The inner block closes the stream, so the whole file is on disk before qvctl reads it.
        std::ofstream file(bitstream, std::ios::binary);
        file << std::string(700, '\xA5') << "QVFPGAVER" << '\x09' << std::string(300, '\x5A');
    }
    const Result r = Run({"fpga-update", bitstream}, Link::kTcp);
    ASSERT_EQ(r.exit, 0) << r.err;
    // 700 filler bytes, the 9 letters of the marker, one version byte and 300 more filler bytes
    // make 1010. The byte after the marker is 9, which is the version reported back.
    EXPECT_EQ(r.out, "wrote 1010 bytes; FPGA version now 9\n");
}

// A command line that must fail, with its expected exit status and a part of the error text.
struct Refusal {
    std::vector<std::string> arguments;
    int exit;
    std::string message;
};

// Status 2 stands for a command that cannot be carried out as given, such as a bad option, an
// unreadable file or an unknown host name, and 1 for an instrument that could not be reached.
TEST_F(QvctlAgainstQvsim, ErrorsAreOneLineWithTheirExitStatus) {
    const std::vector<Refusal> cases = {
        {{"capture", "--volts", "1:0.3"}, 2, "volts/div is one of"},
        {{"capture", "--timebase", "fast"}, 2, "--timebase: 'fast' is not a number"},
        {{"capture", "--format", "xml"}, 2, "--format"},
        {{"dmm", "--interval", "x"}, 2, "--interval"},
        {{"dmm", "--append"}, 2, "--append: give --log FILE"},
        {{"gen", "--freq", "1k", "--duty", "150"}, 2, "--duty"},
        {{"gen", "load", File("missing.csv")}, 2, "cannot open"},
        {{"frobnicate"}, 2, "frobnicate"},
        {{"info", "--tcp", "no-such-host.invalid:5025"}, 2, "cannot find the IPv4 address"},
        {{"info", "--tcp", "127.0.0.1:1"}, 1, "could not connect to TCP 127.0.0.1:1 (slot 0)"},
        {{"info", "--slot", "5"}, 1, "could not connect to USB slot 2: only 2 instrument(s) found"},
        {{"capture", "--trigger-level", "50", "--tcp", Tcp()}, 2, "off the screen"},
    };
    for (const Refusal& c : cases) {
        const Result r = RunPlain(c.arguments);
        EXPECT_EQ(r.exit, c.exit) << c.arguments[0] << ' ' << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Exactly one newline means that the message stands alone, with no usage text or second
        // error after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Compares the whole text, where the table above looks for a part: what qvctl tried, the reason
// from the connection and the library function that failed must all come through unchanged.
TEST_F(QvctlAgainstQvsim, AnInstrumentFailureEndsWithTheLibrarysReason) {
    const Result r = RunPlain({"info", "--tcp", "127.0.0.1:1"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err,
              "qvctl: could not connect to TCP 127.0.0.1:1 (slot 0): no instrument answers: "
              "connect to 127.0.0.1:1 refused: Connection refused (dsoQVDeviceConnect)\n");
}

TEST_F(QvctlAgainstQvsim, VersionNeedsNoCommand) {
    const Result r = RunPlain({"--version"});
    EXPECT_EQ(r.exit, 0) << r.err;
    // QVCTL_VERSION is a string literal joined to its neighbours at compile time, so the program
    // must report the version this test was built with.
    EXPECT_TRUE(r.out.starts_with("qvctl " QVCTL_VERSION "\n")) << r.out;
    EXPECT_NE(r.out.find("\nMIT licence: "), std::string::npos) << r.out;
    EXPECT_TRUE(r.out.ends_with("package.\n")) << r.out;
}

// Asking for help counts as success and needs no instrument. Looking for --tcp shows that each
// subcommand lists the option that chooses the link.
TEST_F(QvctlAgainstQvsim, HelpForEachSubcommandExitsZero) {
    for (const char* command : {"list", "info", "dmm", "capture", "gen", "fpga-update"}) {
        const Result r = RunPlain({command, "--help"});
        EXPECT_EQ(r.exit, 0) << command;
        EXPECT_NE(r.out.find("--tcp"), std::string::npos) << command;
    }
}

}  // namespace
}  // namespace qvctl::test
