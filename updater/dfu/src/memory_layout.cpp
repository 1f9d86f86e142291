// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/memory_layout.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace qv::dfu {

namespace {

// Parses the text a DfuSe device gives for its memory, such as "@Flash /0x08000000/4*16Kg", into a
// list of sectors, and answers which sectors an address range touches or whether they cover it.
// LayoutReader is a recursive-descent reader: Read takes the name, then address groups, each made
// of comma-separated runs, all moving one shared position. A helper that fails stores the refusal
// with its offset and returns false or nothing, and its callers just pass that on. Sectors stay in
// the order of the text, which need not be address order, so the queries do not rely on sorting.
// Addresses are computed in 64 bits because memory may end exactly at 2^32.
constexpr std::uint64_t kAddressSpaceEnd = std::uint64_t{1} << 32;

// Reads the string front to back; the first fault ends the reading.
class LayoutReader {
public:
    explicit LayoutReader(std::string_view text) : text_(text) {}

    MemoryLayoutResult Read() {
        if (!Accept('@')) return Refuse(LayoutFault::MissingAt);
        layout_.name = ReadName();
        // At least one group is required, so a name alone is refused. A group that succeeds has
        // stopped either at the end or at the '/' of the next group, so the loop always makes
        // progress.
        do {
            if (!ReadAddressGroup()) return *refusal_;
        } while (!AtEnd());
        return std::move(layout_);
    }

private:
    bool AtEnd() const { return position_ == text_.size(); }
    // The '\0' at the end matches no expected character, so the callers that switch on or compare
    // the result refuse a cut-off string without testing for the end themselves.
    char Peek() const { return AtEnd() ? '\0' : text_[position_]; }

    bool Accept(char expected) {
        if (AtEnd() || text_[position_] != expected) return false;
        ++position_;
        return true;
    }

    // Refuse points at the current position, for a character that does not fit. Fail takes an
    // earlier offset, for a value that was read in full and only then found unacceptable.
    LayoutRefusal Refuse(LayoutFault fault) { return Fail(fault, position_); }

    LayoutRefusal Fail(LayoutFault fault, std::size_t offset) {
        refusal_ = LayoutRefusal{fault, offset};
        return *refusal_;
    }

    std::string ReadName() {
        // Without a '/', the rest of the text becomes the name and the group reader then reports
        // the missing address at the end. Trailing spaces are dropped, leading ones stay.
        const std::size_t slash = std::min(text_.find('/', position_), text_.size());
        std::string_view name = text_.substr(position_, slash - position_);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        position_ = slash;
        return std::string(name);
    }

    // "/0xADDRESS/" followed by its runs.
    bool ReadAddressGroup() {
        const std::size_t groupStart = position_;
        if (!Accept('/') || AtEnd()) {
            Refuse(LayoutFault::MissingAddress);
            return false;
        }
        const std::optional<std::uint32_t> address = ReadHexAddress();
        if (!address) return false;
        if (!Accept('/') || AtEnd()) {
            Refuse(LayoutFault::MissingSectors);
            return false;
        }
        // Every run of the group continues where the previous one ended, so after the loop the
        // cursor is the end of the group's memory.
        std::uint64_t cursor = *address;
        do {
            if (!ReadRun(cursor)) return false;
        } while (Accept(','));
        if (!AtEnd() && Peek() != '/') {
            Refuse(LayoutFault::TrailingJunk);
            return false;
        }
        // Checked only now because the end of the group is known once all its runs are read. The
        // offset given is that of the group's opening '/'.
        if (!ClaimMemory(*address, cursor)) {
            Fail(LayoutFault::OverlappingGroups, groupStart);
            return false;
        }
        return true;
    }

