// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The updater's DFU calls against the simulator's boot loader: discovery,
// an upgrade with its log, every way it can fail, and the return to the
// application.
#include <gmock/gmock.h>

#include <cctype>

#include "dfu_session_fixture.h"
#include "qv/dfu/dfu_messages.h"

namespace qv::dfu::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The first number is the count of devices, not an index, and the second is the default boot
// loader's two alternates. The space before the line break belongs to the text, as the tests
// compare whole entries.
constexpr const char* kBootLoaderLine = "Device [1]: QV instrument DFU boot loader, having [2] alternate targets \n";

// Searching backwards from position 0 can match only at the start, so the rest of the text is
// never scanned.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The entries after the last duration/progress pair: what an upgrade said
// when it ended.
std::vector<std::string> Ending(const std::vector<std::string>& texts) {
    // Entries are dropped by their prefix wherever they stand, not cut off at the last pair, so a
    // message logged between two ticks would be kept as well. The error line starts with "\nTarget
    // 00: Error Code" and so does not match the progress prefix, which begins with "\r".
    std::vector<std::string> ending;
    for (const std::string& text : texts) {
        if (StartsWith(text, " Duration: ") || StartsWith(text, "\rTarget 00: Upgrading")) continue;
        ending.push_back(text);
    }
    return ending;
}

// ---- Discovery ----

TEST_F(DfuSessionTest, NoDfuDeviceCountsZeroAndLogsNothing) {
    // The bus server runs with nothing plugged in, so the zero comes from an empty listing and not
    // from a bus that cannot be reached.
    Start();
    EXPECT_EQ(session_->CountDfuDevices(log_), 0);
    EXPECT_THAT(texts_.texts(), ElementsAre());
    EXPECT_FALSE(session_->hasMapping());
}

TEST_F(DfuSessionTest, ADfuSeBootLoaderIsCountedWithItsTargets) {
    AddBootLoader(QuickBootLoader());
    Start();
    EXPECT_EQ(session_->CountDfuDevices(log_), 1);
    EXPECT_THAT(texts_.texts(), ElementsAre(kBootLoaderLine));
    EXPECT_THAT(session_->devicePath(0), HasSubstr("vid_0483&pid_df11#UNIT-0"));
    EXPECT_EQ(session_->deviceDescriptor().productId, sim::DfuBootloaderDevice::kProductId);
    // The transfer size the later tests reckon with: a 20 KiB image makes ten blocks of 2048
    // bytes.
    EXPECT_EQ(session_->dfuDescriptor().transferSize, 2048);
    EXPECT_EQ(session_->alternateCount(), 2u);

    // A second call starts afresh: the earlier mapping is not kept around.
    EXPECT_EQ(session_->CountDfuDevices(log_), 1);
    // Had the second mapping been added to the first, this would be 4.
    EXPECT_EQ(session_->alternateCount(), 2u);
}

// Each line shows the count, the name of the device listed last and the
// targets of the device listed first (the one opened and later upgraded).
TEST_F(DfuSessionTest, TwoDevicesShowTheCountTheLastNameAndTheFirstTargets) {
    AddBootLoader(QuickBootLoader("UNIT-A"));  // two targets
    sim::DfuBootloaderOptions second = QuickBootLoader("UNIT-B");
    second.description = "Second boot loader";
    second.targets.push_back({"Internal Flash", 'g', sim::FlashModel::DefaultInternal()});  // one target
    AddBootLoader(std::move(second));
    Start();
    const auto listed = client_->ListInterfaces(platform::UsbInterfaceClass::Dfu);
    ASSERT_EQ(listed.size(), 2u);
    // The order of the listing is not taken for granted: the test asks the bus and derives the
    // expected line from the answer. The serial in the path tells the two devices apart.
    const bool secondListedFirst = listed[0].path.find("UNIT-B") != std::string::npos;

    EXPECT_EQ(session_->CountDfuDevices(log_), 2);
    // With UNIT-A listed first the line reads "Device [2]: Second boot loader, having [2]
    // alternate targets", and with UNIT-B first it pairs the default name with [1]. Either way the
    // name and the number of targets belong to different devices.
    const std::string line = "Device [2]: " + listed[1].description + ", having [" +
                             (secondListedFirst ? "1" : "2") + "] alternate targets \n";
    // One line for each device, both with the same text.
    EXPECT_THAT(texts_.texts(), ElementsAre(line, line));
    EXPECT_EQ(session_->devicePath(0), listed[0].path);
    EXPECT_EQ(session_->devicePath(1), listed[1].path);
}

