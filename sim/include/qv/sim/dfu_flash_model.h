// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The boot loader's flash: a run of sectors at a base address that reads 0xFF
// when erased, is erased a sector at a time and takes writes only into erased
// bytes. A write that would touch a programmed byte is refused whole and
// changes nothing (the boot loader reports it as errWRITE), so a host that
// forgets to erase sees an error instead of a silently corrupted image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::sim {

// A sector's DfuSe type letter: 'a'..'g', the sum of 1 readable, 2 erasable
// and 4 writable, less one plus 'a'. 0: the type the whole target is given.
inline constexpr char kTargetSectorType = 0;

struct FlashSectorRun {
    unsigned count = 0;
    std::uint32_t size = 0;
    char type = kTargetSectorType;
};

struct FlashSector {
    std::uint32_t address = 0;
    std::uint32_t size = 0;
    char type = kTargetSectorType;
};

enum class FlashResult {
    Ok,
    OutOfRange,
    NotErased,
};

class FlashModel {
public:
    static constexpr std::uint8_t kErased = 0xFF;
    static constexpr std::uint32_t kDefaultBase = 0x08000000;

    FlashModel(std::uint32_t base, const std::vector<FlashSectorRun>& layout);
    // 4 x 16 KiB, 1 x 64 KiB, 7 x 128 KiB at 0x08000000.
    static FlashModel DefaultInternal();

    std::uint32_t base() const { return base_; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    const std::vector<FlashSector>& sectors() const { return sectors_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    bool Contains(std::uint32_t address, std::size_t length) const;
    // The sector holding `address`.
    std::optional<FlashSector> SectorAt(std::uint32_t address) const;

    // Erases the whole sector holding `address`.
    FlashResult EraseSector(std::uint32_t address);
    void EraseAll();
    FlashResult Write(std::uint32_t address, const std::uint8_t* data, std::size_t length);
    // Replaces the bytes whatever they hold: how option bytes are programmed.
    FlashResult Reprogram(std::uint32_t address, const std::uint8_t* data, std::size_t length);
    // The type letters of the sectors sharing a byte with the range, each
    // sector's own or `attributes`; empty when the range touches none.
    std::vector<char> TypesTouching(std::uint32_t address, std::size_t length, char attributes) const;
    FlashResult Read(std::uint32_t address, std::size_t length, std::vector<std::uint8_t>* out) const;

    // The DfuSe memory-layout text of this flash, e.g.
    // "@Internal Flash  /0x08000000/04*016Kg,01*064Kg,07*128Kg": runs of equal
    // sectors (size and type), sizes in K when whole kibibytes and in bytes
    // (unit ' ') otherwise; `attributes` is the type of sectors without one.
    std::string LayoutString(const std::string& name, char attributes) const;

private:
    std::size_t Offset(std::uint32_t address) const { return address - base_; }

    std::uint32_t base_;
    std::vector<FlashSector> sectors_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace qv::sim
