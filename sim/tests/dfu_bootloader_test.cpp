// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The boot loader in DFU mode, driven through its control endpoint the way a
// DfuSe host drives it: descriptors, a whole programming run, faults and the
// state machine's answers to requests a state does not allow.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "qv/sim/dfu_arm_version.h"
#include "qv/sim/dfu_bootloader_device.h"
#include "dfu_host.h"

namespace qv::sim {
namespace {

using dfu::State;
using dfu::Status;
using test::DfuHost;
using test::FastOptions;
using test::Le32Command;
using test::StatusAnswer;

// Drives the simulated boot loader through its control endpoint and checks both the answers on the
// wire and the state left in the device object. The fixture owns the device and a host helper
// bound to it, and a test that needs other options rebuilds both before sending anything. A
// download is taken first and executed on the status request that follows, so tests send a block,
// ask for status and then look at state, status and flash. Errors hold the device in DfuError
// until ClrStatus, which is why table-driven tests start each case on a new device.
constexpr std::uint32_t kFlashBase = 0x08000000;
constexpr std::uint16_t kTransfer = 2048;

// An image of `size` bytes with a recognisable pattern and the version marker.
std::vector<std::uint8_t> TestImage(std::size_t size, const std::string& version) {
    // Byte i is (i * 7 + 3) mod 256, so the image starts 3, 10, 17 and repeats after 256 bytes.
    // The marker is copied in with no bounds check: with a ten-character version, size must be at
    // least 0x1234 + 8 + 10 = 4678 bytes.
    std::vector<std::uint8_t> image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const std::string marker = "QVARMVER" + version;
    std::copy(marker.begin(), marker.end(), image.begin() + 0x1234);
    return image;
}

// Holds the device, its host and a count of self-unplugs. device_ is declared before host_ because
// members are initialised in declaration order and host_ is built from *device_.
class DfuBootloader : public ::testing::Test {
protected:
    // The default argument makes this usable as the default constructor that TEST_F needs, so a
    // test that does not call Rebuild runs with FastOptions.
    explicit DfuBootloader(DfuBootloaderOptions options = FastOptions())
        : device_(std::make_unique<DfuBootloaderDevice>(std::move(options))), host_(*device_) {
        device_->SetSelfUnplug([this] { ++selfUnplugs_; });
    }
    // Swaps in a device with other options. The host has to be made again for the new device and
    // the unplug callback installed again, since both belonged to the old one. selfUnplugs_ is not
    // reset, so it counts over all the devices of one test.
    void Rebuild(DfuBootloaderOptions options) {
        device_ = std::make_unique<DfuBootloaderDevice>(std::move(options));
        host_ = DfuHost(*device_);
        device_->SetSelfUnplug([this] { ++selfUnplugs_; });
    }