TEST_F(DfuSessionTest, WhatTheDeviceSaysOfItselfDecidesTheMapping) {
    // `change` alters one setting of an otherwise working boot loader, `texts` is the whole log
    // expected from the discovery, and `mapping` tells whether an upgrade could find its target
    // afterwards.
    struct Case {
        const char* what;
        void (*change)(sim::DfuBootloaderOptions&);
        std::vector<std::string> texts;
        bool mapping;
    };
    // A version of 0x0110 is refused with a message, 0 is refused without one, and 0x011F still
    // counts as DfuSe. The bad layout sits on alternate 0, the upgrade's own target, so here it
    // costs the whole mapping and the line reports [0] targets. Its offset 14 is the 'G', counted
    // from the '@' as 0.
    const Case cases[] = {
        {"plain DFU 1.1", [](sim::DfuBootloaderOptions& o) { o.dfuVersion = 0x0110; },
         {messages::kBadProtocolVersion,
          "Device [1]: QV instrument DFU boot loader, having [0] alternate targets \n"},
         false},
        {"DfuSe 1.1a at the top of its range", [](sim::DfuBootloaderOptions& o) { o.dfuVersion = 0x011F; },
         {kBootLoaderLine}, true},
        {"no version reported", [](sim::DfuBootloaderOptions& o) { o.dfuVersion = 0; },
         {"Device [1]: QV instrument DFU boot loader, having [0] alternate targets \n"}, false},
        {"no description", [](sim::DfuBootloaderOptions& o) { o.description.clear(); },
         {"Device [1]: (Unnamed DFU device), having [2] alternate targets \n"}, true},
        {"a layout string that is not one",
         [](sim::DfuBootloaderOptions& o) { o.targets.push_back({"Bad/0x0800000G", 'g', sim::FlashModel::DefaultInternal()}); },
         {messages::kNoMapping,
          "alternate 0: bad hex address at offset 14 in \"@Bad/0x0800000G/0x08000000/04*016Kg,01*064Kg,07*128Kg\"",
          "Device [1]: QV instrument DFU boot loader, having [0] alternate targets \n"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before AddBootLoader, since it replaces the bus and empties the list of boot
        // loaders. Without it the devices would pile up from case to case and the count of 1 would
        // fail.
        Restart();
        sim::DfuBootloaderOptions options = QuickBootLoader();
        c.change(options);
        AddBootLoader(std::move(options));
        Start();
        // The count is 1 in every case: a device without a usable mapping is still a device.
        EXPECT_EQ(session_->CountDfuDevices(log_), 1);
        EXPECT_EQ(texts_.texts(), c.texts);
        EXPECT_EQ(session_->hasMapping(), c.mapping);
    }
}

// ---- Upgrade ----

TEST_F(DfuSessionTest, AnUpgradeErasesThenDownloadsWithProgressAndSucceeds) {
    AddBootLoader(QuickBootLoader());
    Start();
    // 41060 bytes: twenty full blocks of 2048 and a last one of 100, so the download also has to
    // handle a short final block.
    const std::vector<std::uint8_t> image = sim::ImageWithArmVersion(40 * 1024 + 100, kNewVersion);
    const std::string path = DiscoverWithFile(OneImageFile(0, image));

    std::vector<std::pair<DfuOperation, unsigned>> bar;
    // Set before the upgrade so that it collects the progress of both phases. It captures `bar` by
    // reference and the test reads `bar` only after UpgradeArmFirmware has returned.
    session_->SetPhaseProgress([&](DfuOperation phase, unsigned percent) { bar.emplace_back(phase, percent); });
    EXPECT_TRUE(session_->UpgradeArmFirmware(path, log_));

    // Two entries per tick, a duration and a progress line; the erase phase's
    // lines before the download phase's, each phase ending at 100 %.
    const std::vector<std::string> texts = texts_.texts();
    // At least one pair for each of the two phases and the closing success line make five.
    ASSERT_GE(texts.size(), 5u);
    // Pairs alone would give an even number; the success line makes it odd.
    ASSERT_EQ(texts.size() % 2, 1u);
    // The condition i + 1 < size leaves out the last entry, which has no partner: with five
    // entries the loop checks 0 to 3, and the success line at 4 is checked further down.
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2) {
        // The prefix fixes the hours and minutes at zero. With 500 ms of virtual time to a tick it
        // holds as long as the upgrade takes fewer than 120 ticks.
        EXPECT_TRUE(StartsWith(texts[i], " Duration: 00:00:")) << texts[i];
        EXPECT_TRUE(StartsWith(texts[i + 1], "\rTarget 00: Upgrading - ")) << texts[i + 1];
    }
    // This entry divides the log: everything before it must be free of the download phase and
    // everything after it free of the erase phase, so the erase reaches 100 % exactly once.
    const auto eraseDone = std::find(texts.begin(), texts.end(), "\rTarget 00: Upgrading - Erase Phase (100%)...");
    ASSERT_NE(eraseDone, texts.end());
    for (auto it = texts.begin(); it != eraseDone; ++it) EXPECT_THAT(*it, Not(HasSubstr("Download Phase")));
    for (auto it = eraseDone + 1; it != texts.end(); ++it) EXPECT_THAT(*it, Not(HasSubstr("Erase Phase")));
    EXPECT_EQ(texts[texts.size() - 2], "\rTarget 00: Upgrading - Download Phase (100%)...");
    EXPECT_EQ(texts.back(), messages::kUpgradeSuccessful);
    // The image kept between the erase and the download is used up once the download has run. The
    // failing erase further down shows the other outcome.
    EXPECT_FALSE(session_->hasKeptImage());
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar.back(), std::make_pair(DfuOperation::Upgrade, 100u));

    const sim::FlashModel flash = bootLoader().Flash();
    // Must stop the test when it fails: std::equal is given no end for the flash and would read
    // past it if it were shorter than the image.
    ASSERT_GE(flash.bytes().size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.bytes().begin()));
}

