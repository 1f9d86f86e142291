// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The programmer against the simulator's boot loader, whose DfuSe handling and
// flash model are written independently of the engine: what lands in its
// flash is the proof that addresses, block numbers and erases agree.
#include "qv/dfu/dfuse_programmer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "qv/sim/dfu_bootloader_device.h"
#include "sim_usb_device.h"

namespace qv::dfu {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The simulated device reports this size and the programmer is given the same one, so the expected
// block addresses below are multiples of it.
constexpr std::uint16_t kTransferSize = 2048;
constexpr std::uint32_t kBase = 0x08000000;
// The sim's default internal flash: 4 x 16 KiB, 1 x 64 KiB, 7 x 128 KiB.
constexpr std::uint32_t kSector1 = 0x08004000;
constexpr std::uint32_t kSector2 = 0x08008000;
// Four sectors of 16 KiB make 0x10000 bytes before this one.
constexpr std::uint32_t kSector4 = 0x08010000;

using test::SimUsbDevice;

// Multiplying by 7 alone would repeat every 256 bytes, so data misplaced by a whole block could go
// unseen. Adding i >> 8 shifts each run of 256: with seed 0x11, byte 0 is 0x11 and byte 256 is
// 0x12.
Bytes Pattern(std::size_t length, std::uint8_t seed) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
    return bytes;
}

// Two elements: one spanning sectors 0 and 1 (ending mid-block), one inside
// sector 4; sectors 2 and 3 lie between them untouched.
DfuImage TwoElementImage() {
    DfuImage image;
    image.elements.push_back({kBase, Pattern(16 * 1024 + 100, 0x11)});
    image.elements.push_back({kSector4 + 0x200, Pattern(5000, 0x5A)});
    return image;
}

// Sectors 0 and 2 hold old data, so a write into an unerased sector 0 fails
// (the flash model refuses it) and an erase of sector 2 shows.
sim::FlashModel PreWrittenFlash() {
    sim::FlashModel flash = sim::FlashModel::DefaultInternal();
    const Bytes old = Pattern(64, 0xC3);
    EXPECT_EQ(flash.Write(kBase, old.data(), old.size()), sim::FlashResult::Ok);
    EXPECT_EQ(flash.Write(kSector2, old.data(), old.size()), sim::FlashResult::Ok);
    return flash;
}

Bytes ReadFlash(const sim::FlashModel& flash, std::uint32_t address, std::size_t length) {
    Bytes out;
    EXPECT_EQ(flash.Read(address, length, &out), sim::FlashResult::Ok);
    return out;
}

// A simulated boot loader and the whole chain up to the programmer, ready for one test. Flash
// contents are read straight from the device, past the USB layer, so checking them does not count
// as control traffic.
struct Programming {
    explicit Programming(sim::DfuFaults faults = {}) : Programming(Options(std::move(faults))) {}
    // The options are copied into the device and not moved, because the transfer size is read from
    // them again for the programmer.
    explicit Programming(sim::DfuBootloaderOptions options)
        : device(options), usb(device), dfu(usb, 0), layout(Layout(device)),
          programmer(dfu, layout, options.transferSize) {}

    static sim::DfuBootloaderOptions Options(sim::DfuFaults faults) {
        sim::DfuBootloaderOptions options;
        options.transferSize = kTransferSize;
        options.pollTimes = {0, 0, 0};
        options.faults = std::move(faults);
        options.targets = {sim::DfuTarget{"Internal Flash  ", 'g', PreWrittenFlash()}};
        return options;
    }
    // The layout as the device announces it, read through the engine's parser.
    static MemoryLayout Layout(sim::DfuBootloaderDevice& device) {
        const auto parsed = ParseMemoryLayout(device.StringDescriptor(sim::DfuBootloaderDevice::kFirstLayoutString));
        EXPECT_TRUE(std::holds_alternative<MemoryLayout>(parsed));
        // A layout that fails to parse has already been recorded as a failure; returning an empty
        // one avoids the exception std::get would throw in the constructor.
        return std::holds_alternative<MemoryLayout>(parsed) ? std::get<MemoryLayout>(parsed) : MemoryLayout{};
    }

