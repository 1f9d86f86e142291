// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/dfu_timing.h"

namespace qv::sim {

namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * kKiB;
constexpr std::uint64_t kWordBytes = 4;

std::uint64_t CeilDiv(std::uint64_t value, std::uint64_t by) { return (value + by - 1) / by; }

}  // namespace

std::optional<DfuTiming> DfuTimingNamed(std::string_view name) {
    if (name == "fast") return DfuTiming::Fast;
    if (name == "real") return DfuTiming::Real;
    return std::nullopt;
}

// The datasheet gives three sector sizes; a sector of another size takes the
// time of the next size up, and sectors past 128 KiB 1 s per 128 KiB.
unsigned DfuWorkTimes::SectorEraseMs(std::uint32_t sectorBytes) const {
    if (timing_ == DfuTiming::Fast) return fast_.eraseMs;
    if (sectorBytes <= 16 * kKiB) return kErase16KiBMs;
    if (sectorBytes <= 64 * kKiB) return kErase64KiBMs;
    return static_cast<unsigned>(CeilDiv(sectorBytes, 128 * kKiB) * kErase128KiBMs);
}

unsigned DfuWorkTimes::MassEraseMs(std::uint32_t flashBytes) const {
    if (timing_ == DfuTiming::Fast) return fast_.eraseMs;
    return static_cast<unsigned>(CeilDiv(std::uint64_t{flashBytes} * kMassEraseMsPerMiB, kMiB));
}

unsigned DfuWorkTimes::WriteMs(std::size_t bytes) const {
    if (timing_ == DfuTiming::Fast) return fast_.writeMs;
    return static_cast<unsigned>(CeilDiv(CeilDiv(bytes, kWordBytes) * kWordProgramUs, 1000));
}

unsigned DfuWorkTimes::CommandMs() const { return timing_ == DfuTiming::Fast ? fast_.commandMs : kCommandMs; }

}  // namespace qv::sim