    std::unique_ptr<DfuBootloaderDevice> device_;
    DfuHost host_;
    int selfUnplugs_ = 0;
};

TEST_F(DfuBootloader, IdentifiesItselfAsADfuDeviceOnTheBus) {
    EXPECT_EQ(device_->Class(), platform::usbsim::WireClass::Dfu);
    EXPECT_EQ(device_->PathStem(), "vid_0483&pid_df11#QVSIM-000001");
    // The layout adds up to 4 * 16 + 64 + 7 * 128 = 1024 KiB, so the flash ends just below
    // 0x08100000. The boundary addresses in later tests rest on this size.
    EXPECT_EQ(device_->StringDescriptor(4), "@Internal Flash  /0x08000000/04*016Kg,01*064Kg,07*128Kg");
    EXPECT_EQ(device_->StringDescriptor(5), "@Option Bytes  /0x1FFFC000/01*016 e");
    EXPECT_EQ(device_->StringDescriptor(6), "");
}

TEST_F(DfuBootloader, DeviceDescriptorBytes) {
    std::vector<std::uint8_t> d;
    ASSERT_EQ(host_.GetDescriptor(dfu::kDeviceDescriptor, 0, 255, &d), BusStatus::Ok);
    // Multi-byte fields are little-endian: 0x83, 0x04 is the vendor id 0x0483 and 0x11, 0xDF the
    // product id 0xDF11, the same pair as in the path stem. The 1, 2, 3 near the end are string
    // indexes, which is why the layout strings begin at 4.
    EXPECT_EQ(d, (std::vector<std::uint8_t>{18, 1, 0x00, 0x02, 0, 0, 0, 64, 0x83, 0x04, 0x11, 0xDF, 0x00, 0x22, 1,
                                            2, 3, 1}));
}

TEST_F(DfuBootloader, ConfigurationDescriptorHasOneInterfacePerAlternateAndTheFunctionalDescriptor) {
    std::vector<std::uint8_t> d;
    ASSERT_EQ(host_.GetDescriptor(dfu::kConfigurationDescriptor, 0, 255, &d), BusStatus::Ok);
    // Four blocks of 9 bytes give the total of 36. In the functional descriptor 0x00, 0x08 is
    // 2048, the same as kTransfer, and attributes 0x0B leave bit 2 (manifestation tolerant) clear,
    // in keeping with a device that drops off the bus after manifesting.
    const std::vector<std::uint8_t> expected = {
        9, 2, 36, 0, 1, 1, 0, 0xC0, 50,               // configuration, total length 36
        9, 4, 0,  0, 0, 0xFE, 1, 2, 4,                // alternate 0, layout string 4
        9, 4, 0,  1, 0, 0xFE, 1, 2, 5,                // alternate 1, layout string 5
        9, 0x21, 0x0B, 255, 0, 0x00, 0x08, 0x1A, 0x01  // functional: 2048 bytes, DfuSe 1.1a
    };
    EXPECT_EQ(d, expected);
}

TEST_F(DfuBootloader, DescriptorsAreCutToTheRequestedLength) {
    struct Case {
        std::uint8_t type;
        std::uint8_t index;
        std::uint16_t length;
        std::size_t expected;
    };
    // A request longer than the descriptor returns its real size, as with 64 against 18, and a
    // shorter one is cut, even in the middle of a descriptor as with 4. The layout string has 55
    // characters, so its full size is a 2-byte header plus 110 bytes of UTF-16.
    const Case cases[] = {
        {dfu::kDeviceDescriptor, 0, 8, 8},         {dfu::kDeviceDescriptor, 0, 64, 18},
        {dfu::kConfigurationDescriptor, 0, 9, 9},  {dfu::kConfigurationDescriptor, 0, 4, 4},
        {dfu::kStringDescriptor, 0, 2, 2},         {dfu::kStringDescriptor, 4, 255, 2 + 2 * 55},
        {dfu::kStringDescriptor, 4, 10, 10},       {dfu::kFunctionalDescriptor, 0, 9, 9},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> d;
        ASSERT_EQ(host_.GetDescriptor(c.type, c.index, c.length, &d), BusStatus::Ok);
        EXPECT_EQ(d.size(), c.expected) << int(c.type) << "/" << int(c.index) << " length " << c.length;
    }
}

TEST_F(DfuBootloader, StringDescriptorsAreUtf16WithTheLanguageListAtIndexZero) {
    std::vector<std::uint8_t> d;
    ASSERT_EQ(host_.GetDescriptor(dfu::kStringDescriptor, 0, 255, &d), BusStatus::Ok);
    EXPECT_EQ(d, (std::vector<std::uint8_t>{4, 3, 0x09, 0x04}));
    ASSERT_EQ(host_.GetDescriptor(dfu::kStringDescriptor, 5, 255, &d), BusStatus::Ok);
    // The option bytes layout has 35 characters, so the descriptor is 72 bytes. Its first byte
    // must repeat that length, and each character is stored low byte first, which puts '@' at 2, a
    // zero at 3 and the final 'e' at 70.
    ASSERT_EQ(d.size(), 2u + 2 * 35);
    EXPECT_EQ(d[0], d.size());
    EXPECT_EQ(d[2], '@');
    EXPECT_EQ(d[3], 0);
    EXPECT_EQ(d[d.size() - 2], 'e');
    // An index with no string stalls on the wire, while the direct StringDescriptor call above
    // answers an unknown index with an empty string.
    EXPECT_EQ(host_.GetDescriptor(dfu::kStringDescriptor, 9, 255, &d), BusStatus::Stall);
}

// Walks through erase, program, read back, leave and replug in the order a host must keep. Erase
// comes before writing because programmed bytes cannot be written over, and an Abort is needed
// between downloading and uploading because neither idle state accepts the other's request.
TEST_F(DfuBootloader, ProgramsReadsBackAndLeavesWithTheWrittenVersion) {
    std::optional<std::string> versionSeen;
    auto options = FastOptions();
    options.onLeave = [&](const FlashModel& flash) { versionSeen = ArmVersionFromImage(flash); };
    Rebuild(std::move(options));

    // 40 KiB from 0x08002000 touches sectors 0..2 (16 KiB each).
    const std::uint32_t start = kFlashBase + 0x2000;
    // The image runs from 0x08002000 up to 0x0800C000, exactly the end of sector 2. Its marker
    // lands at 0x08003234, so the version has to be found away from the start of the flash.
    const auto image = TestImage(40 * 1024, "2026121501");
    for (std::uint32_t sector : {0x08000000u, 0x08004000u, 0x08008000u}) {
        const auto a = host_.Erase(sector);
        ASSERT_EQ(a.state, State::DnloadIdle);
        ASSERT_EQ(a.status, Status::Ok);
    }
    ASSERT_EQ(host_.SetAddress(start).state, State::DnloadIdle);

    // Block n is written at the address pointer plus (n - 2) * 2048, so 40 KiB takes blocks 2 to
    // 21 and the last one starts at 0x0800B800. The chunk always takes a full kTransfer, so the
    // image size must be a multiple of 2048 or the last copy would read past its end.
    for (std::size_t pos = 0, block = 2; pos < image.size(); pos += kTransfer, ++block) {
        const std::vector<std::uint8_t> chunk(image.begin() + static_cast<std::ptrdiff_t>(pos),
                                              image.begin() + static_cast<std::ptrdiff_t>(pos + kTransfer));
        ASSERT_EQ(host_.Out(dfu::Request::Dnload, static_cast<std::uint16_t>(block), chunk), BusStatus::Ok);
        // The write runs on the first status request and keeps the device busy for the write poll time.
        const auto busy = host_.GetStatus();
        ASSERT_EQ(busy.state, State::DnBusy);
        EXPECT_EQ(busy.pollMs, 1u);
        ASSERT_EQ(host_.Settle().state, State::DnloadIdle) << "block " << block;
    }

    // Read back: abort to dfuIDLE, then upload from block 2 at the address pointer.
    ASSERT_EQ(host_.SetAddress(start).state, State::DnloadIdle);
    // The device is in DnloadIdle after SetAddress, where an upload would stall. Abort brings it
    // to DfuIdle and keeps the address pointer for the reads below.
    ASSERT_EQ(host_.Out(dfu::Request::Abort, 0), BusStatus::Ok);
    std::vector<std::uint8_t> readBack, data;
    for (std::uint16_t block = 2; readBack.size() < image.size(); ++block) {
        ASSERT_EQ(host_.In(dfu::Request::Upload, block, kTransfer, &data), BusStatus::Ok);
        ASSERT_EQ(data.size(), kTransfer);
        readBack.insert(readBack.end(), data.begin(), data.end());
    }
    EXPECT_EQ(readBack, image);
    // The 20 uploads were full frames, and only a short frame ends an upload by itself. The device
    // therefore still waits in UploadIdle, and the next SetAddress would stall without the Abort.
    EXPECT_EQ(device_->state(), State::UploadIdle);
    ASSERT_EQ(host_.Out(dfu::Request::Abort, 0), BusStatus::Ok);

    // Leave: set the jump address, zero-length download, manifest.
    ASSERT_EQ(host_.SetAddress(kFlashBase).state, State::DnloadIdle);
    // The empty download only moves the device to ManifestSync. The status request after it does
    // the leaving: it still gets its answer, with onLeave and the self-unplug each having run, and
    // the next request finds the device gone.
    ASSERT_EQ(host_.Out(dfu::Request::Dnload, 0), BusStatus::Ok);
    EXPECT_EQ(device_->state(), State::ManifestSync);
    const auto manifest = host_.GetStatus();
    EXPECT_EQ(manifest.bus, BusStatus::Ok);
    EXPECT_EQ(manifest.state, State::Manifest);
    EXPECT_EQ(selfUnplugs_, 1);
    EXPECT_EQ(versionSeen, "2026121501");
    EXPECT_EQ(host_.GetStatus().bus, BusStatus::Disconnected);

    // Plugged back it is a fresh boot loader over the same flash.
    device_->Plugged();
    // Plugging in resets the protocol state but not the flash, so the version written before the
    // unplug can still be read.
    EXPECT_EQ(host_.GetStatus().state, State::DfuIdle);
    EXPECT_EQ(ArmVersionFromImage(device_->Flash()), "2026121501");
}

// Leaving needs neither an address nor a preceding download, so a host can start the firmware
// already present. onLeave must run once for it.
TEST_F(DfuBootloader, ZeroLengthDownloadInIdleAlsoLeaves) {
    int leaves = 0;
    auto options = FastOptions();
    options.onLeave = [&](const FlashModel&) { ++leaves; };
    Rebuild(std::move(options));
    ASSERT_EQ(host_.Out(dfu::Request::Dnload, 0), BusStatus::Ok);
    EXPECT_EQ(host_.GetStatus().state, State::Manifest);
    EXPECT_EQ(leaves, 1);
}

TEST_F(DfuBootloader, UploadBlockZeroListsTheCommands) {
    std::vector<std::uint8_t> data;
    ASSERT_EQ(host_.In(dfu::Request::Upload, 0, kTransfer, &data), BusStatus::Ok);
    // The reply holds the command codes the device accepts, among them 0x21 for set address and
    // 0x41 for erase. It is 4 bytes against the 2048 asked for, hence a short frame.
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x00, 0x21, 0x41, 0x92}));
    EXPECT_EQ(device_->state(), State::DfuIdle);  // a short frame ends the upload
}

