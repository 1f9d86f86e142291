// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The libusb backend of the USB seam against the emulated usbfs: what a real
// instrument and a real kernel show it, faults included.
#include <gtest/gtest.h>

#include <memory>

#include "qv/platform/usb_backends.h"
#include "qv/sim/instrument_host.h"
#include "qv/usbfs_testbed/libusb_enumeration_counter.h"
#include "qv/usbfs_testbed/usbfs_testbed.h"

namespace qv::usbfs {
namespace {

using platform::Status;
using platform::UsbInterfaceClass;
using platform::UsbTransferResult;

// Checks how the libusb backend finds, opens and reads an instrument, and which status it reports
// when something goes wrong. The fixture builds a test bed and a host, and each test plugs the
// instrument in itself, because the shape of its interfaces may differ. The path found on listing
// is kept and used for the later opens. Faults are set on the emulated device before a query, and
// the result is judged by the status, the byte count and the usbfs calls counted.
constexpr std::uint8_t kBulkIn = 0x81;
constexpr unsigned kWaitMs = 500;

// The FPGA version query: its answer is one whole 64-byte packet.
std::vector<std::uint8_t> FpgaVersionQuery() { return {0, 10, 3, 1, 12, 0, 0, 0, 0, 0}; }

std::vector<std::string> InstrumentPaths() {
    std::vector<std::string> paths;
    for (const auto& info : platform::LibusbBus().ListInterfaces(UsbInterfaceClass::Instrument)) {
        paths.push_back(info.path);
    }
    return paths;
}

class LibusbBackend : public ::testing::Test {
protected:
    void SetUp() override {
        if (!UsbfsTestbed::Available()) GTEST_SKIP() << "needs umockdev-wrapper";
        testbed = std::make_unique<UsbfsTestbed>();
        host = std::make_shared<sim::InstrumentHost>();
    }

    // Lists the bus once, which gives Ask and OpenStatus their path and also makes that path known
    // to the backend before a test starts counting walks.
    void AddInstrument(const InstrumentInterfaceShape& shape = {}) {
        instrument = testbed->AddInstrument(host, shape);
        const auto paths = InstrumentPaths();
        ASSERT_EQ(paths.size(), 1u);
        path = paths[0];
    }

    UsbfsDevice& usbfs() { return testbed->Device(instrument); }

    // The query written on one open, up to `length` bytes of its answer read on the next.
    UsbTransferResult Ask(std::uint8_t* reply, std::size_t length) {
        const auto query = FpgaVersionQuery();
        {
            // The inner block closes this device before the second open, so the answer has to
            // outlast a close. A failed write returns early with its own status.
            auto device = platform::LibusbBus().Open(path);
            if (!device) return {Status::NoDevice, 0};
            const auto written = device->BulkWrite(query.data(), query.size(), kWaitMs);
            if (!written.ok()) return written;
        }
        auto device = platform::LibusbBus().Open(path);
        if (!device) return {Status::NoDevice, 0};
        return device->BulkRead(reply, length, kWaitMs);
    }

    // The device is let go on return, so each call is a whole open and close. On failure the
    // status comes from the reason the backend filled in.
    Status OpenStatus() {
        platform::UsbOpenFailure why;
        auto device = platform::LibusbBus().Open(path, &why);
        return device ? Status::Ok : why.status;
    }

