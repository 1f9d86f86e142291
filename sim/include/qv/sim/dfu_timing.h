// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// How long the boot loader's flash work takes, by timing profile.
//
// `Fast` keeps the fixed busy times of DfuPollTimes, one per kind of work, so
// tests and demos run in milliseconds. `Real` takes the typical times of a
// 1 MiB flash part of this class at 32-bit parallelism: a 16 KiB sector erases in
// 250 ms, 64 KiB in 550 ms, 128 KiB in 1 s (the maxima are twice that), the
// whole flash in 8 s per MiB (up to 32 s at 8-bit parallelism), and a 32-bit
// word programs in 16 us, so a 2 KiB block takes 9 ms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv::sim {

enum class DfuTiming { Fast, Real };

// "fast" and "real"; nullopt for any other name.
std::optional<DfuTiming> DfuTimingNamed(std::string_view name);

// The busy times of the `Fast` profile (bwPollTimeout after each kind of
// download); all 0 for benchmarks.
struct DfuPollTimes {
    unsigned eraseMs = 20;
    unsigned writeMs = 5;
    unsigned commandMs = 1;
};

// The time each piece of work keeps the device busy under a profile.
class DfuWorkTimes {
public:
    // Typical times of the `Real` profile.
    static constexpr unsigned kErase16KiBMs = 250;
    static constexpr unsigned kErase64KiBMs = 550;
    static constexpr unsigned kErase128KiBMs = 1000;
    static constexpr unsigned kMassEraseMsPerMiB = 8000;
    static constexpr unsigned kWordProgramUs = 16;
    static constexpr unsigned kCommandMs = 1;

    DfuWorkTimes(DfuTiming timing, DfuPollTimes fast) : timing_(timing), fast_(fast) {}

    unsigned SectorEraseMs(std::uint32_t sectorBytes) const;
    unsigned MassEraseMs(std::uint32_t flashBytes) const;
    unsigned WriteMs(std::size_t bytes) const;
    unsigned CommandMs() const;

private:
    DfuTiming timing_;
    DfuPollTimes fast_;
};

}  // namespace qv::sim