TEST_F(DfuBootloader, UploadPastTheEndOfFlashEndsShortThenStallsWithAddressError) {
    // The pointer is set to 0x080FFF9C, 100 bytes before the end. Block 2 gets those 100 bytes as
    // a short frame, which returns the device to DfuIdle, so the upload of block 3 is legal in
    // that state and fails on its address alone, 2048 bytes further on.
    ASSERT_EQ(host_.SetAddress(kFlashBase + 0x100000 - 100).state, State::DnloadIdle);
    ASSERT_EQ(host_.Out(dfu::Request::Abort, 0), BusStatus::Ok);
    std::vector<std::uint8_t> data;
    ASSERT_EQ(host_.In(dfu::Request::Upload, 2, kTransfer, &data), BusStatus::Ok);
    EXPECT_EQ(data.size(), 100u);
    EXPECT_EQ(host_.In(dfu::Request::Upload, 3, kTransfer, &data), BusStatus::Stall);
    EXPECT_EQ(device_->state(), State::DfuError);
    EXPECT_EQ(device_->status(), Status::ErrAddress);
}

TEST_F(DfuBootloader, MassEraseClearsTheWholeFlash) {
    ASSERT_EQ(host_.SetAddress(kFlashBase + 0x50000).state, State::DnloadIdle);
    ASSERT_EQ(host_.Download(2, {1, 2, 3}).state, State::DnloadIdle);
    // An erase command of one byte, without an address, means the whole flash. The three bytes
    // written first at 0x08050000 give it something to clear, since a blank flash would pass even
    // if the command did nothing.
    ASSERT_EQ(host_.Download(0, {dfu::kCmdErase}).state, State::DnloadIdle);
    // Taking a local copy makes both iterators passed to std::count come from the same object.
    const auto flash = device_->Flash();
    EXPECT_EQ(std::count(flash.bytes().begin(), flash.bytes().end(), 0xFF), static_cast<long>(flash.size()));
}