TEST_F(DfuSessionTest, LeavingDfuModeBringsTheInstrumentBackWithTheWrittenVersion) {
    // The instrument starts with version 2024061501, so the new version found at the end can only
    // come from the image written here.
    AddInstrumentInDfuMode(QuickBootLoader());
    Start();
    const std::string path = DiscoverWithFile(OneImageFile(0, sim::ImageWithArmVersion(4096, kNewVersion)));
    ASSERT_TRUE(session_->UpgradeArmFirmware(path, log_));
    // Drops the upgrade's lines, so that the empty log below speaks for the return alone.
    texts_.Clear();

    session_->LeaveDfuMode(log_);
    EXPECT_THAT(texts_.texts(), ElementsAre());
    // The return runs on by itself; nobody polls it.
    for (int i = 0; i < 500 && client_->ListInterfaces(platform::UsbInterfaceClass::Instrument).empty(); ++i) {
        // Waits in real time, not on the virtual ticks: up to 500 * 10 ms = 5 s, ending as soon as
        // an instrument is listed. If none turns up, the check after the loop fails.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(client_->ListInterfaces(platform::UsbInterfaceClass::Instrument).size(), 1u);
    EXPECT_TRUE(client_->ListInterfaces(platform::UsbInterfaceClass::Dfu).empty());
    EXPECT_EQ(host_->With([](sim::Instrument& m) { return m.state().armVersion; }), kNewVersion);
    // The session forgets the boot loader it had found: a new count goes by the present listing.
    EXPECT_EQ(session_->CountDfuDevices(log_), 0);
}

TEST_F(DfuSessionTest, AFileWithoutAnImageForTheTargetLaunchesNothing) {
    AddBootLoader(QuickBootLoader());
    Start();
    // The image is for alternate 1, while the upgrade looks for target 00. The ids match, so the
    // file itself is accepted and only the image is missing.
    const std::string path = DiscoverWithFile(OneImageFile(1, sim::ImageWithArmVersion(1024, kNewVersion)));
    // A copy taken before the attempt, to compare the whole flash with and not just the image's
    // range.
    const sim::FlashModel before = bootLoader().Flash();

    EXPECT_FALSE(session_->UpgradeArmFirmware(path, log_));
    EXPECT_THAT(texts_.texts(),
                ElementsAre("Target 00: Unable to find data for that device/target from the file ..."));
    EXPECT_EQ(bootLoader().Flash().bytes(), before.bytes());
    EXPECT_FALSE(session_->polling());
}

TEST_F(DfuSessionTest, AMissingOrBrokenFileIsReportedWithoutALaunch) {
    AddBootLoader(QuickBootLoader());
    Start();
    // Discovery comes first although no file is at hand yet, so that the failures below are due to
    // the file and not to a missing device.
    ASSERT_EQ(session_->CountDfuDevices(log_), 1);
    texts_.Clear();

    // Only the path is made up; nothing is written under it.
    const std::string missing = (folder_ / "2026121501.dfu").string();
    EXPECT_FALSE(session_->UpgradeArmFirmware(missing, log_));
    EXPECT_THAT(texts_.texts(), ElementsAre("file does not exist " + missing + " \n", messages::kPressAnyKey));

    texts_.Clear();
    // Seven bytes with the right signature. The DfuSe prefix is 11 bytes long, so the file breaks
    // off inside it and fails in the parser, not at the check that it exists.
    const std::string broken = folder_.Write("broken.dfu", {'D', 'f', 'u', 'S', 'e', 1, 0}).string();
    EXPECT_FALSE(session_->UpgradeArmFirmware(broken, log_));
    const std::vector<std::string> texts = texts_.texts();
    // Unlike the missing file, a broken one gets an error line, a report and a detail naming the
    // path, and then the line for a file without a matching image.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "\nTarget 00: Error Code: Unknown error 0x12346001. \n");
    EXPECT_THAT(texts[1], HasSubstr("Error Code: Unknown error 0x12346001. \n"));
    EXPECT_THAT(texts[2], HasSubstr(broken));
    EXPECT_EQ(texts[3], "Target 00: Unable to find data for that device/target from the file ...");
}

TEST_F(DfuSessionTest, AnEraseErrorGivesTheReportWithoutAnOperationLine) {
    sim::DfuBootloaderOptions options = QuickBootLoader();
    // The fault hits the erase, so the upgrade ends before the first data block.
    options.faults.eraseError = sim::dfu::Status::ErrErase;
    AddBootLoader(std::move(options));
    Start();
    const std::string path = DiscoverWithFile(OneImageFile(0, sim::ImageWithArmVersion(1024, kNewVersion)));

    EXPECT_FALSE(session_->UpgradeArmFirmware(path, log_));
    const std::vector<std::string> ending = Ending(texts_.texts());
    ASSERT_EQ(ending.size(), 3u);
    EXPECT_EQ(ending[0], "\nTarget 00: Error Code: DFU error\n");
    // The fixed part of the report. There is no "Operation:" line, unlike in the download error
    // below. The length 0x0005 is the erase command itself, one command byte and a four-byte
    // address, sent as block 0.
    const std::string report =
        "Target: 00\n"
        "Error Code: DFU error\n"
        "TransferSize: 2048\n"
        "DFU State: STATE_DFU_ERROR\n"
        "DFU Status: STATUS_errERASE\n"
        "Request: Get Status Request. \n"
        "CurrentNBlock: 0x0000\n"
        "CurrentLength: 0x0005\n";
    // Only the fixed part is compared; the percentage after it depends on timing and is checked by
    // its shape.
    EXPECT_EQ(ending[1].substr(0, report.size()), report);
    // The bar moves while the device is busy with the sector, by the time
    // the erase took before it failed.
    // One digit, checked by hand: GoogleTest's regular expressions on
    // Windows have no brackets, and POSIX ones no \d.
    const std::string percent = ending[1].substr(report.size());
    // "Percent: " takes nine characters, so the digit is at index 9 and "%\n" at 10 and 11, twelve
    // in all. The size is tested first, which keeps the index in range, and the cast is there
    // because std::isdigit must not be given a negative char.
    EXPECT_TRUE(percent.size() == 12 && percent.rfind("Percent: ", 0) == 0 &&
                std::isdigit(static_cast<unsigned char>(percent[9])) && percent.substr(10) == "%\n")
        << percent;
    EXPECT_THAT(ending[2], HasSubstr("Target 00: cannot erase the sector at 0x08000000: device reports STATE_DFU_ERROR/STATUS_errERASE"));
    // The duplicate for the download phase stays until the return to the
    // application gives it up.
    EXPECT_TRUE(session_->hasKeptImage());
    session_->LeaveDfuMode(log_);
    EXPECT_FALSE(session_->hasKeptImage());
}

TEST_F(DfuSessionTest, ADownloadErrorGivesTheReportOfTheUpgradeOperation) {
    sim::DfuBootloaderOptions options = QuickBootLoader();
    options.faults.downloadError = sim::dfu::Status::ErrProg;
    // Three blocks pass and the fourth fails. DfuSe numbers data blocks from 2, so the failing one
    // is 2 + 3 = 5, the CurrentNBlock expected below.
    options.faults.downloadErrorAfterBlocks = 3;
    AddBootLoader(std::move(options));
    Start();
    // 20 * 1024 bytes make ten blocks of 2048, so three written blocks are the 30 % in the report.
    // CurrentLength 0x0800 is the full 2048 bytes of the failing block.
    const std::string path = DiscoverWithFile(OneImageFile(0, sim::ImageWithArmVersion(20 * 1024, kNewVersion)));

    EXPECT_FALSE(session_->UpgradeArmFirmware(path, log_));
    const std::vector<std::string> ending = Ending(texts_.texts());
    ASSERT_EQ(ending.size(), 3u);
    EXPECT_EQ(ending[0], "\nTarget 00: Error Code: DFU error\n");
    EXPECT_EQ(ending[1],
              "Target: 00\n"
              "Error Code: DFU error\n"
              "Operation: UPGRADE\n"
              "TransferSize: 2048\n"
              "DFU State: STATE_DFU_ERROR\n"
              "DFU Status: STATUS_errPROG\n"
              "Request: Get Status Request. \n"
              "CurrentNBlock: 0x0005\n"
              "CurrentLength: 0x0800\n"
              "Percent: 30%\n");
    // By now the download phase has taken over the kept image, so it is gone even though that
    // phase failed.
    EXPECT_FALSE(session_->hasKeptImage());
}

TEST_F(DfuSessionTest, AFirmwareWithoutTheEraseCommandGetsItsOwnMessage) {
    sim::DfuBootloaderOptions options = QuickBootLoader();
    // The device refuses the command itself, whereas the erase error above comes from a device
    // that accepts it and then fails.
    options.faults.refusedCommands = {sim::dfu::kCmdErase};
    AddBootLoader(std::move(options));
    Start();
    const std::string path = DiscoverWithFile(OneImageFile(0, sim::ImageWithArmVersion(1024, kNewVersion)));

    EXPECT_FALSE(session_->UpgradeArmFirmware(path, log_));
    const std::vector<std::string> ending = Ending(texts_.texts());
    // Two entries where other failures leave three: the message takes the place of the error line
    // and the report, and the detail follows it.
    ASSERT_EQ(ending.size(), 2u);
    EXPECT_EQ(ending[0], messages::kUnsupportedByFirmware);
    EXPECT_THAT(ending[1], HasSubstr("refuses the command"));
}

TEST_F(DfuSessionTest, DevicesThatStallOrVanishEndTheUpgradeInAnError) {
    struct Case {
        const char* what;
        void (*change)(sim::DfuBootloaderOptions&);
        const char* errorLine;
    };
    const Case cases[] = {
        {"dfuDNBUSY for ever", [](sim::DfuBootloaderOptions& o) { o.faults.stuckBusy = true; },
         "\nTarget 00: Error Code: Unexpected error\n"},
        {"unplugged mid-download", [](sim::DfuBootloaderOptions& o) { o.faults.unplugAfterBlocks = 2; },
         "\nTarget 00: Error Code: Unexpected error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        sim::DfuBootloaderOptions options = QuickBootLoader();
        c.change(options);
        AddBootLoader(std::move(options));
        DfuDeviceLimits limits;
        // The device engine runs on SteadyDfuTimer, not on the virtual ticks, so these limits pass
        // in real time. They are kept short because the stuck device uses them up.
        limits.commandLimitMs = 200;
        limits.transferTimeoutMs = 500;
        Start(limits);
        // Ten blocks, so the unplugging after two falls in the middle of the download.
        const std::string path = DiscoverWithFile(OneImageFile(0, sim::ImageWithArmVersion(20 * 1024, kNewVersion)));
        EXPECT_FALSE(session_->UpgradeArmFirmware(path, log_));
        // Only the error line is fixed here; the report and the detail beside it are left open.
        EXPECT_THAT(Ending(texts_.texts()), Contains(c.errorLine));
    }
}

TEST_F(DfuSessionTest, ElapsedTimeShowsHoursModuloADay) {
    AddBootLoader(QuickBootLoader());
    Start();
    const std::string path = DiscoverWithFile(OneImageFile(0, sim::ImageWithArmVersion(1024, kNewVersion)));

    // 25 h, 1 min and 1 s are 90061 s. The tick that takes up the jump adds its own 500 ms, so
    // these are subtracted to land on 90061000 ms exactly. 25 hours modulo 24 leave 1, hence
    // 01:01:01. The jump has to be set before the upgrade so that the first tick takes it.
    ticks_.JumpAtNextTick((25 * 3600 + 61) * 1000ull - 500);
    EXPECT_TRUE(session_->UpgradeArmFirmware(path, log_));
    // The first entry of the log, since DiscoverWithFile has cleared it and the jump went into the
    // first tick.
    EXPECT_EQ(texts_.texts().at(0), " Duration: 01:01:01");
}

TEST_F(DfuSessionTest, WithoutAMappingTheLaunchFailsWithTheReport) {
    sim::DfuBootloaderOptions options = QuickBootLoader();
    // The version is refused at discovery, yet the device is still counted, so DiscoverWithFile's
    // check for one device holds. The discovery's own message is cleared with the log.
    options.dfuVersion = 0x0110;
    AddBootLoader(std::move(options));
    Start();
    const std::string path = DiscoverWithFile(OneImageFile(0, sim::ImageWithArmVersion(1024, kNewVersion)));

    EXPECT_FALSE(session_->UpgradeArmFirmware(path, log_));
    const std::vector<std::string> texts = texts_.texts();
    // The error line, the report and the reason, without any duration or progress entry: the
    // launch failed before a tick was logged, which fits the 0 % in the report.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "\nTarget 00: Error Code: Bad parameter\n");
    EXPECT_THAT(texts[1], HasSubstr("Percent: 0%\n"));
    EXPECT_EQ(texts[2], "Target 00: no memory mapping of the device's target");
    EXPECT_FALSE(session_->polling());
}

}  // namespace
}  // namespace qv::dfu::test
