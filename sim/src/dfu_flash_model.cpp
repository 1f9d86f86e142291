// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/dfu_flash_model.h"

#include <algorithm>
#include <cstdio>

namespace qv::sim {

// Models flash memory as one byte array that starts at a base address, divided into consecutive
// sectors that are laid out from runs of equal size. Reads and writes pass the range check in
// Contains before they turn an address into an offset. Write also insists on erased bytes, which
// Reprogram does not. The sector list serves erasing and permission checks, and LayoutString folds
// it back into runs for the text a host reads.
FlashModel::FlashModel(std::uint32_t base, const std::vector<FlashSectorRun>& layout) : base_(base) {
    std::uint32_t address = base;
    for (const auto& run : layout) {
        for (unsigned i = 0; i < run.count; ++i) {
            sectors_.push_back(FlashSector{address, run.size, run.type});
            address += run.size;
        }
    }
    bytes_.assign(address - base, kErased);
}

FlashModel FlashModel::DefaultInternal() {
    return FlashModel(kDefaultBase, {{4, 16 * 1024}, {1, 64 * 1024}, {7, 128 * 1024}});
}

bool FlashModel::Contains(std::uint32_t address, std::size_t length) const {
    if (address < base_) return false;
    // The sum is 64-bit, so a range ending at 4 GiB does not wrap to zero and pass as small.
    const std::uint64_t end = std::uint64_t{address} + length;
    return end <= std::uint64_t{base_} + bytes_.size();
}

std::optional<FlashSector> FlashModel::SectorAt(std::uint32_t address) const {
    for (const auto& s : sectors_) {
        // Subtracting instead of adding the size avoids overflow for a sector that reaches the top
        // of the address space.
        if (address >= s.address && address - s.address < s.size) return s;
    }
    return std::nullopt;
}

FlashResult FlashModel::EraseSector(std::uint32_t address) {
    const auto sector = SectorAt(address);
    if (!sector) return FlashResult::OutOfRange;
    const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(Offset(sector->address));
    std::fill(first, first + sector->size, kErased);
    return FlashResult::Ok;
}

void FlashModel::EraseAll() { std::fill(bytes_.begin(), bytes_.end(), kErased); }

FlashResult FlashModel::Write(std::uint32_t address, const std::uint8_t* data, std::size_t length) {
    if (!Contains(address, length)) return FlashResult::OutOfRange;
    const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(Offset(address));
    const auto last = first + static_cast<std::ptrdiff_t>(length);
    // The whole range is checked before the first byte is copied, so a refused write changes
    // nothing.
    if (std::any_of(first, last, [](std::uint8_t b) { return b != kErased; })) return FlashResult::NotErased;
    std::copy(data, data + length, first);
    return FlashResult::Ok;
}

FlashResult FlashModel::Reprogram(std::uint32_t address, const std::uint8_t* data, std::size_t length) {
    if (!Contains(address, length)) return FlashResult::OutOfRange;
    std::copy(data, data + length, bytes_.begin() + static_cast<std::ptrdiff_t>(Offset(address)));
    return FlashResult::Ok;
}

std::vector<char> FlashModel::TypesTouching(std::uint32_t address, std::size_t length, char attributes) const {
    std::vector<char> types;
    const std::uint64_t end = std::uint64_t{address} + length;
    for (const auto& s : sectors_) {
        // Both ranges exclude their end. Two bytes starting at the last byte of a sector touch
        // that sector and the next, and each adds its letter, so letters can repeat.
        if (s.address < end && address < std::uint64_t{s.address} + s.size) {
            types.push_back(s.type == kTargetSectorType ? attributes : s.type);
        }
    }
    return types;
}

FlashResult FlashModel::Read(std::uint32_t address, std::size_t length, std::vector<std::uint8_t>* out) const {
    if (!Contains(address, length)) return FlashResult::OutOfRange;
    const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(Offset(address));
    out->assign(first, first + static_cast<std::ptrdiff_t>(length));
    return FlashResult::Ok;
}

namespace {

std::string RunText(unsigned count, std::uint32_t size, char attributes) {
    char text[32];
    // 16 KiB sectors give text such as "04*016Kg"; a size that is no multiple of 1024 is printed
    // in bytes with a blank for the unit, such as "01*016 e".
    if (size % 1024 == 0) {
        std::snprintf(text, sizeof text, "%02u*%03uK%c", count, size / 1024, attributes);
    } else {
        std::snprintf(text, sizeof text, "%02u*%03u %c", count, size, attributes);
    }
    return text;
}

}  // namespace

std::string FlashModel::LayoutString(const std::string& name, char attributes) const {
    char baseText[16];
    std::snprintf(baseText, sizeof baseText, "0x%08X", base_);
    std::string text = "@" + name + "/" + baseText + "/";
    const auto typeOf = [&](const FlashSector& s) { return s.type == kTargetSectorType ? attributes : s.type; };
    std::size_t i = 0;
    while (i < sectors_.size()) {
        std::size_t j = i;
        // Letters are compared after resolving, so a sector that follows the target joins a
        // neighbour with the same explicit letter. The default layout with 'g' becomes
        // "04*016Kg,01*064Kg,07*128Kg".
        while (j < sectors_.size() && sectors_[j].size == sectors_[i].size &&
               typeOf(sectors_[j]) == typeOf(sectors_[i])) {
            ++j;
        }
        if (i != 0) text += ",";
        text += RunText(static_cast<unsigned>(j - i), sectors_[i].size, typeOf(sectors_[i]));
        i = j;
    }
    return text;
}

}  // namespace qv::sim