    // Members are built in the order declared here, whatever the initializer list says. Each one
    // uses those above it: usb wraps device, dfu talks through usb, and the programmer takes dfu
    // and layout. Keep this order.
    sim::DfuBootloaderDevice device;
    SimUsbDevice usb;
    DfuDevice dfu;
    MemoryLayout layout;
    DfuseProgrammer programmer;
};

void ExpectMonotonicToHundred(const std::vector<unsigned>& percents) {
    // A fatal assertion in a helper leaves only the helper, but that is enough to keep back() from
    // being called on an empty vector.
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100u);
}

TEST(DfuseProgrammerTest, ProgramsTwoElementsByteExactAndErasesOnlyTouchedSectors) {
    Programming p;
    // 4 + 1 + 7 sectors, as in the default flash.
    ASSERT_EQ(p.layout.sectors.size(), 12u);
    const DfuImage image = TwoElementImage();
    std::vector<unsigned> erasePercents;
    std::vector<unsigned> downloadPercents;

    // Erasing has to come first: sector 0 holds old data, and the flash model refuses to write
    // over it.
    const DfuDeviceResult erased = p.programmer.Erase(image, [&](unsigned pct) { erasePercents.push_back(pct); });
    ASSERT_TRUE(erased.ok()) << erased.message;
    const DfuDeviceResult written =
        p.programmer.Download(image, [&](unsigned pct) { downloadPercents.push_back(pct); });
    ASSERT_TRUE(written.ok()) << written.message;

    const sim::FlashModel flash = p.device.Flash(0);
    for (const auto& element : image.elements) {
        EXPECT_EQ(ReadFlash(flash, element.address, element.data.size()), element.data);
    }
    // The rest of the touched sectors is erased, the untouched sector keeps its old bytes.
    EXPECT_EQ(ReadFlash(flash, kSector1 + 100, 0x4000 - 100), Bytes(0x4000 - 100, 0xFF));
    // The second element starts 0x200 into sector 4, so the bytes before it were erased but not
    // written.
    EXPECT_EQ(ReadFlash(flash, kSector4, 0x200), Bytes(0x200, 0xFF));
    EXPECT_EQ(ReadFlash(flash, kSector2, 64), Pattern(64, 0xC3));

    ExpectMonotonicToHundred(erasePercents);
    ExpectMonotonicToHundred(downloadPercents);
    // The image takes 9 + 3 blocks, so progress must be reported along the way and not just once
    // at the end.
    EXPECT_GE(downloadPercents.size(), 3u);
}

TEST(DfuseProgrammerTest, EraseFailureNamesTheSectorAndKeepsTheDevicesAnswer) {
    sim::DfuFaults faults;
    // Makes the device fail the erase, so the first touched sector, at the start of the flash, is
    // the one to be named.
    faults.eraseError = sim::dfu::Status::ErrErase;
    Programming p(faults);

    const DfuDeviceResult result = p.programmer.Erase(TwoElementImage());

    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.fault, DfuFault::DeviceStatus);
    EXPECT_EQ(result.status, DfuStatus::ErrErase);
    // Only the start of the message is fixed; the rest may carry the device's own words.
    EXPECT_EQ(result.message.rfind("cannot erase the sector at 0x08000000: ", 0), 0u) << result.message;
}