TEST_F(DfuBootloader, WriteOverProgrammedBytesEndsInErrWriteAndKeepsTheFlash) {
    ASSERT_EQ(host_.SetAddress(kFlashBase).state, State::DnloadIdle);
    ASSERT_EQ(host_.Download(2, {0x11, 0x22}).state, State::DnloadIdle);
    // Using block 2 again aims at the same address, where 0x11 and 0x22 already stand. The write
    // must fail as a whole and leave both old bytes in place.
    const auto refused = host_.Download(2, {0x33, 0x44});
    EXPECT_EQ(refused.state, State::DfuError);
    EXPECT_EQ(refused.status, Status::ErrWrite);
    EXPECT_EQ(device_->Flash().bytes()[0], 0x11);
    EXPECT_EQ(device_->Flash().bytes()[1], 0x22);
}

// Separates the two kinds of range error: a command naming an address outside the target gives
// ErrTarget, while data that runs past the end gives ErrAddress.
TEST_F(DfuBootloader, CommandsAndWritesOutsideTheTargetEndInTargetOrAddressErrors) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::uint8_t>> blocks;  // block 0 first, then data blocks from 2
        Status expected;
    };
    // The addresses sit right on the edges: 0x07FFFFFF is one below the flash and 0x08100000 the
    // first address past it. The third case sets the pointer to the last byte, 0x080FFFFF, and
    // fails because the second of its two bytes no longer fits.
    const std::vector<Case> cases = {
        {"set address below the flash", {Le32Command(dfu::kCmdSetAddress, 0x07FFFFFF)}, Status::ErrTarget},
        {"erase past the flash", {Le32Command(dfu::kCmdErase, 0x08100000)}, Status::ErrTarget},
        {"write running off the end",
         {Le32Command(dfu::kCmdSetAddress, 0x080FFFFF), std::vector<std::uint8_t>(2, 0)},
         Status::ErrAddress},
    };
    for (const auto& c : cases) {
        Rebuild(FastOptions());
        StatusAnswer last;
        for (std::size_t i = 0; i < c.blocks.size(); ++i) {
            // Index 0 goes out as block 0, the command block, and index 1 as block 2, because
            // block 1 is reserved and stalls.
            last = host_.Download(static_cast<std::uint16_t>(i == 0 ? 0 : i + 1), c.blocks[i]);
        }
        EXPECT_EQ(last.state, State::DfuError) << c.what;
        EXPECT_EQ(last.status, c.expected) << c.what;
    }
}