    std::optional<std::uint32_t> ReadHexAddress() {
        if (!Accept('0') || !(Accept('x') || Accept('X'))) {
            Refuse(LayoutFault::BadAddress);
            return std::nullopt;
        }
        const std::size_t digitsStart = position_;
        std::uint64_t value = 0;
        while (!AtEnd() && Peek() != '/') {
            const int digit = HexDigit(Peek());
            if (digit < 0) {
                Refuse(LayoutFault::BadAddress);
                return std::nullopt;
            }
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Tested after each digit, so the value stays below 2^32 before the next
            // multiplication and cannot wrap, however many digits follow. Leading zeros do no
            // harm.
            if (value >= kAddressSpaceEnd) {
                Refuse(LayoutFault::PastAddressSpace);
                return std::nullopt;
            }
            ++position_;
        }
        // Catches "0x/" with no digits, which would otherwise pass as address 0.
        if (position_ == digitsStart) {
            Refuse(LayoutFault::BadAddress);
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(value);
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Decimal digits, nothing when there are none; values beyond 32 bits
    // stick at 2^32 so that later checks refuse them without wrapping.
    std::optional<std::uint64_t> ReadDecimal() {
        const std::size_t start = position_;
        std::uint64_t value = 0;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
            // With the value capped at 2^32, the next step is at most ten times that plus 9, which
            // fits easily in 64 bits. All digits are still consumed, so the reader stands behind
            // the number.
            value = std::min(value * 10 + static_cast<std::uint64_t>(Peek() - '0'), kAddressSpaceEnd);
            ++position_;
        }
        if (position_ == start) return std::nullopt;
        return value;
    }

    // "COUNT*SIZE<unit><type>", laid out from `cursor`, which moves past it.
    bool ReadRun(std::uint64_t& cursor) {
        const std::size_t runStart = position_;
        const std::optional<std::uint64_t> count = ReadDecimal();
        if (!count || Peek() != '*') {
            Refuse(LayoutFault::BadCount);
            return false;
        }
        if (*count == 0) {
            Fail(LayoutFault::ZeroCount, runStart);
            return false;
        }
        ++position_;  // '*'
        const std::size_t sizeStart = position_;
        const std::optional<std::uint64_t> digits = ReadDecimal();
        if (!digits) {
            Refuse(LayoutFault::BadSize);
            return false;
        }
        if (*digits == 0) {
            Fail(LayoutFault::ZeroSize, sizeStart);
            return false;
        }
        const std::optional<std::uint64_t> unit = ReadUnit();
        if (!unit) return false;
        const std::optional<SectorProperties> properties = ReadType();
        if (!properties) return false;

        const std::uint64_t size = *digits * *unit;  // at most 2^32 * 2^20
        // The subtraction cannot go below zero, since only runs that passed this test have added
        // sectors. It also bounds the count before it is multiplied by the size.
        if (*count > kMaxLayoutSectors - layout_.sectors.size()) {
            Fail(LayoutFault::TooManySectors, runStart);
            return false;
        }
        // The size is tested first so that the product is formed only from a size below 2^32.
        // Ending exactly at 2^32 is allowed: one 16 KiB sector at 0xFFFFC000 fits. A size of 2^32
        // itself would become 0 in the sector's 32-bit field.
        if (size >= kAddressSpaceEnd || cursor + *count * size > kAddressSpaceEnd) {
            Fail(LayoutFault::PastAddressSpace, runStart);
            return false;
        }
        for (std::uint64_t i = 0; i < *count; ++i) {
            layout_.sectors.push_back(
                MemorySector{static_cast<std::uint32_t>(cursor), static_cast<std::uint32_t>(size), *properties});
            cursor += size;
        }
        return true;
    }

    std::optional<std::uint64_t> ReadUnit() {
        switch (Peek()) {
            // A space stands for plain bytes and has to be there: in "4*16g" the 'g' is taken as
            // the unit and refused.
            case ' ': ++position_; return 1;
            case 'K': ++position_; return 1024;
            case 'M': ++position_; return 1024 * 1024;
            default: Refuse(LayoutFault::UnknownUnit); return std::nullopt;
        }
    }

    std::optional<SectorProperties> ReadType() {
        const char letter = Peek();
        if (letter < 'a' || letter > 'g') {
            Refuse(LayoutFault::UnknownType);
            return std::nullopt;
        }
        ++position_;
        // The letters 'a' to 'g' count from 1 to 7, and the bits mean readable (1), erasable (2)
        // and writable (4). So 'a' is read-only, 'e' gives 5, readable and writable but not
        // erasable, and 'g' has all three. SectorTypeLetter reverses this.
        const int bits = letter - 'a' + 1;
        return SectorProperties{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
    }

    // Records [start, end) as taken; false when another group already holds
    // part of it.
    bool ClaimMemory(std::uint64_t start, std::uint64_t end) {
        // Claimed groups never overlap, so only the two neighbours need a look: the first one
        // starting at or after `start`, and the one before it. Ends are exclusive, so a group may
        // begin exactly where another stops.
        const auto next = claimed_.lower_bound(start);
        if (next != claimed_.end() && next->first < end) return false;
        if (next != claimed_.begin() && std::prev(next)->second > start) return false;
        claimed_.emplace(start, end);
        return true;
    }

    std::string_view text_;
    std::size_t position_ = 0;
    MemoryLayout layout_;
    std::optional<LayoutRefusal> refusal_;
    std::map<std::uint64_t, std::uint64_t> claimed_;  // group start -> end
};

// Both ranges are half-open, so memory that merely meets at an edge does not touch. An empty range
// touches nothing, even inside a sector.
bool Touches(const MemorySector& sector, AddressRange range) {
    const std::uint64_t rangeEnd = std::uint64_t{range.address} + range.length;
    return range.length != 0 && sector.address < rangeEnd && range.address < sector.End();
}

}  // namespace

MemoryLayoutResult ParseMemoryLayout(std::string_view interfaceString) {
    return LayoutReader(interfaceString).Read();
}

std::string_view LayoutFaultText(LayoutFault fault) {
    switch (fault) {
        case LayoutFault::MissingAt: return "no '@' at the start";
        case LayoutFault::MissingAddress: return "missing address";
        case LayoutFault::BadAddress: return "bad hex address";
        case LayoutFault::MissingSectors: return "address without sectors";
        case LayoutFault::BadCount: return "bad sector count";
        case LayoutFault::ZeroCount: return "sector count 0";
        case LayoutFault::BadSize: return "bad sector size";
        case LayoutFault::ZeroSize: return "sector size 0";
        case LayoutFault::UnknownUnit: return "unknown size unit";
        case LayoutFault::UnknownType: return "unknown sector type";
        case LayoutFault::PastAddressSpace: return "memory beyond 4 GiB";
        case LayoutFault::TooManySectors: return "too many sectors";
        case LayoutFault::OverlappingGroups: return "overlapping address groups";
        case LayoutFault::TrailingJunk: return "trailing characters";
    }
    return "unknown fault";
}

std::string DescribeRefusal(const LayoutRefusal& refusal) {
    return std::string(LayoutFaultText(refusal.fault)) + " at offset " + std::to_string(refusal.offset);
}

char SectorTypeLetter(const SectorProperties& properties) {
    // The inverse of ReadType: readable and erasable give 1 + 2 = 3, hence 'c'. At least one
    // property must be set for the result to be one of the letters the parser accepts.
    const int bits = (properties.readable ? 1 : 0) | (properties.erasable ? 2 : 0) | (properties.writable ? 4 : 0);
    return static_cast<char>('a' + bits - 1);
}

const MemorySector* FindSector(const MemoryLayout& layout, std::uint32_t address) {
    const auto found = std::find_if(layout.sectors.begin(), layout.sectors.end(), [address](const MemorySector& s) {
        return s.address <= address && address < s.End();
    });
    return found == layout.sectors.end() ? nullptr : &*found;
}

std::vector<MemorySector> SectorsTouching(const MemoryLayout& layout, AddressRange range) {
    return SectorsTouching(layout, std::span<const AddressRange>(&range, 1));
}

// Looping over the sectors rather than the ranges returns each one once, in layout order, even
// when several ranges share it; an erase driven by this list does not repeat a sector.
std::vector<MemorySector> SectorsTouching(const MemoryLayout& layout, std::span<const AddressRange> ranges) {
    std::vector<MemorySector> touched;
    for (const MemorySector& sector : layout.sectors) {
        const bool hit =
            std::any_of(ranges.begin(), ranges.end(), [&sector](AddressRange r) { return Touches(sector, r); });
        if (hit) touched.push_back(sector);
    }
    return touched;
}

// Sweeps the touched sectors by address and moves `covered` forward until a gap shows. For 0x2000
// bytes at 0x1000 and sectors [0, 0x2000) and [0x2000, 0x4000), it goes from 0x1000 to 0x2000 to
// 0x4000, past the end at 0x3000. An empty range counts as covered at any address.
bool CoversRange(const MemoryLayout& layout, AddressRange range) {
    std::vector<MemorySector> touched = SectorsTouching(layout, range);
    // Groups may be listed in any address order, and the sweep would take an out-of-order sector
    // for a gap.
    std::sort(touched.begin(), touched.end(),
              [](const MemorySector& a, const MemorySector& b) { return a.address < b.address; });
    std::uint64_t covered = range.address;
    const std::uint64_t end = std::uint64_t{range.address} + range.length;
    for (const MemorySector& sector : touched) {
        if (sector.address > covered) return false;
        covered = std::max(covered, sector.End());
    }
    return covered >= end;
}

}  // namespace qv::dfu
