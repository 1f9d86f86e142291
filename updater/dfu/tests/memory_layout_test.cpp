// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/memory_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::dfu {
namespace {

// The flags stand in the order read, erase, write, the bit order the type letter uses. These three
// therefore match the letters a (1), e (5) and g (7) in the layout strings below.
constexpr SectorProperties kReadOnly{true, false, false};
constexpr SectorProperties kReadWrite{true, false, true};
constexpr SectorProperties kAll{true, true, true};

// `count` sectors of `size` bytes laid end to end from `address`.
struct Run {
    std::uint32_t address;
    std::uint32_t count;
    std::uint32_t size;
    SectorProperties properties;
};

// Spells a run out as single sectors, because the parser is expected to return one entry per
// sector and not per run. {0x08000000, 4, 0x4000} becomes sectors at 0x08000000, 0x08004000,
// 0x08008000 and 0x0800C000. Runs keep the order they are given in.
std::vector<MemorySector> Expand(std::initializer_list<Run> runs) {
    std::vector<MemorySector> sectors;
    for (const Run& run : runs) {
        for (std::uint32_t i = 0; i < run.count; ++i) {
            sectors.push_back({run.address + i * run.size, run.size, run.properties});
        }
    }
    return sectors;
}

// A refusal marks the test failed but does not stop it, since a fatal assertion cannot be used in
// a function that returns a value. The caller goes on with an empty layout, so it has to check the
// size before indexing into the sectors.
MemoryLayout Parsed(std::string_view text) {
    MemoryLayoutResult result = ParseMemoryLayout(text);
    if (const auto* refusal = std::get_if<LayoutRefusal>(&result)) {
        ADD_FAILURE() << "refused " << text << ": " << DescribeRefusal(*refusal);
        return {};
    }
    return std::get<MemoryLayout>(std::move(result));
}

// The runs follow one another without a gap: 4 x 16K ends at 0x08010000, the 64K sector at
// 0x08020000 and the 7 x 128K at 0x08100000, 1 MiB in all.
constexpr std::string_view kF4Flash = "@Internal Flash  /0x08000000/04*016Kg,01*064Kg,07*128Kg";

// `name` becomes the suffix of the generated test name, so it must be unique within the suite and
// hold only letters and digits.
struct GoodCase {
    const char* name;
    std::string_view text;
    std::string expectedName;
    std::vector<MemorySector> expectedSectors;
};

// GoogleTest finds this by argument-dependent lookup and prints the layout string for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.text; }

class ParseGoodLayout : public ::testing::TestWithParam<GoodCase> {};

// The vectors are compared element by element, so address, size, properties and order all have to
// match.
TEST_P(ParseGoodLayout, GivesNameAndSectorsInOrder) {
    const GoodCase& c = GetParam();
    const MemoryLayout layout = Parsed(c.text);
    EXPECT_EQ(layout.name, c.expectedName);
    EXPECT_EQ(layout.sectors, c.expectedSectors);
}

// Each case pins one freedom of the format: a space as the unit for plain bytes, M for 0x100000
// bytes, groups kept in text order even when their addresses descend, counts without leading
// zeros, and spaces in the name, of which only the trailing ones are dropped. The last case ends
// at 0xFFFF0000 + 0x10000, exactly 4 GiB, which must still be accepted.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ParseGoodLayout,
    ::testing::Values(
        GoodCase{"MixedSectorSizes", kF4Flash, "Internal Flash",
                 Expand({{0x08000000, 4, 0x4000, kAll}, {0x08010000, 1, 0x10000, kAll},
                         {0x08020000, 7, 0x20000, kAll}})},
        GoodCase{"BytesUnit", "@Option Bytes  /0x1FFFC000/01*016 e", "Option Bytes",
                 Expand({{0x1FFFC000, 1, 16, kReadWrite}})},
        GoodCase{"SeveralGroupsAndMegabytes", "@Flash Bank/0x08000000/02*016Kg/0x08100000/01*001Ma", "Flash Bank",
                 Expand({{0x08000000, 2, 0x4000, kAll}, {0x08100000, 1, 0x100000, kReadOnly}})},
        GoodCase{"GroupsOutOfOrderButApart", "@F/0x08004000/01*016Kg/0x08000000/01*016Kg", "F",
                 Expand({{0x08004000, 1, 0x4000, kAll}, {0x08000000, 1, 0x4000, kAll}})},
        GoodCase{"UpperCaseHexShortDigits", "@ Spaces inside  kept /0X0800abCD/1*2 a", " Spaces inside  kept",
                 Expand({{0x0800ABCD, 1, 2, kReadOnly}})},
        GoodCase{"EmptyName", "@/0x0/3*1Kg", "", Expand({{0, 3, 1024, kAll}})},
        GoodCase{"EndsExactlyAt4GiB", "@Top/0xFFFF0000/01*064Kg", "Top", Expand({{0xFFFF0000, 1, 0x10000, kAll}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseMemoryLayout, TypeLetterBitsAreReadEraseWrite) {
    const std::string letters = "abcdefg";
    for (std::size_t i = 0; i < letters.size(); ++i) {
        // The letter's place in the alphabet is the bit mask: 'a' gives 1, read only, and 'e' at
        // index 4 gives 5, binary 101, read and write without erase.
        const int bits = static_cast<int>(i) + 1;
        const MemoryLayout layout = Parsed("@T/0x0/1*1K" + letters.substr(i, 1));
        // Stops here if parsing failed, because the next line would index into an empty vector.
        ASSERT_EQ(layout.sectors.size(), 1u);
        EXPECT_EQ(layout.sectors[0].properties, (SectorProperties{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}))
            << letters[i];
    }
}

// `offset` is a zero-based position in `text` and may equal its length when something is missing
// at the end, as 15 does for "@Internal Flash".
struct BadCase {
    const char* name;
    std::string_view text;
    LayoutFault fault;
    std::size_t offset;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.text; }

class ParseBadLayout : public ::testing::TestWithParam<BadCase> {};

// Calls the parser directly, since a refusal is the wanted result here. The null check must be
// fatal because the lines after it dereference the pointer.
TEST_P(ParseBadLayout, IsRefusedWithReasonAndPlace) {
    const BadCase& c = GetParam();
    const MemoryLayoutResult result = ParseMemoryLayout(c.text);
    const auto* refusal = std::get_if<LayoutRefusal>(&result);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->fault, c.fault) << DescribeRefusal(*refusal);
    EXPECT_EQ(refusal->offset, c.offset) << DescribeRefusal(*refusal);
}

using F = LayoutFault;
// Syntax faults point at the first character that does not fit: in "08000000" the '0' at 7 could
// open a prefix, so the fault is the '8' at 8. Range faults point at the start of the run, and
// overlaps at the slash that opens the later group, such as 44. An address that is too large is
// reported at the digit that overflows it, 17. TooManyInAll shows that the limit is a total over
// runs: 65536 sectors pass, and the one extra sector at 17 is refused.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ParseBadLayout,
    ::testing::Values(
        BadCase{"Empty", "", F::MissingAt, 0},
        BadCase{"NoAt", "Internal Flash/0x08000000/04*016Kg", F::MissingAt, 0},
        BadCase{"NameOnly", "@Internal Flash", F::MissingAddress, 15},
        BadCase{"NothingAfterSlash", "@Flash/", F::MissingAddress, 7},
        BadCase{"SlashAfterLastGroup", "@Flash/0x08000000/04*016Kg/", F::MissingAddress, 27},
        BadCase{"NoHexPrefix", "@Flash/08000000/04*016Kg", F::BadAddress, 8},
        BadCase{"NotANumber", "@Flash/x08000000/04*016Kg", F::BadAddress, 7},
        BadCase{"PrefixWithoutDigits", "@Flash/0x/04*016Kg", F::BadAddress, 9},
        BadCase{"NotHex", "@Flash/0x08G00000/04*016Kg", F::BadAddress, 11},
        BadCase{"AddressPast4GiB", "@Flash/0x100000000/01*016Kg", F::PastAddressSpace, 17},
        BadCase{"AddressOnly", "@Flash/0x08000000", F::MissingSectors, 17},
        BadCase{"NoRunAfterAddress", "@Flash/0x08000000/", F::MissingSectors, 18},
        BadCase{"NoCount", "@Flash/0x08000000/*016Kg", F::BadCount, 18},
        BadCase{"NoStar", "@Flash/0x08000000/04x016Kg", F::BadCount, 20},
        BadCase{"TrailingComma", "@Flash/0x08000000/04*016Kg,", F::BadCount, 27},
        BadCase{"CountZero", "@Flash/0x08000000/00*016Kg", F::ZeroCount, 18},
        BadCase{"NoSize", "@Flash/0x08000000/04*Kg", F::BadSize, 21},
        BadCase{"SizeZero", "@Flash/0x08000000/04*000Kg", F::ZeroSize, 21},
        BadCase{"GigabyteUnit", "@Flash/0x08000000/04*016Gg", F::UnknownUnit, 24},
        BadCase{"NoUnit", "@Flash/0x08000000/04*016g", F::UnknownUnit, 24},
        BadCase{"TypeH", "@Flash/0x08000000/04*016Kh", F::UnknownType, 25},
        BadCase{"UpperCaseType", "@Flash/0x08000000/04*016KG", F::UnknownType, 25},
        BadCase{"NoType", "@Flash/0x08000000/04*016K", F::UnknownType, 25},
        BadCase{"RunPast4GiB", "@Flash/0xFFFF0000/02*064Kg", F::PastAddressSpace, 18},
        BadCase{"SectorOf4GiB", "@Flash/0x00000000/01*4096Mg", F::PastAddressSpace, 18},
        BadCase{"HugeSizeDigits", "@Flash/0x0/1*99999999999999999999999 g", F::PastAddressSpace, 11},
        BadCase{"HugeCount", "@Flash/0x08000000/99999999999*1 a", F::TooManySectors, 18},
        BadCase{"TooManyInAll", "@F/0x0/65536*1 a,1*1 a", F::TooManySectors, 17},
        BadCase{"LaterGroupOverlapsEarlier",
                "@Flash/0x08000000/04*016Kg,01*064Kg,07*128Kg/0x08000000/01*016Ka", F::OverlappingGroups, 44},
        BadCase{"LaterGroupRunsIntoEarlier", "@F/0x08010000/01*064Kg/0x08000000/05*016Kg", F::OverlappingGroups, 22},
        BadCase{"SpaceAfterRun", "@Flash/0x08000000/04*016Kg ", F::TrailingJunk, 26},
        BadCase{"WrongSeparator", "@Flash/0x08000000/04*016Kg;01*064Kg", F::TrailingJunk, 26}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the whole text, so a change of wording in the description has to be made here as well.
TEST(DescribeRefusal, NamesReasonAndOffset) {
    EXPECT_EQ(DescribeRefusal({LayoutFault::ZeroCount, 18}), "sector count 0 at offset 18");
}

// GoogleTest builds a new fixture for each test, so the layout is parsed afresh every time. The
// gap runs from 0x08100000 to 0x081FFFFF.
class SectorSearch : public ::testing::Test {
protected:
    // 4x16K, 64K, 7x128K from 0x08000000, then a gap, then one 1 MiB sector.
    const MemoryLayout layout_ =
        Parsed("@Flash/0x08000000/04*016Kg,01*064Kg,07*128Kg/0x08200000/01*001Mg");

    // Sectors of a parsed layout do not overlap, so the start address is enough to identify one
    // and keeps the expected lists short.
    std::vector<std::uint32_t> Addresses(const std::vector<MemorySector>& sectors) const {
        std::vector<std::uint32_t> addresses;
        for (const MemorySector& s : sectors) addresses.push_back(s.address);
        return addresses;
    }
};

// Probes the first and last byte of sectors and the bytes just outside. 0x08003FFF still belongs
// to the first sector while 0x08004000 opens the second, and 0x08100000 is already in the gap.
TEST_F(SectorSearch, FindSectorUsesHalfOpenBounds) {
    struct Probe {
        std::uint32_t address;
        std::uint32_t sectorAddress;  // 0: no sector
    };
    const Probe probes[] = {
        {0x08000000, 0x08000000}, {0x08003FFF, 0x08000000}, {0x08004000, 0x08004000}, {0x0800FFFF, 0x0800C000},
        {0x08010000, 0x08010000}, {0x080FFFFF, 0x080E0000}, {0x08100000, 0},          {0x07FFFFFF, 0},
        {0x08200000, 0x08200000}, {0x082FFFFF, 0x08200000}, {0x08300000, 0},
    };
    for (const Probe& probe : probes) {
        const MemorySector* sector = FindSector(layout_, probe.address);
        // Zero can stand for "no sector" because this layout has no sector at address 0.
        if (probe.sectorAddress == 0) {
            EXPECT_EQ(sector, nullptr) << std::hex << probe.address;
        } else {
            ASSERT_NE(sector, nullptr) << std::hex << probe.address;
            EXPECT_EQ(sector->address, probe.sectorAddress) << std::hex << probe.address;
        }
    }
}

TEST_F(SectorSearch, RangeTouchesEachSectorItOverlapsOnce) {
    using V = std::vector<std::uint32_t>;
    EXPECT_EQ(Addresses(SectorsTouching(layout_, {0x08000000, 1})), V{0x08000000});
    // Two bytes from 0x08003FFF straddle a boundary and so touch both neighbours. The extra
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(Addresses(SectorsTouching(layout_, {0x08003FFF, 2})), (V{0x08000000, 0x08004000}));
    EXPECT_EQ(Addresses(SectorsTouching(layout_, {0x08004000, 0x4000})), V{0x08004000});
    EXPECT_EQ(Addresses(SectorsTouching(layout_, {0x08000000, 0x10001})),
              (V{0x08000000, 0x08004000, 0x08008000, 0x0800C000, 0x08010000}));
    // The last byte is 0x080FFFFF + 0x100002 - 1 = 0x08200000. The range thus takes the final byte
    // before the gap and the first one after it, and the gap itself adds nothing.
    EXPECT_EQ(Addresses(SectorsTouching(layout_, {0x080FFFFF, 0x100002})), (V{0x080E0000, 0x08200000}));
    // An empty range touches no sector, even when its address lies inside one.
    EXPECT_TRUE(SectorsTouching(layout_, {0x08000000, 0}).empty());
    EXPECT_TRUE(SectorsTouching(layout_, {0x08100000, 0x1000}).empty());
}

TEST_F(SectorSearch, SeveralRangesShareSectorsWithoutRepeats) {
    // Three image elements: two inside the same 128K sector, one in the first.
    const AddressRange elements[] = {{0x08041000, 0x100}, {0x08000010, 0x10}, {0x08050000, 0x100}};
    // 0x08041000 and 0x08050000 both fall in the 128K sector at 0x08040000, which must be listed
    // once. The result follows the layout's order and not that of the elements, whose first entry
    // lies in the later sector.
    EXPECT_EQ(Addresses(SectorsTouching(layout_, elements)), (std::vector<std::uint32_t>{0x08000000, 0x08040000}));
}

TEST_F(SectorSearch, CoverageStopsAtGapsAndEnds) {
    // Covers seams between sectors of different sizes: the range spans all twelve sectors before
    // the gap and ends exactly where they end.
    EXPECT_TRUE(CoversRange(layout_, {0x08000000, 0x100000}));
    EXPECT_TRUE(CoversRange(layout_, {0x08200000, 0x100000}));
    EXPECT_FALSE(CoversRange(layout_, {0x080FF000, 0x2000}));  // runs into the gap
    EXPECT_FALSE(CoversRange(layout_, {0x082FF000, 0x2000}));  // past the end
    EXPECT_FALSE(CoversRange(layout_, {0x07FFF000, 0x2000}));  // starts before
}

// 0xFFFFFFF0 + 0x100 is 0x1000000F0, which 32-bit arithmetic would cut to 0xF0. The sector at
// address 0 is in the layout so that such a wrap would show up as a wrong or extra match.
TEST(SectorSearchAtTop, RangeEndingBeyond4GiBDoesNotWrap) {
    const MemoryLayout top = Parsed("@Top/0x00000000/01*064Kg/0xFFFF0000/01*064Kg");
    const std::vector<MemorySector> touched = SectorsTouching(top, {0xFFFFFFF0, 0x100});
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0].address, 0xFFFF0000u);
    EXPECT_FALSE(CoversRange(top, {0xFFFFFFF0, 0x100}));
    // Sixteen bytes end exactly at 4 GiB, so this range is covered although its end does not fit
    // in 32 bits.
    EXPECT_TRUE(CoversRange(top, {0xFFFFFFF0, 0x10}));
    ASSERT_NE(FindSector(top, 0xFFFFFFFF), nullptr);
}

}  // namespace
}  // namespace qv::dfu