// A type letter per sector group: the first sector readable only ('a'),
// the second erasable but not writable ('c'), the rest of the target's type.
DfuBootloaderOptions ProtectedBootSectorOptions() {
    // The groups again add up to 1024 KiB, so addresses match the default layout: 'a' covers
    // 0x08000000, 'c' covers 0x08004000, and the groups without a letter, from 0x08008000 on, take
    // the target's 'g'.
    DfuBootloaderOptions options = FastOptions();
    options.targets.push_back({"Internal Flash  ", 'g',
                               FlashModel(kFlashBase, {{1, 16 * 1024, 'a'}, {1, 16 * 1024, 'c'}, {2, 16 * 1024},
                                                       {1, 64 * 1024}, {7, 128 * 1024}})});
    return options;
}

TEST_F(DfuBootloader, SectorTypesShowInTheLayoutAndProtectTheirSectors) {
    Rebuild(ProtectedBootSectorOptions());
    EXPECT_EQ(device_->StringDescriptor(DfuBootloaderDevice::kFirstLayoutString),
              "@Internal Flash  /0x08000000/01*016Ka,01*016Kc,02*016Kg,01*064Kg,07*128Kg");
    struct Case {
        const char* what;
        std::vector<std::vector<std::uint8_t>> blocks;  // block 0 first, then data blocks from 2
        Status expected;
    };
    // An erase address may lie anywhere in its sector, so base + 0x100 still means the first one.
    // A mass erase is refused as soon as one sector forbids it. The write to base + 0x8000 needs
    // no erase because a rebuilt device starts blank.
    const std::vector<Case> cases = {
        {"erase of a readable-only sector", {Le32Command(dfu::kCmdErase, kFlashBase + 0x100)}, Status::ErrTarget},
        {"mass erase over it", {{dfu::kCmdErase}}, Status::ErrTarget},
        {"write into it", {Le32Command(dfu::kCmdSetAddress, kFlashBase), {1, 2}}, Status::ErrTarget},
        {"write running from a free sector into an unwritable one",
         {Le32Command(dfu::kCmdSetAddress, kFlashBase + 0x4000 - 1), {1, 2}}, Status::ErrTarget},
        {"erase of an erasable sector", {Le32Command(dfu::kCmdErase, kFlashBase + 0x4000)}, Status::Ok},
        {"write into a writable sector", {Le32Command(dfu::kCmdSetAddress, kFlashBase + 0x8000), {1, 2}}, Status::Ok},
    };
    for (const auto& c : cases) {
        Rebuild(ProtectedBootSectorOptions());
        StatusAnswer last;
        for (std::size_t i = 0; i < c.blocks.size(); ++i) {
            last = host_.Download(static_cast<std::uint16_t>(i == 0 ? 0 : i + 1), c.blocks[i]);
        }
        EXPECT_EQ(last.status, c.expected) << c.what;
        EXPECT_EQ(last.state, c.expected == Status::Ok ? State::DnloadIdle : State::DfuError) << c.what;
        // A refused command must have no partial effect, so after an error the flash has to be
        // 0xFF throughout.
        if (c.expected != Status::Ok) {
            const auto flash = device_->Flash();
            EXPECT_EQ(std::count(flash.bytes().begin(), flash.bytes().end(), 0xFF), static_cast<long>(flash.size()))
                << c.what;
        }
    }
}

TEST_F(DfuBootloader, BusyLastsThePollTimeTheDeviceAnnounced) {
    auto options = FastOptions();
    // The time is long so that the second status request falls inside it. With a short one such as
    // 1 ms, the erase could be over before the device is asked again and the test would depend on
    // the speed of the machine.
    options.pollTimes.eraseMs = 500;
    Rebuild(std::move(options));
    ASSERT_EQ(host_.Out(dfu::Request::Dnload, 0, Le32Command(dfu::kCmdErase, kFlashBase)), BusStatus::Ok);
    const auto first = host_.GetStatus();
    EXPECT_EQ(first.state, State::DnBusy);
    EXPECT_EQ(first.pollMs, 500u);
    // Asked again at once, it is still busy and says how much is left.
    const auto again = host_.GetStatus();
    EXPECT_EQ(again.state, State::DnBusy);
    EXPECT_GT(again.pollMs, 0u);
    EXPECT_LE(again.pollMs, 500u);
}

