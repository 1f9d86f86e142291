// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What keeps an upgrade off the wrong device and the wrong memory: the ids
// the file names, the sector types of the layout, a transfer size above what
// the platform carries, a boot loader the system will not open, and an
// unreadable layout on a target the upgrade does not use.
#include <gmock/gmock.h>

#include "dfu_session_fixture.h"
#include "qv/dfu/dfu_messages.h"
#include "qv/platform/fake_usb_bus.h"

namespace qv::dfu::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;


// Sector 0 readable only, as a boot loader guarding its own boot sector
// announces it: "@Internal Flash  /0x08000000/01*016Ka,03*016Kg,...".
sim::DfuBootloaderOptions ProtectedBootSector() {
    // Pushing a target replaces the two default alternates, so this boot loader announces a single
    // one, number 0.
    sim::DfuBootloaderOptions options = QuickBootLoader();
    // Only the first group carries type 'a'. It covers 0x08000000 to 0x08003FFF, so the first
    // sector open to erasing starts at 0x08004000, the address the second test below writes to.
    // The groups add up to 16 + 48 + 64 + 896 = 1024 KiB.
    options.targets.push_back({"Internal Flash  ", 'g',
                               sim::FlashModel(kFlashBase, {{1, 16 * 1024, 'a'}, {3, 16 * 1024}, {1, 64 * 1024},
                                                            {7, 128 * 1024}})});
    return options;
}

// The image is 8 * 2048 = 16384 bytes at kFlashBase, exactly the one protected sector, so the
// refusal can come from nothing but that sector's type.
TEST_F(DfuSessionTest, AnImageNeedingAProtectedSectorIsRefusedBeforeAnyErase) {
    AddBootLoader(ProtectedBootSector());
    Start();
    const std::string path = DiscoverWithFile(OneImageFile(0, sim::ImageWithArmVersion(8 * 2048, kNewVersion)));

    EXPECT_FALSE(session_->UpgradeArmFirmware(path, log_));
    const std::vector<std::string> texts = texts_.texts();
    EXPECT_THAT(texts, Contains("\nTarget 00: Error Code: Bad parameter\n"));
    EXPECT_THAT(texts, Contains("Target 00: the sector at 0x08000000 (type 'a') can not be erased, and the image "
                                "needs it"));
    EXPECT_THAT(texts, Not(Contains(messages::kUpgradeSuccessful)));
    // DfuSe commands travel as download requests too, an erase being one of 5 bytes. A largest
    // download of 0 therefore rules out the erase as well as any data block.
    EXPECT_EQ(bootLoader().largestDownload(), 0u) << "no erase command and no block was sent";
}

// The counterpart of the refusal: the same layout and the same 16384 bytes, moved up by one
// sector. It shows that a protected sector blocks only the images that touch it, not the whole
// target.
TEST_F(DfuSessionTest, AnImageClearOfTheProtectedSectorIsWritten) {
    AddBootLoader(ProtectedBootSector());
    Start();
    DfuFile file = OneImageFile(0, sim::ImageWithArmVersion(8 * 2048, kNewVersion));
    // 0x4000 is 16 KiB, the size of sector 0, so the image fills sector 1 from 0x08004000 to
    // 0x08007FFF. The address has to change before DiscoverWithFile, which saves the file.
    file.images[0].elements[0].address = kFlashBase + 0x4000;
    const std::string path = DiscoverWithFile(file);

    EXPECT_TRUE(session_->UpgradeArmFirmware(path, log_));
    std::vector<std::uint8_t> written;
    ASSERT_EQ(bootLoader().Flash().Read(kFlashBase + 0x4000, 8 * 2048, &written), sim::FlashResult::Ok);
    EXPECT_EQ(written, file.images[0].elements[0].data);
}