TEST(DfuseProgrammerTest, DownloadFailureNamesTheBlockAndItsAddress) {
    sim::DfuFaults faults;
    faults.downloadError = sim::dfu::Status::ErrWrite;
    faults.downloadErrorAfterBlocks = 3;
    Programming p(faults);
    const DfuImage image = TwoElementImage();
    ASSERT_TRUE(p.programmer.Erase(image).ok());
    std::vector<unsigned> percents;

    const DfuDeviceResult result = p.programmer.Download(image, [&](unsigned pct) { percents.push_back(pct); });

    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.fault, DfuFault::DeviceStatus);
    EXPECT_EQ(result.status, DfuStatus::ErrWrite);
    // Blocks 2, 3 and 4 went through; block 5 is the fourth, at offset 3 x 2048.
    EXPECT_EQ(result.message.rfind("cannot write block 5 at 0x08001800: ", 0), 0u) << result.message;
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    ASSERT_FALSE(percents.empty());
    // A failed download must not have reported completion.
    EXPECT_LT(percents.back(), 100u);
}

struct OutsideCase {
    const char* what;
    std::uint32_t address;
    std::size_t length;
};

class DfuseProgrammerOutsideTest : public testing::TestWithParam<OutsideCase> {};

TEST_P(DfuseProgrammerOutsideTest, RefusesBeforeSendingAnything) {
    Programming p;
    DfuImage image = TwoElementImage();
    // The bad element comes after two good ones, so a check made element by element while sending
    // would already have caused traffic.
    image.elements.push_back({GetParam().address, Bytes(GetParam().length, 0x42)});

    const DfuDeviceResult erase = p.programmer.Erase(image);
    const DfuDeviceResult download = p.programmer.Download(image);

    // Both calls must refuse by themselves, as the download does not depend on an erase having
    // checked the image.
    for (const DfuDeviceResult* result : {&erase, &download}) {
        EXPECT_EQ(result->code, DfuResult::BadParameter);
        // The device's string pads the name with two spaces; the message shows it without them.
        EXPECT_NE(result->message.find("outside the memory of \"Internal Flash\""), std::string::npos)
            << result->message;
    }
    // The fixture reads the layout directly from the device object, so even that leaves the count
    // at zero.
    EXPECT_EQ(p.usb.controlCount, 0);
    EXPECT_EQ(ReadFlash(p.device.Flash(0), kBase, 64), Pattern(64, 0xC3));
}

// The flash covers 1 MiB, from 0x08000000 up to 0x08100000. The first range ends exactly where the
// flash starts, the second has one byte on each side of that edge, and the third ends one byte too
// far. The last one would wrap to 0x100 if its end were computed in 32 bits. The names become part
// of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ranges, DfuseProgrammerOutsideTest,
                         testing::Values(OutsideCase{"BelowTheFlash", kBase - 0x100, 0x100},
                                         OutsideCase{"StraddlesTheStart", kBase - 1, 2},
                                         OutsideCase{"RunsPastTheEnd", 0x080FFF00, 0x101},
                                         OutsideCase{"PastFourGiB", 0xFFFFFF00, 0x200}),
                         [](const auto& info) { return std::string(info.param.what); });

// Sector 0 readable only ('a'), sector 1 erasable but not writable ('c'), as
// a boot loader announces protected sectors; the rest of the flash is free.
sim::DfuBootloaderOptions ProtectedSectorOptions() {
    sim::DfuBootloaderOptions options = Programming::Options({});
    // The sector sizes match the default flash, so the sector constants above still hold.
    options.targets = {sim::DfuTarget{"Internal Flash  ", 'g',
                                      sim::FlashModel(kBase, {{1, 16 * 1024, 'a'}, {1, 16 * 1024, 'c'},
                                                              {2, 16 * 1024}, {1, 64 * 1024}, {7, 128 * 1024}})}};
    return options;
}