TEST_F(DfuBootloader, ZeroPollTimesAnswerAtOnce) {
    auto options = FastOptions();
    options.pollTimes = DfuPollTimes{0, 0, 0};
    Rebuild(std::move(options));
    ASSERT_EQ(host_.Out(dfu::Request::Dnload, 0, Le32Command(dfu::kCmdErase, kFlashBase)), BusStatus::Ok);
    // Even with no time to wait, the erase takes two status requests: the first runs it and
    // announces 0 ms, the second reports DnloadIdle.
    EXPECT_EQ(host_.GetStatus().pollMs, 0u);
    EXPECT_EQ(host_.GetStatus().state, State::DnloadIdle);
}

// --- faults -----------------------------------------------------------------

TEST_F(DfuBootloader, EraseFaultEndsTheEraseInTheConfiguredStatus) {
    auto options = FastOptions();
    options.faults.eraseError = Status::ErrErase;
    Rebuild(std::move(options));
    const auto a = host_.Erase(kFlashBase);
    EXPECT_EQ(a.state, State::DfuError);
    EXPECT_EQ(a.status, Status::ErrErase);
    // Status and state stay readable until cleared.
    EXPECT_EQ(host_.GetStatus().status, Status::ErrErase);
    ASSERT_EQ(host_.Out(dfu::Request::ClrStatus, 0), BusStatus::Ok);
    const auto cleared = host_.GetStatus();
    EXPECT_EQ(cleared.state, State::DfuIdle);
    EXPECT_EQ(cleared.status, Status::Ok);
}

TEST_F(DfuBootloader, DownloadFaultHitsTheBlockAfterTheGoodOnes) {
    auto options = FastOptions();
    options.faults.downloadError = Status::ErrProg;
    // Counts data blocks that succeed before the fault; the set address command is not counted.
    // Blocks 2 and 3 pass and block 4 fails, so its first byte, at offset (4 - 2) * 2048 = 4096,
    // must still be blank.
    options.faults.downloadErrorAfterBlocks = 2;
    Rebuild(std::move(options));
    ASSERT_EQ(host_.SetAddress(kFlashBase).state, State::DnloadIdle);
    EXPECT_EQ(host_.Download(2, {1}).state, State::DnloadIdle);
    EXPECT_EQ(host_.Download(3, {2}).state, State::DnloadIdle);
    const auto third = host_.Download(4, {3});
    EXPECT_EQ(third.state, State::DfuError);
    EXPECT_EQ(third.status, Status::ErrProg);
    EXPECT_EQ(device_->Flash().bytes()[2 * kTransfer], 0xFF);
}

TEST_F(DfuBootloader, DeviceDisappearsAfterTheConfiguredNumberOfBlocks) {
    int leaves = 0;
    auto options = FastOptions();
    // As with the download fault, the set address command does not count, so the device vanishes
    // on the second data block, block 3. That block's Download ends in Disconnected instead of a
    // DFU error, and later requests get the same answer.
    options.faults.unplugAfterBlocks = 2;
    options.onLeave = [&](const FlashModel&) { ++leaves; };
    Rebuild(std::move(options));
    ASSERT_EQ(host_.SetAddress(kFlashBase).state, State::DnloadIdle);
    EXPECT_EQ(host_.Download(2, {1}).state, State::DnloadIdle);
    EXPECT_EQ(host_.Download(3, {2}).bus, BusStatus::Disconnected);
    EXPECT_EQ(selfUnplugs_, 1);
    EXPECT_EQ(leaves, 0);  // gone, not manifested
    std::vector<std::uint8_t> data;
    EXPECT_EQ(host_.In(dfu::Request::GetState, 0, 1, &data), BusStatus::Disconnected);
}

TEST_F(DfuBootloader, StuckBusyNeverLeavesDnBusy) {
    auto options = FastOptions();
    options.faults.stuckBusy = true;
    Rebuild(std::move(options));
    const auto a = host_.Settle(20);
    EXPECT_EQ(a.state, State::DfuIdle);  // nothing pending yet: not busy
    ASSERT_EQ(host_.Out(dfu::Request::Dnload, 0, Le32Command(dfu::kCmdErase, kFlashBase)), BusStatus::Ok);
    const auto stuck = host_.Settle(20);
    EXPECT_EQ(stuck.bus, BusStatus::Ok);
    EXPECT_EQ(stuck.state, State::DnBusy);
    // The status stays Ok while the device is stuck, so a host sees no error and can notice the
    // condition only by limiting how long it polls.
    EXPECT_EQ(stuck.status, Status::Ok);
}