// OneImageFile puts the boot loader's own ids into the file, so both are overwritten here to get a
// mismatch. The image itself would fit the target, which leaves the ids as the only ground for
// refusing it.
TEST_F(DfuSessionTest, AFileForAnotherDeviceIsRefusedNamingBothPairs) {
    AddBootLoader(QuickBootLoader());
    Start();
    DfuFile file = OneImageFile(0, sim::ImageWithArmVersion(4096, kNewVersion));
    file.vendorId = 0x1209;
    file.productId = 0x0001;
    const std::string path = DiscoverWithFile(file);

    EXPECT_FALSE(session_->UpgradeArmFirmware(path, log_));
    const std::vector<std::string> texts = texts_.texts();
    // Exactly three entries: the error line, the report and the reason. With no duration or
    // progress entry among them, the refusal came before the first tick was logged.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "\nTarget 00: Error Code: Bad parameter\n");
    EXPECT_EQ(texts[2], "Target 00: the file is made for the device 1209:0001, the DFU device is 0483:df11");
    EXPECT_EQ(bootLoader().largestDownload(), 0u);
}

TEST_F(DfuSessionTest, WildcardIdsInTheFileMatchAnyDevice) {
    AddBootLoader(QuickBootLoader());
    Start();
    DfuFile file = OneImageFile(0, sim::ImageWithArmVersion(4096, kNewVersion));
    // 0xFFFF in a DFU file's id field means that the file is not tied to an id. Both fields are
    // set, so neither the vendor nor the product may stop the upgrade.
    file.vendorId = 0xFFFF;
    file.productId = 0xFFFF;
    EXPECT_TRUE(session_->UpgradeArmFirmware(DiscoverWithFile(file), log_));
}

// A development board waits in its ROM boot loader beside the instrument:
// whichever is listed first, the instrument's firmware goes to the device
// the file names.
TEST_F(DfuSessionTest, OfSeveralDevicesTheOneTheFileNamesIsUpgraded) {
    // The board differs in its ids, description and serial. The serial shows up in the device
    // path, which is how the test later tells which device was chosen.
    sim::DfuBootloaderOptions board = QuickBootLoader("BOARD");
    board.vendorId = 0x1209;
    board.productId = 0x0001;
    board.description = "Development board";
    AddBootLoader(std::move(board));
    AddBootLoader(QuickBootLoader("INSTRUMENT"));
    Start();
    const std::vector<std::uint8_t> image = sim::ImageWithArmVersion(4096, kNewVersion);
    const std::string path = SaveFile(OneImageFile(0, image));
    // Counted here and not through DiscoverWithFile, which expects exactly one device. The count
    // also has to come before the upgrade, because it is what finds the devices.
    ASSERT_EQ(session_->CountDfuDevices(log_), 2);

    EXPECT_TRUE(session_->UpgradeArmFirmware(path, log_));
    // The selected index follows the order of the bus listing, which the test does not assume, so
    // the check looks for the serial in the path and not for a fixed number.
    EXPECT_THAT(session_->devicePath(static_cast<std::size_t>(session_->selectedDevice())), HasSubstr("INSTRUMENT"));
    std::vector<std::uint8_t> written;
    // bootLoader(n) counts in the order of adding, whatever the listing order: 1 is the instrument
    // and 0 the board.
    ASSERT_EQ(bootLoader(1).Flash().Read(kFlashBase, image.size(), &written), sim::FlashResult::Ok);
    EXPECT_EQ(written, image);
    EXPECT_EQ(bootLoader(0).largestDownload(), 0u) << "the board was not touched";
}

TEST_F(DfuSessionTest, ATransferSizeAboveWhatLinuxCarriesIsCappedAndTheImageLandsWhole) {
    sim::DfuBootloaderOptions options = QuickBootLoader();
    // Twice the 4096 bytes that the last check allows in one transfer.
    options.transferSize = 8192;
    AddBootLoader(std::move(options));
    Start();
    // 40 * 1024 + 100 = 41060 bytes, which at the capped size make ten full blocks and a last one
    // of 100 bytes. Comparing the whole length below shows misplaced blocks as well as lost ones.
    const std::vector<std::uint8_t> image = sim::ImageWithArmVersion(40 * 1024 + 100, kNewVersion);
    const std::string path = DiscoverWithFile(OneImageFile(0, image));

    EXPECT_TRUE(session_->UpgradeArmFirmware(path, log_));
    std::vector<std::uint8_t> written;
    ASSERT_EQ(bootLoader().Flash().Read(kFlashBase, image.size(), &written), sim::FlashResult::Ok);
    EXPECT_EQ(written, image);
    EXPECT_EQ(bootLoader().largestDownload(), 4096u);
}