TEST(DfuseProgrammerTest, ImagesNeedingProtectedSectorsAreRefusedBeforeSendingAnything) {
    // Sector 1 could be erased, yet the erase is refused as well, since the data could not be
    // written afterwards. The third element has one byte in sector 1 and one in the free sector 2,
    // so a single byte in a protected sector is enough.
    const std::pair<DfuImageElement, const char*> cases[] = {
        {{kBase, Pattern(0x100, 1)}, "the sector at 0x08000000 (type 'a') can not be erased"},
        {{kSector1 + 0x10, Pattern(0x100, 2)}, "the sector at 0x08004000 (type 'c') is not writeable"},
        {{kSector2 - 1, Pattern(2, 3)}, "the sector at 0x08004000 (type 'c') is not writeable"},
    };
    for (const auto& [element, expected] : cases) {
        SCOPED_TRACE(expected);
        Programming p(ProtectedSectorOptions());
        DfuImage image;
        // The harmless element goes first, so the refusal has to come before any work on it.
        image.elements = {{kSector4, Pattern(0x100, 4)}, element};
        const DfuDeviceResult erase = p.programmer.Erase(image);
        const DfuDeviceResult download = p.programmer.Download(image);
        for (const DfuDeviceResult* result : {&erase, &download}) {
            EXPECT_EQ(result->code, DfuResult::BadParameter);
            EXPECT_EQ(result->message.rfind(expected, 0), 0u) << result->message;
        }
        EXPECT_EQ(p.usb.controlCount, 0);
    }
}

TEST(DfuseProgrammerTest, ImagesClearOfProtectedSectorsAreWritten) {
    Programming p(ProtectedSectorOptions());
    DfuImage image;
    // 0x5000 bytes fill sector 2 and run into sector 3, right behind the protected ones.
    image.elements = {{kSector2, Pattern(0x5000, 5)}};
    ASSERT_TRUE(p.programmer.Erase(image).ok());
    ASSERT_TRUE(p.programmer.Download(image).ok());
    EXPECT_EQ(ReadFlash(p.device.Flash(0), kSector2, 0x5000), Pattern(0x5000, 5));
}

// A boot loader may report more than one control transfer carries on Linux:
// blocks stay at 4096 bytes and still land where they belong, although the
// device places block n at (n - 2) x 8192 past the address pointer.
TEST(DfuseProgrammerTest, ATransferSizeAboveTheControlTransferLimitIsCappedWithAddressesKept) {
    sim::DfuBootloaderOptions options = Programming::Options({});
    options.transferSize = 8192;
    Programming p(options);
    DfuImage image;
    // Both elements need several blocks of 4096: 20000 bytes are four full ones and 3616 more. The
    // second block belongs 4096 past the first, but a fixed address pointer reaches only multiples
    // of 8192, so the pointer has to move between blocks.
    image.elements = {{kSector1 + 0x10, Pattern(20000, 6)}, {kSector4 + 0x200, Pattern(9000, 7)}};
    ASSERT_TRUE(p.programmer.Erase(image).ok());
    const DfuDeviceResult written = p.programmer.Download(image);
    ASSERT_TRUE(written.ok()) << written.message;

    for (const auto& element : image.elements) {
        EXPECT_EQ(ReadFlash(p.device.Flash(0), element.address, element.data.size()), element.data);
    }
    // Equality also catches blocks made smaller than the cap.
    EXPECT_EQ(p.device.largestDownload(), DfuseProgrammer::kMaxBlockBytes);
}

TEST(DfuseProgrammerTest, EmptyImageDoesNothingAndReportsDone) {
    Programming p;
    std::vector<unsigned> percents;
    const DfuImage empty;

    EXPECT_TRUE(p.programmer.Erase(empty, [&](unsigned pct) { percents.push_back(pct); }).ok());
    EXPECT_TRUE(p.programmer.Download(empty, [&](unsigned pct) { percents.push_back(pct); }).ok());

    EXPECT_EQ(p.usb.controlCount, 0);
    // Each call reports 100 once, although there are no bytes or sectors to compute a percentage
    // from.
    EXPECT_EQ(percents, (std::vector<unsigned>{100, 100}));
}

}  // namespace
}  // namespace qv::dfu