TEST_F(DfuBootloader, RefusedCommandStallsAndIsMissingFromTheCommandList) {
    auto options = FastOptions();
    options.faults.refusedCommands = {dfu::kCmdErase};
    Rebuild(std::move(options));
    std::vector<std::uint8_t> data;
    ASSERT_EQ(host_.In(dfu::Request::Upload, 0, kTransfer, &data), BusStatus::Ok);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x00, 0x21, 0x92}));

    // A refused command stalls on the download itself, before any status request. This differs
    // from a bad address, which is accepted on the wire and reported by the status afterwards.
    EXPECT_EQ(host_.Out(dfu::Request::Dnload, 0, Le32Command(dfu::kCmdErase, kFlashBase)), BusStatus::Stall);
    const auto a = host_.GetStatus();
    EXPECT_EQ(a.state, State::DfuError);
    EXPECT_EQ(a.status, Status::ErrStalledPacket);
    // Other commands still work once the error is cleared.
    ASSERT_EQ(host_.Out(dfu::Request::ClrStatus, 0), BusStatus::Ok);
    EXPECT_EQ(host_.SetAddress(kFlashBase).state, State::DnloadIdle);
}

// --- the state machine ---------------------------------------------------------

enum class Start { Idle, DnloadIdle, DnloadSync, UploadIdle };

// One request that must be refused, with the state to bring the device into first. The request
// type is kept apart from the request so that a row can send one in the wrong direction, and value
// carries the block number for downloads and uploads.
struct IllegalCase {
    const char* what;
    Start start;
    std::uint8_t requestType;
    dfu::Request request;
    std::uint16_t value;
    std::vector<std::uint8_t> out;
};

// Each row must end the same way: a stall, DfuError with ErrStalledPacket, then recovery through
// ClrStatus. This holds whether the state, the block number, the length, the command or the
// direction is at fault.
TEST_F(DfuBootloader, RequestsTheStateDoesNotAllowStallIntoDfuErrorUntilCleared) {
    const std::vector<std::uint8_t> someData(16, 0);
    const std::vector<IllegalCase> cases = {
        {"CLRSTATUS in dfuIDLE", Start::Idle, dfu::kClassOut, dfu::Request::ClrStatus, 0, {}},
        {"DETACH in DFU mode", Start::Idle, dfu::kClassOut, dfu::Request::Detach, 0, {}},
        {"unknown class request", Start::Idle, dfu::kClassOut, static_cast<dfu::Request>(9), 0, {}},
        {"UPLOAD in dfuDNLOAD-IDLE", Start::DnloadIdle, dfu::kClassIn, dfu::Request::Upload, 2, {}},
        {"DNLOAD in dfuDNLOAD-SYNC", Start::DnloadSync, dfu::kClassOut, dfu::Request::Dnload, 2, someData},
        {"ABORT in dfuDNLOAD-SYNC", Start::DnloadSync, dfu::kClassOut, dfu::Request::Abort, 0, {}},
        {"DNLOAD in dfuUPLOAD-IDLE", Start::UploadIdle, dfu::kClassOut, dfu::Request::Dnload, 2, someData},
        {"DNLOAD of reserved block 1", Start::Idle, dfu::kClassOut, dfu::Request::Dnload, 1, someData},
        {"DNLOAD larger than the transfer size", Start::Idle, dfu::kClassOut, dfu::Request::Dnload, 2,
         std::vector<std::uint8_t>(kTransfer + 1, 0)},
        {"unknown DfuSe command", Start::Idle, dfu::kClassOut, dfu::Request::Dnload, 0, {0x55}},
        {"set address without its address", Start::Idle, dfu::kClassOut, dfu::Request::Dnload, 0, {0x21, 0}},
        {"UPLOAD of reserved block 1", Start::Idle, dfu::kClassIn, dfu::Request::Upload, 1, {}},
        {"GETSTATUS sent as OUT", Start::Idle, dfu::kClassOut, dfu::Request::GetStatus, 0, {}},
    };
    for (const auto& c : cases) {
        Rebuild(FastOptions());
        std::vector<std::uint8_t> data;
        switch (c.start) {
            case Start::Idle: break;
            case Start::DnloadIdle: ASSERT_EQ(host_.SetAddress(kFlashBase).state, State::DnloadIdle); break;
            case Start::DnloadSync:
                // Sending a block without asking for status leaves it pending, which is what keeps
                // the device in DnloadSync. DfuHost::Download would not do here, as it carries on
                // until the block has been handled.
                ASSERT_EQ(host_.Out(dfu::Request::Dnload, 2, {1}), BusStatus::Ok);
                break;
            case Start::UploadIdle:
                // A full frame is needed to stay in UploadIdle. Block 0 would return the short
                // command list and drop back to DfuIdle.
                ASSERT_EQ(host_.In(dfu::Request::Upload, 2, kTransfer, &data), BusStatus::Ok);
                ASSERT_EQ(device_->state(), State::UploadIdle);
                break;
        }
        // The setup is filled by hand to allow combinations a correct host would not send. An IN
        // request asks for kTransfer bytes, an OUT request announces the real payload size, for
        // example 2049 in the oversized row.
        ControlSetup setup{c.requestType, static_cast<std::uint8_t>(c.request), c.value, 0,
                           static_cast<std::uint16_t>(c.requestType == dfu::kClassIn ? kTransfer : c.out.size())};
        // Replaces whatever the UploadIdle preparation read into the buffer, so the device sees
        // just the payload of this row.
        data = c.out;
        EXPECT_EQ(device_->Control(setup, 1000, &data), BusStatus::Stall) << c.what;
        const auto error = host_.GetStatus();
        EXPECT_EQ(error.state, State::DfuError) << c.what;
        EXPECT_EQ(error.status, Status::ErrStalledPacket) << c.what;

        // In dfuERROR only the status requests and CLRSTATUS are taken; a
        // refused one keeps the first error.
        EXPECT_EQ(host_.Out(dfu::Request::Abort, 0), BusStatus::Stall) << c.what;
        ASSERT_EQ(host_.Out(dfu::Request::ClrStatus, 0), BusStatus::Ok) << c.what;
        const auto cleared = host_.GetStatus();
        EXPECT_EQ(cleared.state, State::DfuIdle) << c.what;
        EXPECT_EQ(cleared.status, Status::Ok) << c.what;
    }
}

