// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The memory layout a DfuSe device announces in the interface string of each
// alternate setting, e.g.
//
//   "@Internal Flash  /0x08000000/04*016Kg,01*064Kg,07*128Kg"
//
// '@', the target's name up to the first '/', then one or more address groups
// "/0xADDRESS/" each followed by comma-separated sector runs "COUNT*SIZE" with
// a unit (' ' bytes, 'K' KiB, 'M' MiB) and a type letter 'a'..'g' whose bits
// say readable (1), erasable (2), writable (4).
//
// The string comes from the device, so anything malformed is refused with the
// place and reason; nothing is guessed. The erase and the download trust the
// sectors found here, so a layout that runs past 4 GiB or whose groups overlap
// is refused too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv::dfu {

struct SectorProperties {
    bool readable = false;
    bool erasable = false;
    bool writable = false;

    friend bool operator==(const SectorProperties&, const SectorProperties&) = default;
};

// The type letter the layout string gives these properties, 'a'..'g' ('@'
// for none of them, which no layout string holds).
char SectorTypeLetter(const SectorProperties& properties);

struct MemorySector {
    std::uint32_t address = 0;
    std::uint32_t size = 0;
    SectorProperties properties;

    // One past the last byte; may be 2^32 for the top sector.
    std::uint64_t End() const { return std::uint64_t{address} + size; }

    friend bool operator==(const MemorySector&, const MemorySector&) = default;
};

struct MemoryLayout {
    std::string name;                   // trailing spaces trimmed
    std::vector<MemorySector> sectors;  // in the order the string gives them
};

enum class LayoutFault {
    MissingAt,           // the string does not start with '@'
    MissingAddress,      // no "/0x..." where an address group must start
    BadAddress,          // no "0x", no hex digit, or a character that is not hex
    MissingSectors,      // an address with no sector run after it
    BadCount,            // a run without a decimal count followed by '*'
    ZeroCount,
    BadSize,             // no decimal size after '*'
    ZeroSize,
    UnknownUnit,         // not ' ', 'K' or 'M'
    UnknownType,         // not 'a'..'g'
    PastAddressSpace,    // an address, a size or a run that ends beyond 4 GiB
    TooManySectors,      // more than kMaxLayoutSectors in all
    OverlappingGroups,   // two address groups share memory
    TrailingJunk,        // anything after a run but ',', '/' or the end
};

// Far above any flash a boot loader describes; keeps a hostile string from
// making millions of sector records.
inline constexpr std::size_t kMaxLayoutSectors = 65536;

struct LayoutRefusal {
    LayoutFault fault;
    std::size_t offset;  // index in the string where reading stopped

    friend bool operator==(const LayoutRefusal&, const LayoutRefusal&) = default;
};

using MemoryLayoutResult = std::variant<MemoryLayout, LayoutRefusal>;

MemoryLayoutResult ParseMemoryLayout(std::string_view interfaceString);

// "bad hex address", "sector count 0", ...
std::string_view LayoutFaultText(LayoutFault fault);
// The reason with its place, for a log line: "sector count 0 at offset 19".
std::string DescribeRefusal(const LayoutRefusal& refusal);

// The sector holding `address`, or null.
const MemorySector* FindSector(const MemoryLayout& layout, std::uint32_t address);

struct AddressRange {
    std::uint32_t address = 0;
    std::uint32_t length = 0;
};

// Every sector that shares at least one byte with [address, address + length),
// each once, in layout order: the sectors an erase must clear. A range of
// length 0 touches nothing.
std::vector<MemorySector> SectorsTouching(const MemoryLayout& layout, AddressRange range);
// The same for several ranges together (the elements of one image): a sector
// two ranges share is listed once.
std::vector<MemorySector> SectorsTouching(const MemoryLayout& layout, std::span<const AddressRange> ranges);

// True when every byte of the range lies in some sector.
bool CoversRange(const MemoryLayout& layout, AddressRange range);

}  // namespace qv::dfu
