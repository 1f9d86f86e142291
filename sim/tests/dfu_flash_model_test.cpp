// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The boot loader's flash: layout, erase, write-once-after-erase, the
// memory-layout text and the ARM version rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qv/sim/dfu_arm_version.h"
#include "qv/sim/dfu_flash_model.h"

namespace qv::sim {
namespace {

// Exercises the in-memory flash model of the boot loader and the function that reads the ARM
// version out of its contents. Each test builds its own model, so no programmed byte carries over.
// Accesses use absolute addresses, not offsets, and answer with a FlashResult. The last two tests
// are tables: one formats sector runs as memory-layout text, the other plants text in a flash and
// looks for the version in it.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(FlashModel, DefaultLayoutIsTwelveSectorsOfOneMebibyteErased) {
    const auto flash = FlashModel::DefaultInternal();
    ASSERT_EQ(flash.sectors().size(), 12u);
    EXPECT_EQ(flash.base(), 0x08000000u);
    EXPECT_EQ(flash.size(), 1024u * 1024u);
    EXPECT_EQ(flash.sectors()[3].address, 0x0800C000u);
    EXPECT_EQ(flash.sectors()[4].address, 0x08010000u);
    EXPECT_EQ(flash.sectors()[4].size, 64u * 1024u);
    EXPECT_EQ(flash.sectors()[5].address, 0x08020000u);
    EXPECT_EQ(flash.sectors()[11].address + flash.sectors()[11].size, 0x08100000u);
    // ASSERT stops at the first wrong byte, where EXPECT could report a million of them.
    for (auto b : flash.bytes()) ASSERT_EQ(b, 0xFF);
}

TEST(FlashModel, SectorAtFindsTheSectorHoldingAnAddress) {
    const auto flash = FlashModel::DefaultInternal();
    // 0x08013FFF lies within the 64 KiB sector 4. The next address, 0x0800FFFF, is the last byte
    // of sector 3, so the two check both sides of that boundary.
    EXPECT_EQ(flash.SectorAt(0x08013FFF)->address, 0x08010000u);
    EXPECT_EQ(flash.SectorAt(0x0800FFFF)->address, 0x0800C000u);
    // The range is half open: one byte below the base and the first byte past the end both have no
    // sector.
    EXPECT_FALSE(flash.SectorAt(0x07FFFFFF));
    EXPECT_FALSE(flash.SectorAt(0x08100000));
}

TEST(FlashModel, WritesOnlyIntoErasedBytesAndRefusesTheWholeWriteOtherwise) {
    auto flash = FlashModel::DefaultInternal();
    const auto first = Bytes("abcd");
    ASSERT_EQ(flash.Write(0x08000010, first.data(), first.size()), FlashResult::Ok);

    // Overlaps two programmed bytes: nothing of it may land, not even the erased part.
    const auto second = Bytes("WXYZ");
    // The four bytes go to 0x0800000E..0x08000011, and 'a' and 'b' already sit at 0x08000010 and
    // 0x08000011.
    EXPECT_EQ(flash.Write(0x0800000E, second.data(), second.size()), FlashResult::NotErased);
    std::vector<std::uint8_t> back;
    ASSERT_EQ(flash.Read(0x0800000E, 6, &back), FlashResult::Ok);
    EXPECT_EQ(back, (std::vector<std::uint8_t>{0xFF, 0xFF, 'a', 'b', 'c', 'd'}));
}

TEST(FlashModel, RefusesAccessesThatLeaveTheFlash) {
    auto flash = FlashModel::DefaultInternal();
    const auto data = Bytes("xy");
    std::vector<std::uint8_t> back;
    // 0x080FFFFF is the last byte, so a two-byte access starts inside and ends outside. The start
    // alone is not enough to check.
    EXPECT_EQ(flash.Write(0x080FFFFF, data.data(), data.size()), FlashResult::OutOfRange);
    EXPECT_EQ(flash.Write(0x07FFFFFF, data.data(), data.size()), FlashResult::OutOfRange);
    EXPECT_EQ(flash.Read(0x080FFFFF, 2, &back), FlashResult::OutOfRange);
    // Address plus length wraps to 1 in 32 bits here, so a bounds check on a 32-bit sum would not
    // see this end as beyond the flash.
    EXPECT_EQ(flash.Read(0xFFFFFFFF, 2, &back), FlashResult::OutOfRange);
    EXPECT_EQ(flash.EraseSector(0x08100000), FlashResult::OutOfRange);
}

TEST(FlashModel, EraseSectorClearsExactlyTheSectorHoldingTheAddress) {
    auto flash = FlashModel::DefaultInternal();
    // 0x8000 bytes from 0x08002000 end at 0x0800A000: the second half of sector 0, all of sector 1
    // and the first half of sector 2.
    std::vector<std::uint8_t> zeros(0x8000, 0);
    ASSERT_EQ(flash.Write(0x08002000, zeros.data(), zeros.size()), FlashResult::Ok);  // sectors 0, 1 and 2

    ASSERT_EQ(flash.EraseSector(0x08004123), FlashResult::Ok);  // inside sector 1
    std::vector<std::uint8_t> back;
    // The last byte of sector 0 and, further down, the first byte of sector 2 are the direct
    // neighbours of the erased range and must keep their zeros.
    flash.Read(0x08003FFF, 1, &back);
    EXPECT_EQ(back[0], 0x00);
    flash.Read(0x08004000, 0x4000, &back);
    EXPECT_EQ(back, std::vector<std::uint8_t>(0x4000, 0xFF));
    flash.Read(0x08008000, 1, &back);
    EXPECT_EQ(back[0], 0x00);
}

struct LayoutCase {
    std::uint32_t base;
    std::vector<FlashSectorRun> runs;
    std::string name;
    char attributes;
    std::string expected;
};

TEST(FlashModel, LayoutStringGroupsRunsOfEqualSectors) {
    // Each run reads as count, size, unit and attribute: 16384 bytes become 016K, while 16 bytes
    // stay 016 with a space as the unit.
    const std::vector<LayoutCase> cases = {
        {0x08000000, {{4, 16384}, {1, 65536}, {7, 131072}}, "Internal Flash  ", 'g',
         "@Internal Flash  /0x08000000/04*016Kg,01*064Kg,07*128Kg"},
        {0x1FFFC000, {{1, 16}}, "Option Bytes  ", 'e', "@Option Bytes  /0x1FFFC000/01*016 e"},
        // Equal sizes given as separate runs are still one run of the text.
        {0x08000000, {{2, 2048}, {2, 2048}, {1, 1024}}, "Small", 'a', "@Small/0x08000000/04*002Ka,01*001Ka"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FlashModel(c.base, c.runs).LayoutString(c.name, c.attributes), c.expected) << c.expected;
    }
}

struct VersionCase {
    const char* what;
    std::uint32_t offset;
    std::string content;
    std::optional<std::string> version;
};

TEST(ArmVersionFromImage, ReadsTheTenDigitsAfterTheFirstMarker) {
    // In the last row the 13 characters from offset 0x000FFFF3 end exactly at 0x00100000, so the
    // write succeeds but only five digits fit before the flash ends.
    const std::vector<VersionCase> cases = {
        {"marker at the start", 0, "QVARMVER2026121501", "2026121501"},
        {"marker deep in a later sector", 0x000A0001, "..QVARMVER0000000042..", "0000000042"},
        {"first marker wins", 0x100, "QVARMVER1111111111QVARMVER2222222222", "1111111111"},
        {"no marker", 0, "QVARMVE 1234567890", std::nullopt},
        {"fewer than ten digits", 0, "QVARMVER12345X7890", std::nullopt},
        {"marker too close to the end", 0x000FFFF3, "QVARMVER12345", std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh flash for each row, because a write into bytes programmed by an earlier row
        // would be refused.
        auto flash = FlashModel::DefaultInternal();
        const auto bytes = Bytes(c.content);
        ASSERT_EQ(flash.Write(flash.base() + c.offset, bytes.data(), bytes.size()), FlashResult::Ok) << c.what;
        EXPECT_EQ(ArmVersionFromImage(flash), c.version) << c.what;
    }
}

}  // namespace
}  // namespace qv::sim