TEST_F(DfuBootloader, StandardRequestsItDoesNotServeStallWithoutTouchingTheDfuState) {
    // Starting from DnloadIdle makes a wrong change visible, be it to DfuError or back to DfuIdle.
    // Unlike a refused DFU class request, this stall needs no ClrStatus.
    ASSERT_EQ(host_.SetAddress(kFlashBase).state, State::DnloadIdle);
    std::vector<std::uint8_t> data;
    // SET_DESCRIPTOR: no descriptor of a boot loader is writable.
    const ControlSetup setDescriptor{0x00, 7, 0x0100, 0, 0};
    EXPECT_EQ(device_->Control(setDescriptor, 1000, &data), BusStatus::Stall);
    EXPECT_EQ(device_->state(), State::DnloadIdle);
}

TEST_F(DfuBootloader, SetInterfaceSelectsTheOptionBytesTarget) {
    std::vector<std::uint8_t> data;
    // The value 1 selects alternate 1, the option bytes. The choice survives ClrStatus: the
    // SetAddress to 0x1FFFC000 below succeeds, though that address lies outside the internal
    // flash.
    const ControlSetup selectOptionBytes{dfu::kStandardInterfaceOut, dfu::kSetInterface, 1, 0, 0};
    ASSERT_EQ(device_->Control(selectOptionBytes, 1000, &data), BusStatus::Ok);
    // Option bytes are not erasable by sector ("e": readable and writable).
    EXPECT_EQ(host_.Erase(0x1FFFC000).status, Status::ErrTarget);
    ASSERT_EQ(host_.Out(dfu::Request::ClrStatus, 0), BusStatus::Ok);
    ASSERT_EQ(host_.SetAddress(0x1FFFC000).state, State::DnloadIdle);
    // Written with no erase; the device then resets to load them.
    ASSERT_EQ(host_.Out(dfu::Request::Dnload, 2, {0xAA, 0x55}), BusStatus::Ok);
    // The first status request runs the write and still gets an answer; by the second the device
    // has unplugged itself. The flash models are read from the device object afterwards, showing
    // that the write reached target 1 and left target 0 blank.
    EXPECT_EQ(host_.GetStatus().state, State::DnBusy);
    EXPECT_EQ(host_.GetStatus().bus, BusStatus::Disconnected);
    EXPECT_EQ(device_->Flash(1).bytes()[0], 0xAA);
    EXPECT_EQ(device_->Flash(0).bytes()[0], 0xFF);
    EXPECT_EQ(selfUnplugs_, 1);
}

}  // namespace
}  // namespace qv::sim