    std::unique_ptr<UsbfsTestbed> testbed;
    std::shared_ptr<sim::InstrumentHost> host;
    int instrument = 0;
    std::string path;
};

TEST_F(LibusbBackend, AnswersAQueryWrittenOnOneOpenToAReadOnTheNext) {
    AddInstrument();
    EXPECT_NE(path.find("vid_0483&pid_7a10"), std::string::npos) << path;
    std::uint8_t reply[64];
    const auto read = Ask(reply, sizeof reply);
    EXPECT_EQ(read.status, Status::Ok);
    EXPECT_EQ(read.bytes, 64u);
    EXPECT_EQ(reply[2], 3);
}

TEST_F(LibusbBackend, AStallIsReportedAndClearedSoTheNextTransferWorks) {
    AddInstrument();
    usbfs().HaltEndpoint(kBulkIn);
    std::uint8_t reply[64];
    EXPECT_EQ(Ask(reply, sizeof reply).status, Status::Stall);
    // The backend itself has to clear the halt, as the test does nothing to the endpoint between
    // the two queries.
    EXPECT_FALSE(usbfs().Halted(kBulkIn));
    EXPECT_EQ(Ask(reply, sizeof reply).status, Status::Ok);
}

TEST_F(LibusbBackend, AWholePacketWhereFewerBytesWereAskedKeepsWhatWasAsked) {
    AddInstrument();
    // The device answers with a packet of 64 bytes, 16 more than fit here. The read must still
    // succeed with the first 48 and not report an overflow.
    std::uint8_t reply[48];
    const auto read = Ask(reply, sizeof reply);
    EXPECT_EQ(read.status, Status::Ok);
    EXPECT_EQ(read.bytes, 48u);
    EXPECT_EQ(reply[2], 3);
}

TEST_F(LibusbBackend, MoreThanAWholePacketIsAnOverflow) {
    AddInstrument();
    UsbfsFaults faults;
    faults.babble = true;
    usbfs().SetFaults(faults);
    std::uint8_t reply[64];
    EXPECT_EQ(Ask(reply, sizeof reply).status, Status::Overflow);
}

TEST_F(LibusbBackend, ShortAndZeroLengthPacketsEndTheReadWithWhatCame) {
    AddInstrument();
    // The answer of 64 bytes is cut to 10 and then to 0. Both are a normal end of the read, so
    // even an empty packet gives Ok, with 0 bytes, and not a timeout.
    for (std::size_t cut : {std::size_t{10}, std::size_t{0}}) {
        UsbfsFaults faults;
        faults.cutPacketsTo = cut;
        usbfs().SetFaults(faults);
        std::uint8_t reply[64];
        const auto read = Ask(reply, sizeof reply);
        EXPECT_EQ(read.status, Status::Ok) << cut;
        EXPECT_EQ(read.bytes, cut);
    }
}

TEST_F(LibusbBackend, ASilentDeviceTimesOut) {
    AddInstrument();
    UsbfsFaults faults;
    faults.silent = true;
    usbfs().SetFaults(faults);
    std::uint8_t reply[64];
    EXPECT_EQ(Ask(reply, sizeof reply).status, Status::Timeout);
    // The write completes and only the read is left pending, so exactly one URB is taken back when
    // the time runs out.
    EXPECT_EQ(usbfs().Counts().byName["DISCARDURB"], 1u);
}

TEST_F(LibusbBackend, AnUnplugInTheMiddleOfAReadFindsTheDeviceGone) {
    AddInstrument();
    UsbfsFaults faults;
    faults.unplugDuringUrb = 2;  // the read after the query
    usbfs().SetFaults(faults);
    std::uint8_t reply[64];
    EXPECT_EQ(Ask(reply, sizeof reply).status, Status::Disconnected);
    // The fault posts its unplug to the plug thread without waiting, so the read can fail before
    // the device has left the bus. Listing has to wait for that.
    EXPECT_TRUE(testbed->WaitPlugged(instrument, false, kWaitMs));
    EXPECT_TRUE(InstrumentPaths().empty());
    EXPECT_EQ(OpenStatus(), Status::NoDevice);
}

TEST_F(LibusbBackend, RefusalsOfTheOpenAndTheClaimKeepTheirKind) {
    AddInstrument();
    // Also drops this thread's power to open files against their mode, so the open that follows
    // must come from the same thread.
    testbed->RefuseOpen(instrument, true);
    EXPECT_EQ(OpenStatus(), Status::Permission);
    // The open has to work again before the busy interface is tried, or Permission would hide
    // Busy.
    testbed->RefuseOpen(instrument, false);
    UsbfsFaults faults;
    faults.interfaceBusy = true;
    usbfs().SetFaults(faults);
    EXPECT_EQ(OpenStatus(), Status::Busy);
    usbfs().SetFaults({});
    EXPECT_EQ(OpenStatus(), Status::Ok);
}

TEST_F(LibusbBackend, OpeningAKnownPathWalksTheBusNoMore) {
    AddInstrument();
    // Reset after AddInstrument, whose listing walks the bus and would be counted. From here five
    // opens must cause no walk at all.
    ResetDeviceListCalls();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(OpenStatus(), Status::Ok);
    EXPECT_EQ(DeviceListCalls(), 0u);
    EXPECT_EQ(usbfs().Counts().opens, 5u);  // still opened anew each time
}

TEST_F(LibusbBackend, AnInstrumentPluggedBackAtItsPortIsFoundAgain) {
    AddInstrument();
    ASSERT_EQ(OpenStatus(), Status::Ok);
    testbed->Unplug(instrument);
    testbed->Plug(instrument);
    // The instrument returns at the same port under a new address, and its path must be the same
    // as before. This listing lets the backend meet the new device before the query.
    ASSERT_EQ(InstrumentPaths(), std::vector<std::string>{path});
    ResetDeviceListCalls();
    std::uint8_t reply[64];
    EXPECT_EQ(Ask(reply, sizeof reply).status, Status::Ok);
}

TEST_F(LibusbBackend, AStaleDeviceIsReplacedByOneNewWalk) {
    AddInstrument();
    ASSERT_EQ(OpenStatus(), Status::Ok);
    testbed->Unplug(instrument);
    testbed->Plug(instrument);
    ResetDeviceListCalls();
    // Nothing has listed the bus since the instrument was plugged back, so the open itself must
    // notice that the device it knew is gone. One walk is allowed for finding the new one.
    EXPECT_EQ(OpenStatus(), Status::Ok);
    EXPECT_LE(DeviceListCalls(), 1u);
}

TEST_F(LibusbBackend, TheKernelDriverIsDetachedOnlyWhenOneHoldsTheInterface) {
    AddInstrument();
    ASSERT_EQ(OpenStatus(), Status::Ok);
    // A copy taken after one open without a kernel driver: a single plain claim, and no driver
    // detached or attached again.
    auto counts = usbfs().Counts();
    EXPECT_EQ(counts.disconnectClaims, 0u);
    EXPECT_EQ(counts.driverConnects, 0u);
    EXPECT_EQ(counts.claims, 1u);

    UsbfsFaults faults;
    faults.kernelDriverBound = true;
    usbfs().SetFaults(faults);
    EXPECT_EQ(OpenStatus(), Status::Ok);
    EXPECT_FALSE(usbfs().KernelDriverBound());
}

// One form of instrument and the part of the path that shows which interface the backend should
// choose.
struct ShapeCase {
    const char* name;
    InstrumentInterfaceShape shape;
    const char* interfaceInPath;
};

class InstrumentShapes : public LibusbBackend, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(InstrumentShapes, OneSlotPerInstrumentOnItsFirstBulkPairInterface) {
    // Plugs the instrument in directly, because the path is checked against the case before it is
    // used. A query then proves that the chosen interface really carries the bulk traffic.
    instrument = testbed->AddInstrument(host, GetParam().shape);
    const auto paths = InstrumentPaths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_NE(paths[0].find(GetParam().interfaceInPath), std::string::npos) << paths[0];
    path = paths[0];
    std::uint8_t reply[64];
    EXPECT_EQ(Ask(reply, sizeof reply).status, Status::Ok);
}

// Two bulk interfaces must still give one path, on interface 0. With a control-only interface in
// front, the bulk pair moves to interface 1, so "#if1" is expected. The case names become part of
// the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Shapes, InstrumentShapes,
    ::testing::Values(ShapeCase{"VendorClass", {}, "#if0"},
                      ShapeCase{"OtherClass", {0x0A, false, false}, "#if0"},
                      ShapeCase{"TwoBulkInterfaces", {0xFF, true, false}, "#if0"},
                      ShapeCase{"ControlOnlyInterfaceFirst", {0xFF, false, true}, "#if1"}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::usbfs