TEST_F(DfuSessionTest, AnUnreadableLayoutOnAnotherTargetIsNamedAndLeftAlone) {
    sim::DfuBootloaderOptions options = QuickBootLoader();
    // Alternate 0, the upgrade's target, gets a readable layout. The order of the two pushes
    // matters: with the bad layout first, there would be no mapping at all.
    options.targets.push_back({"Internal Flash  ", 'g', sim::FlashModel::DefaultInternal()});
    // The name brings its own slash and address, and the simulator appends the real layout after
    // it, so the parser meets "0x1FFFC00G" first. Counting from the '@' as 0, the 'G' stands at
    // offset 23, as the log line says.
    options.targets.push_back({"Option Bytes/0x1FFFC00G", 'g', sim::FlashModel::DefaultInternal()});
    AddBootLoader(std::move(options));
    Start();

    // Called directly because DiscoverWithFile clears the log, and here the discovery's own lines
    // are under test.
    ASSERT_EQ(session_->CountDfuDevices(log_), 1);
    EXPECT_THAT(texts_.texts(),
                ElementsAre("alternate 1: bad hex address at offset 23 in \"@Option Bytes/0x1FFFC00G/0x08000000/"
                            "04*016Kg,01*064Kg,07*128Kg\" (not a target of the upgrade, left alone)",
                            "Device [1]: QV instrument DFU boot loader, having [2] alternate targets \n"));
    EXPECT_TRUE(session_->hasMapping());
    texts_.Clear();
    EXPECT_TRUE(session_->UpgradeArmFirmware(SaveFile(OneImageFile(0, sim::ImageWithArmVersion(4096, kNewVersion))),
                                             log_));
}

// Without the udev rules the system refuses the boot loader: the released
// line stays, and one more says why and what to do.
TEST(DfuSessionOpen, APermissionRefusalSaysHowToInstallTheRules) {
    struct Case {
        platform::Status status;
        std::vector<std::string> texts;
    };
    const std::string path = "usb#vid_0483&pid_df11#1-4#if0";
    const Case cases[] = {
        {platform::Status::Permission,
         {messages::kCannotOpenDevice,
          "The DFU boot loader " + path +
              " cannot be opened: LIBUSB_ERROR_ACCESS (no permission); install the udev rules "
              "(Driver/linux/install-udev-rules.sh beside LyraAutoUpdate, or see docs/updater.md) and enter DFU "
              "mode again",
          "Device [1]: boot loader, having [0] alternate targets \n"}},
        {platform::Status::Busy,
         {messages::kCannotOpenDevice, "Device [1]: boot loader, having [0] alternate targets \n"}},
    };
    for (const Case& c : cases) {
        platform::FakeUsbBus bus;
        // Both cases give the same detail text, so the Busy case shows that the advice on the
        // rules depends on the status and not on the wording of the error.
        bus.Add(path, platform::UsbInterfaceClass::Dfu, "boot loader")->RefuseOpens(c.status, "LIBUSB_ERROR_ACCESS");
        DfuSession session(DfuEngineLinks{bus, SteadyDfuTimer(), {}});
        TimeOfDayNoon timeOfDay;
        LogTexts texts;
        updater::UpdateLog log(texts, timeOfDay);
        // A device that cannot be opened still counts as one. Only its targets are missing, hence
        // the [0] in both expected lines.
        EXPECT_EQ(session.CountDfuDevices(log), 1);
        EXPECT_EQ(texts.texts(), c.texts);
    }
}

}  // namespace
}  // namespace qv::dfu::test
