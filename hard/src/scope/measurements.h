// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Automatic measurements of one reconstructed channel record.
//
// Pure computation: the caller passes the samples and the channel's settings
// and receives the 13-value result row and the 14-byte result records.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::hard {

inline constexpr int kMeasureItemCount = 13;       // bits 0..12 of an item mask
inline constexpr int kMeasureChannels = 2;
// One result row per channel, indexed by item bit.
using MeasurementRows = double[kMeasureChannels][kMeasureItemCount];
inline constexpr std::size_t kMeasureRecordBytes = 14;
inline constexpr std::size_t kMeasureRecordsCapacity = 1024;  // per device
inline constexpr std::size_t kMeasureRecordsSearched = 32;    // by dsoQVGetMeasureResult

enum MeasureItem : int {
    kPeakToPeak = 0,
    kFrequency = 1,
    kMaximum = 2,
    kMinimum = 3,
    kPeriod = 4,
    kRiseTime = 5,
    kFallTime = 6,
    kPositiveDuty = 7,
    kNegativeDuty = 8,
    kMiddle = 9,
    kRms = 10,
    kPeakToValley = 11,
    kStdDeviation = 12,
};

// Samples relative to the channel's 0 V level: r[i] = samples[i] + bias in
// 16-bit arithmetic, with bias = chPos - 255. Formed on the fly so a frame's
// measurements allocate nothing.
struct RelativeSamples {
    const std::int16_t* samples;
    std::int32_t bias;
    std::int16_t operator[](std::size_t i) const {
        return static_cast<std::int16_t>(samples[i] + bias);
    }
};

// The five largest and five smallest samples as a one-pass filter keeps them:
// a sample replaces the first slot it beats and the old value is dropped.
struct ExtremeSlots {
    std::int16_t high[5];
    std::int16_t low[5];
};
ExtremeSlots FindExtremeSlots(RelativeSamples r, std::size_t count);

// First rising crossing of the middle level, the falling one after it and the
// next rising one (odd indices only, +-6 hysteresis); all 0 unless all three exist.
struct CrossingRecord {
    std::uint32_t c0 = 0;
    std::uint32_t c1 = 0;
    std::uint32_t c2 = 0;
};
CrossingRecord FindCrossings(const ExtremeSlots& slots, RelativeSamples r, std::size_t count);

// The single items that need more than the slots and crossings; -1.0 when
// they cannot be determined. dt is the time per sample in seconds.
double RiseTime(const ExtremeSlots& slots, RelativeSamples r, std::size_t count, double dt);
double FallTime(const ExtremeSlots& slots, RelativeSamples r, std::size_t count, double dt);
double PeakToValleyRatio(const ExtremeSlots& slots, RelativeSamples r, std::size_t count);

// Volts per division used by the measurements: the 11-entry table for the
// indexes 0..10, the same 1-2-5 scale continued above.
double MeasureVoltsPerDivision(std::uint8_t volt);

// Measures `count` samples of `channel` against its zero level 255 - pos and
// writes every item of `mask` (bits 0..12) into `row` (zeroed first) and as
// 14-byte records into `records`, which holds `capacity` bytes. Returns the
// number of record bytes written; 0 and nothing changed for mask 0 or count 0.
std::size_t ComputeMeasurements(const std::int16_t* samples, std::uint32_t count,
                                std::uint8_t channel, std::int16_t pos, std::uint8_t volt,
                                std::uint8_t timeDiv, std::uint32_t mask,
                                double (&row)[kMeasureItemCount], std::uint8_t* records,
                                std::size_t capacity);

// The first of the first 32 records whose channel and item match; false when
// there is none.
bool FindMeasureRecord(const std::uint8_t* records, std::uint16_t channel, std::uint32_t item,
                       double* value);

}  // namespace qv::hard
