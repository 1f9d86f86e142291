// The libusb backend of the USB seam against the emulated usbfs.
#include <gtest/gtest.h>

#include <memory>

#include "qv/platform/usb_backends.h"
#include "qv/sim/instrument_host.h"
#include "qv/usbfs_testbed/usbfs_testbed.h"

namespace qv::usbfs {
namespace {

using platform::Status;
using platform::UsbInterfaceClass;

std::vector<std::uint8_t> FpgaVersionQuery() { return {0, 10, 3, 1, 12, 0, 0, 0, 0, 0}; }

class LibusbBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the members may stay null
        // here.
        if (!UsbfsTestbed::Available()) GTEST_SKIP() << "needs umockdev-wrapper";
        testbed = std::make_unique<UsbfsTestbed>();
        host = std::make_shared<sim::InstrumentHost>();
        instrument = testbed->AddInstrument(host);
    }

    // Gives an empty path both for no instrument and for more than one, so the caller's single
    // check against "" covers both.
    std::string OnlyPath() {
        const auto found = platform::LibusbBus().ListInterfaces(UsbInterfaceClass::Instrument);
        return found.size() == 1 ? found[0].path : std::string();
    }

    std::unique_ptr<UsbfsTestbed> testbed;
    std::shared_ptr<sim::InstrumentHost> host;
    int instrument = 0;
};

TEST_F(LibusbBackend, AnswersAQueryWrittenOnOneOpenToAReadOnTheNext) {
    const std::string path = OnlyPath();
    ASSERT_NE(path, "");
    EXPECT_NE(path.find("vid_0483&pid_7a10"), std::string::npos) << path;
    const auto query = FpgaVersionQuery();
    {
        // The inner scope closes this device before the second open, so the answer has to survive
        // the close and reach a device object that never sent the query.
        auto device = platform::LibusbBus().Open(path);
        ASSERT_TRUE(device);
        EXPECT_EQ(device->BulkWrite(query.data(), query.size(), 500).bytes, query.size());
    }
    auto device = platform::LibusbBus().Open(path);
    ASSERT_TRUE(device);
    std::uint8_t reply[64];
    const auto read = device->BulkRead(reply, sizeof reply, 500);
    EXPECT_EQ(read.status, Status::Ok);
    // The read must fill the whole 64-byte buffer, although the query had only 10 bytes.
    EXPECT_EQ(read.bytes, 64u);
}

}  // namespace
}  // namespace qv::usbfs
