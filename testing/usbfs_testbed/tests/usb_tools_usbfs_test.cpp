// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// lsusb, lsusb -v, lsusb -t and usb-devices (usbutils) as children of the
// test against the emulated bus: they read sysfs and the devices' endpoint
// 0 as they do on real hardware, and show the instrument, its boot loader
// and the root hub with their names, ids, interfaces and endpoints and no
// error line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dfu_hosts.h"
#include "qv/testing/child_process.h"
#include "qv/usbfs_testbed/usbfs_testbed.h"

namespace qv::usbfs {
namespace {

using namespace std::chrono_literals;
using test::ChildResult;

bool OnPath(const std::string& program) {
    return test::RunToEnd("sh", {"-c", "command -v " + program}, 10s, UninstrumentedChildEnvironment()).exitStatus == 0;
}

class UsbToolsOverUsbfs : public ::testing::Test {
protected:
    void SetUp() override {
        if (!UsbfsTestbed::Available()) GTEST_SKIP() << "needs umockdev-wrapper";
        if (!OnPath("lsusb") || !OnPath("usb-devices")) GTEST_SKIP() << "usbutils is not installed";
        testbed_ = std::make_unique<UsbfsTestbed>();
        auto host = std::make_shared<sim::InstrumentHost>();
        instrument_ = testbed_->AddInstrument(host);
        bootLoader_ = testbed_->AddBootLoaderBehind(instrument_, host);
        testbed_->Plug(bootLoader_);
    }

    // The tool's output once it has ended well and said nothing on its error stream.
    static std::string CleanRun(const std::string& program, const std::vector<std::string>& arguments) {
        const ChildResult r = test::RunToEnd(program, arguments, 60s, UninstrumentedChildEnvironment());
        EXPECT_EQ(r.exitStatus, 0) << program << ": " << r.out << r.err;
        EXPECT_EQ(r.err, "") << program;
        return r.out;
    }

    std::unique_ptr<UsbfsTestbed> testbed_;
    int instrument_ = 0;
    int bootLoader_ = 0;
};

void ExpectHas(const std::string& text, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) EXPECT_NE(text.find(part), std::string::npos) << part << "\nin:\n" << text;
}

TEST_F(UsbToolsOverUsbfs, LsusbNamesBothDevicesAndTheRootHub) {
    // The names come from the hardware database where it knows the ids, else
    // from sysfs; either way the line is not blank after the ids.
    const std::string out = CleanRun("lsusb", {});
    for (const std::string line : {"Bus 001 Device 002: ID 0483:7a10 ", "Bus 001 Device 003: ID 0483:df11 ",
                                   "Bus 001 Device 001: ID 1d6b:0002 "}) {
        const std::size_t at = out.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\nin:\n" << out;
        EXPECT_NE(out[at + line.size()], '\n') << line;
    }
}

TEST_F(UsbToolsOverUsbfs, LsusbVerboseReadsEveryDeviceCleanly) {
    ExpectHas(CleanRun("lsusb", {"-v", "-d", "0483:7a10"}),
              {"iProduct                2 QV oscilloscope (simulated)", "iSerial                 3 QVSIM-000001",
               "bEndpointAddress     0x81  EP 1 IN", "bEndpointAddress     0x01  EP 1 OUT",
               "Device Status:     0x0000\n  (Bus Powered)"});
    ExpectHas(CleanRun("lsusb", {"-v", "-d", "0483:df11"}),
              {"iProduct                2 QV instrument DFU boot loader",
               "iInterface              4 @Internal Flash  /0x08000000/04*016Kg,01*064Kg,07*128Kg",
               "iInterface              5 @Option Bytes  /0x1FFFC000/01*016 e",
               "bcdDFUVersion                   1.1a", "Device Status:     0x0001\n  Self Powered"});
    ExpectHas(CleanRun("lsusb", {"-v", "-d", "1d6b:0002"}),
              {"nNbrPorts            12", "Port 1: 0000.0103 power enable connect",
               "Port 2: 0000.0103 power enable connect", "Port 3: 0000.0100 power", "Device Status:     0x0001"});
}

TEST_F(UsbToolsOverUsbfs, LsusbTreeShowsTheDevicesOnTheirPortsBelowTheRootHub) {
    ExpectHas(CleanRun("lsusb", {"-t"}), {"/:  Bus 01.Port 1: Dev 1, Class=root_hub, Driver=testbed_hcd/12p, 480M",
                                          "    |__ Port 1: Dev 2, If 0, ", "    |__ Port 2: Dev 3, If 0, ", ", 12M"});
}

TEST_F(UsbToolsOverUsbfs, UsbDevicesPrintsEachDeviceWithItsInterfacesAndEndpoints) {
    ExpectHas(CleanRun("usb-devices", {}),
              {"T:  Bus=01 Lev=00 Prnt=00 Port=00 Cnt=00 Dev#=  1 Spd=480 MxCh=12",
               "I:  If#= 0 Alt= 0 #EPs= 1 Cls=09(hub  ) Sub=00 Prot=00 Driver=hub",
               "T:  Bus=01 Lev=01 Prnt=01 Port=00 Cnt=01 Dev#=  2 Spd=12  MxCh= 0",
               "P:  Vendor=0483 ProdID=7a10 Rev=01.00", "S:  Product=QV oscilloscope (simulated)",
               "C:  #Ifs= 1 Cfg#= 1 Atr=80 MxPwr=100mA",
               "I:  If#= 0 Alt= 0 #EPs= 2 Cls=ff(vend.) Sub=00 Prot=00 Driver=(none)",
               "E:  Ad=01(O) Atr=02(Bulk) MxPS=  64 Ivl=0ms", "E:  Ad=81(I) Atr=02(Bulk) MxPS=  64 Ivl=0ms",
               "Port=01 Cnt=01 Dev#=  3 Spd=12", "P:  Vendor=0483 ProdID=df11 Rev=22.00",
               "S:  SerialNumber=QVSIM-000001", "I:  If#= 0 Alt= 0 #EPs= 0 Cls=fe(app. ) Sub=01 Prot=02"});
}

TEST_F(UsbToolsOverUsbfs, AnUnpluggedDeviceLeavesNothingBehindAndComesBackUnderANewAddress) {
    testbed_->Unplug(bootLoader_);
    const std::string without = CleanRun("usb-devices", {});
    EXPECT_EQ(without.find("ProdID=df11"), std::string::npos) << without;
    EXPECT_EQ(CleanRun("lsusb", {"-t"}).find("Port 2:"), std::string::npos);

    testbed_->Plug(bootLoader_);
    ExpectHas(CleanRun("lsusb", {}), {"Bus 001 Device 004: ID 0483:df11 "});
    ExpectHas(CleanRun("usb-devices", {}), {"Dev#=  4 Spd=12", "Cls=fe(app. ) Sub=01 Prot=02"});
}

}  // namespace
}  // namespace qv::usbfs
