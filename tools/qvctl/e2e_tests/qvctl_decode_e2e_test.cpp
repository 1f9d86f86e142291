// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// qvctl decode against qvsim children playing a UART line (over TCP and the
// virtual USB bus) and an I2C pair: the text and the transaction they send.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "qv/portable/temp_directory.h"
#include "qv/testing/qvsim_child.h"
#include "qvctl_child.h"

namespace qvctl::test {
namespace {

using namespace std::chrono_literals;
using qv::test::ChildResult;
using qv::test::QvsimChild;

// Runs the built qvctl decode as a child process against two qvsim children, one playing a UART
// text and one an I2C clock and data pair, and checks its tab-separated rows, error text and exit
// status. The suite starts both simulators once and the tests share them. Run hands qvctl the
// virtual bus address, and a test adds --tcp where it wants that link. Lines turns the output into
// records that the tests compare.
struct Line {
    double seconds;
    std::string item, hex, text;
};

// Empty output gives an empty list. The first cell must be a number, because std::stod throws on a
// blank row or a heading, which fails the test.
std::vector<Line> Lines(const std::string& out) {
    std::vector<Line> lines;
    std::istringstream in(out);
    std::string row;
    while (std::getline(in, row)) {
        std::vector<std::string> fields;
        std::istringstream cells(row);
        std::string cell;
        while (std::getline(cells, cell, '\t')) fields.push_back(cell);
        // getline yields no cell after a trailing tab, so "0.1\tstart\t\t" gives three cells; the
        // fill to four keeps the indexing below in range.
        fields.resize(4);
        lines.push_back({std::stod(fields[0]), fields[1], fields[2], fields[3]});
    }
    return lines;
}

class DecodeAgainstQvsim : public ::testing::Test {
protected:
    // Each simulator must report ready before a test asks for its port or bus address. A failed
    // assertion returns early and leaves the later pointers null, which the tear-down allows for.
    static void SetUpTestSuite() {
        std::error_code error;
        folder_ = qv::portable::MakeTempDirectory("qvctl_decode_e2e_", error);
        ASSERT_FALSE(error) << error.message();
        uart_ = std::make_unique<QvsimChild>(std::vector<std::string>{
            "--tcp", "0", "--usb-bus", (folder_ / "bus.sock").string(), "--ch1", "uart,baud=9600,text=HELLO,vpp=3.3",
            "--ch2", "dc"});
        ASSERT_TRUE(uart_->WaitForOut("qvsim: ready", 10s)) << uart_->err();
        // Both channels get the same address and data, so the two lines describe one transaction;
        // 48:69 is hex for "Hi". This simulator serves no bus, so its tests go over TCP.
        i2c_ = std::make_unique<QvsimChild>(std::vector<std::string>{
            "--tcp", "0", "--ch1", "i2c-scl,addr=0x50,data=48:69", "--ch2", "i2c-sda,addr=0x50,data=48:69"});
        ASSERT_TRUE(i2c_->WaitForOut("qvsim: ready", 10s)) << i2c_->err();
    }
    static void TearDownTestSuite() {
        // The simulators end before the folder is removed, since the UART one has its bus socket
        // in there.
        for (auto* sim : {&uart_, &i2c_}) {
            if (*sim) {
                (*sim)->Signal(SIGTERM);
                (*sim)->Finish(5s);
                sim->reset();
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The bus address is set even when the arguments name a TCP target, so leaving --tcp out is
    // all it takes to go over USB.
    static ChildResult Run(const std::vector<std::string>& arguments) {
        QvctlChild child(arguments, {"QV_USB_SIM=" + uart_->BusAddress()});
        return child.Finish(60s);
    }
    static std::string Tcp(const QvsimChild& sim) { return "localhost:" + std::to_string(sim.TcpPort()); }

    static inline std::filesystem::path folder_;
    static inline std::unique_ptr<QvsimChild> uart_, i2c_;
};

TEST_F(DecodeAgainstQvsim, UartReadsTheTextOverTcpAndUsb) {
    for (const bool tcp : {true, false}) {
        // Twelve divisions of 1 ms hold 12 ms, while five characters of ten bits at 9600 baud take
        // about 5.2 ms, so the whole text fits.
        std::vector<std::string> arguments = {"decode", "uart", "--channel", "1", "--baud", "9600", "--timebase", "1m",
                                              "--volts", "1"};
        if (tcp) arguments.insert(arguments.end(), {"--tcp", Tcp(*uart_)});
        const ChildResult r = Run(arguments);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        const std::vector<Line> lines = Lines(r.out);
        std::string text;
        for (const Line& line : lines) text += line.text;
        // Only the first five characters count, as the record has room for more than one HELLO.
        EXPECT_EQ(text.substr(0, 5), "HELLO") << r.out;
        ASSERT_FALSE(lines.empty());
        // Triggered on the first start bit: 'H' is read from the trigger on.
        EXPECT_EQ(lines[0].item, "byte");
        EXPECT_EQ(lines[0].hex, "0x48");
        EXPECT_GT(lines[0].seconds, 0.0);
        // Two bit times are about 208 us, so the first byte must belong to the start bit at the
        // trigger and not to a later character.
        EXPECT_LT(lines[0].seconds, 2.0 / 9600);
    }
}

// A time base too fast for the line decodes nothing and says so; without
// --timebase a UART's is chosen from its rate.
TEST_F(DecodeAgainstQvsim, UartWithoutATimebaseTakesOneThatHoldsTheText) {
    // Twelve divisions of 5 us make 60 us, less than one bit at 9600 baud (about 104 us). An empty
    // result is still a success, with the reason on the error stream.
    const ChildResult fast = Run({"decode", "uart", "--baud", "9600", "--timebase", "5u", "--volts", "1", "--tcp",
                                  Tcp(*uart_)});
    ASSERT_EQ(fast.exitStatus, 0) << fast.err;
    EXPECT_EQ(fast.out, "");
    EXPECT_NE(fast.err.find("nothing decoded in a record of 12 x 5.000 us/div"), std::string::npos) << fast.err;

    const ChildResult chosen = Run({"decode", "uart", "--baud", "9600", "--volts", "1", "--tcp", Tcp(*uart_)});
    ASSERT_EQ(chosen.exitStatus, 0) << chosen.err;
    std::string text;
    for (const Line& line : Lines(chosen.out)) text += line.text;
    EXPECT_EQ(text.substr(0, 5), "HELLO") << chosen.out;
}

// At four times the line's rate each sent bit reads as four. The start bit and the three low bits
// that open 'H' become 16 low bits, so the decoder finds a low level where the stop bit belongs.
TEST_F(DecodeAgainstQvsim, UartAtTheWrongRateMarksErrors) {
    const ChildResult r = Run({"decode", "uart", "--baud", "38400", "--timebase", "1m", "--volts", "1", "--frames", "2",
                               "--tcp", Tcp(*uart_)});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out.find("\tH\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("framing error"), std::string::npos) << r.out;
}

TEST_F(DecodeAgainstQvsim, I2cReadsTheTransaction) {
    const ChildResult r = Run({"decode", "i2c", "--scl", "1", "--sda", "2", "--timebase", "100u", "--volts", "1",
                               "--tcp", Tcp(*i2c_)});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    std::vector<std::string> items;
    // Hex and text are joined without a gap, so 'H' becomes "byte 0x48H" and a row with neither
    // keeps the trailing space, as in "start ".
    for (const Line& line : Lines(r.out)) items.push_back(line.item + " " + line.hex + line.text);
    // This must stop the test on a short list, because begin() + 8 below would run past the end.
    ASSERT_GE(items.size(), 8u) << r.out;
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 8),
              (std::vector<std::string>{"start ", "address W 0x50", "ack ", "byte 0x48H", "ack ", "byte 0x69i", "ack ",
                                        "stop "}));
}

TEST_F(DecodeAgainstQvsim, WatchDecodesFrameAfterFrameUntilCtrlC) {
    // Built directly and not through Run, which would wait for an end that --watch reaches only on
    // a signal.
    QvctlChild child({"decode", "uart", "--watch", "--timebase", "1m", "--volts", "1", "--tcp", Tcp(*uart_)},
                     {"QV_USB_SIM=" + uart_->BusAddress()});
    // Two frames' worth: the text's last character from two triggers.
    ASSERT_TRUE(child.WaitForOut("\tO\n", 20s, 2)) << child.out();
    child.Signal(SIGINT);
    const ChildResult result = child.Finish(5s);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
}

TEST_F(DecodeAgainstQvsim, RefusesOptionsTheDecoderCannotTake) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"decode", "i2c", "--scl", "1", "--sda", "1"},
          std::vector<std::string>{"decode", "uart", "--hysteresis", "-1"},
          std::vector<std::string>{"decode", "uart", "--parity", "mark"}, std::vector<std::string>{"decode"}}) {
        // The copy gets a live target, so the refusal comes from the options and not from a
        // missing instrument.
        std::vector<std::string> withTarget = arguments;
        withTarget.insert(withTarget.end(), {"--tcp", Tcp(*uart_)});
        const ChildResult r = Run(withTarget);
        EXPECT_EQ(r.exitStatus, 2) << arguments[1] << r.err;
    }
}

}  // namespace
}  // namespace qvctl::test
