// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/measurements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace qv::hard {
namespace {

RelativeSamples Raw(const std::vector<std::int16_t>& r) { return {r.data(), 0}; }

struct Measured {
    double row[kMeasureItemCount];
    std::vector<std::uint8_t> records = std::vector<std::uint8_t>(kMeasureRecordsCapacity, 0xEE);
    std::size_t bytes = 0;
};

// samples are on the sample scale; chPos 127 puts the 0 V level at 128.
Measured Measure(const std::vector<std::int16_t>& samples, std::uint8_t volt, std::uint8_t timeDiv,
                 std::uint32_t mask = 0xFFFF, std::uint8_t channel = 0) {
    Measured m;
    for (double& v : m.row) v = 42.0;
    m.bytes = ComputeMeasurements(samples.data(), static_cast<std::uint32_t>(samples.size()), channel, 127,
                                  volt, timeDiv, mask, m.row, m.records.data(), m.records.size());
    return m;
}

std::vector<std::int16_t> Square(std::size_t count, int period, int low, int high) {
    std::vector<std::int16_t> s(count);
    for (std::size_t i = 0; i < count; ++i) {
        s[i] = static_cast<std::int16_t>(128 + (static_cast<int>(i % period) < period / 2 ? low : high));
    }
    return s;
}

TEST(ExtremeSlots, ASampleTakesTheFirstSlotItBeatsAndDropsTheOldValue) {
    const std::vector<std::int16_t> r = {10, 5, 3, 2, 1, 0, -1};
    const ExtremeSlots slots = FindExtremeSlots(Raw(r), r.size());
    EXPECT_EQ(std::vector<std::int16_t>(slots.high, slots.high + 5), (std::vector<std::int16_t>{10, 5, 3, 2, 1}));
    EXPECT_EQ(std::vector<std::int16_t>(slots.low, slots.low + 5),
              (std::vector<std::int16_t>{-1, 32767, 32767, 32767, 32767}));

    // Rising data keep replacing slot 0 only.
    const std::vector<std::int16_t> up = {1, 2, 3, 4, 5, 6};
    const ExtremeSlots rising = FindExtremeSlots(Raw(up), up.size());
    EXPECT_EQ(rising.high[0], 6);
    EXPECT_EQ(rising.high[1], -32767);
}

TEST(Crossings, OddIndicesWithHysteresisAroundTheMiddle) {
    // Rising between 50 and 51 is seen at 51; a wobble within 6 of the middle does not count.
    std::vector<std::int16_t> r(400, -64);
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = (i % 100) < 50 ? -64 : 64;
    r[131] = 5;  // inside the hysteresis band: no falling crossing here
    const ExtremeSlots slots = FindExtremeSlots(Raw(r), r.size());
    const CrossingRecord c = FindCrossings(slots, Raw(r), r.size());
    EXPECT_EQ(c.c0, 51u);
    EXPECT_EQ(c.c1, 101u);
    EXPECT_EQ(c.c2, 151u);

    // Only two crossings: all three are cleared.
    const std::vector<std::int16_t> once(120, 0);
    std::vector<std::int16_t> step = once;
    for (std::size_t i = 40; i < 80; ++i) step[i] = 100;
    const ExtremeSlots s2 = FindExtremeSlots(Raw(step), step.size());
    const CrossingRecord c2 = FindCrossings(s2, Raw(step), step.size());
    EXPECT_EQ(c2.c0, 0u);
    EXPECT_EQ(c2.c1, 0u);
    EXPECT_EQ(c2.c2, 0u);
}

TEST(ComputeMeasurements, SquareWaveAtOneMicrosecondPerDivision) {
    // 1 us/div: 1e-8 s per point, so a period of 100 points is 1e-6 s. 1 V/div.
    const Measured m = Measure(Square(1200, 100, -64, 64), 6, 7);
    EXPECT_DOUBLE_EQ(m.row[kPeriod], 1e-6);
    EXPECT_DOUBLE_EQ(m.row[kFrequency], 1e6);
    EXPECT_NEAR(m.row[kPeakToPeak], 4.0157, 1e-4);
    EXPECT_DOUBLE_EQ(m.row[kPeakToPeak], 128 * (1.0 * 8 / 255));
    EXPECT_DOUBLE_EQ(m.row[kMaximum], 64 * 8 / 255.0);
    EXPECT_DOUBLE_EQ(m.row[kMinimum], -64 * 8 / 255.0);
    EXPECT_DOUBLE_EQ(m.row[kPositiveDuty], 0.5);
    EXPECT_DOUBLE_EQ(m.row[kNegativeDuty], 0.5);
    EXPECT_DOUBLE_EQ(m.row[kMiddle], 0.0);
    EXPECT_NEAR(m.row[kRms], 64 * 8 / 255.0, 1e-12);
    EXPECT_DOUBLE_EQ(m.row[kRiseTime], 0.0);  // one step from below 10 % to above 90 %
    EXPECT_DOUBLE_EQ(m.row[kFallTime], 0.0);
    EXPECT_DOUBLE_EQ(m.row[kPeakToValley], -1.0);  // no crest followed by a lower valley
    EXPECT_NEAR(m.row[kStdDeviation], 64.0, 1e-9);
    EXPECT_EQ(m.bytes, 13 * kMeasureRecordBytes);
}

TEST(ComputeMeasurements, ItemsThatCannotBeDeterminedAreMinusOne) {
    // A flat line has no crossings.
    const Measured flat = Measure(std::vector<std::int16_t>(1200, 128), 5, 3);
    for (int item : {kFrequency, kPeriod, kPositiveDuty, kNegativeDuty}) EXPECT_EQ(flat.row[item], -1.0) << item;
    EXPECT_EQ(flat.row[kPeakToPeak], 0.0);

    // 15 samples leave no room for the edge walks.
    const Measured shortRecord = Measure(Square(15, 4, -50, 50), 5, 3);
    for (int item : {kRiseTime, kFallTime, kPeakToValley}) EXPECT_EQ(shortRecord.row[item], -1.0) << item;

    // Fewer samples than the margins: still no walk, no reads outside the record.
    const Measured tiny = Measure(Square(3, 2, -50, 50), 5, 3);
    for (int item : {kRiseTime, kFallTime, kPeakToValley}) EXPECT_EQ(tiny.row[item], -1.0) << item;
}

TEST(ComputeMeasurements, RiseAndFallTimeUseTheTenAndNinetyPercentLevels) {
    // -100 up a ramp of 10 per point to +100 and back down.
    std::vector<std::int16_t> r;
    for (int i = 0; i < 50; ++i) r.push_back(-100);
    for (int v = -90; v < 100; v += 10) r.push_back(static_cast<std::int16_t>(v));
    for (int i = 0; i < 50; ++i) r.push_back(100);
    for (int v = 90; v > -100; v -= 20) r.push_back(static_cast<std::int16_t>(v));
    for (int i = 0; i < 50; ++i) r.push_back(-100);
    std::vector<std::int16_t> samples;
    for (std::int16_t v : r) samples.push_back(static_cast<std::int16_t>(v + 128));
    const Measured m = Measure(samples, 5, 7, (1u << kRiseTime) | (1u << kFallTime));
    // Levels -79 and 79: rising from -70 (index 52) to 80 (index 67); falling from 70 (index 120) to -90 (index 128).
    EXPECT_DOUBLE_EQ(m.row[kRiseTime], 15 * (1000 * 1e-9 * 0.01));
    EXPECT_DOUBLE_EQ(m.row[kFallTime], 8 * (1000 * 1e-9 * 0.01));
    EXPECT_EQ(m.bytes, 2 * kMeasureRecordBytes);
}

TEST(ComputeMeasurements, PeakToValleyRatioAfterTheFirstCrest) {
    std::vector<std::int16_t> r(40, 0);
    for (int i = 5; i < 10; ++i) r[i] = -200;
    const std::int16_t crest[] = {100, 90, 70, 50, 40, 60};
    for (int i = 0; i < 6; ++i) r[20 + i] = crest[i];
    // Crest 90 at index 21 (the walk enters at 20), valley 40 at 24; spread 60 - (-200).
    EXPECT_DOUBLE_EQ(PeakToValleyRatio(FindExtremeSlots(Raw(r), r.size()), Raw(r), r.size()), 50.0 / 260);
}

TEST(ComputeMeasurements, RecordsCarryChannelItemValueAndTerminator) {
    const Measured m = Measure(Square(1200, 100, -64, 64), 6, 7, (1u << kPeriod) | (1u << 20), 1);
    ASSERT_EQ(m.bytes, kMeasureRecordBytes);  // bit 20 names no item
    EXPECT_EQ(m.records[0], 1);
    EXPECT_EQ(m.records[1], 0x10);
    EXPECT_EQ(m.records[2], 0);
    double value;
    std::memcpy(&value, &m.records[5], 8);
    EXPECT_DOUBLE_EQ(value, 1e-6);
    EXPECT_EQ(m.records[13], 0x0A);
    EXPECT_EQ(m.records[14], 0xEE);  // nothing beyond the last record
    // Items not in the mask read 0 in the row.
    EXPECT_EQ(m.row[kFrequency], 0.0);

    double found = 0;
    EXPECT_TRUE(FindMeasureRecord(m.records.data(), 1, 1u << kPeriod, &found));
    EXPECT_DOUBLE_EQ(found, 1e-6);
    EXPECT_FALSE(FindMeasureRecord(m.records.data(), 0, 1u << kPeriod, &found));
}

TEST(ComputeMeasurements, MaskZeroChangesNothing) {
    const Measured m = Measure(Square(1200, 100, -64, 64), 6, 7, 0);
    EXPECT_EQ(m.bytes, 0u);
    for (double v : m.row) EXPECT_EQ(v, 42.0);
    EXPECT_EQ(m.records[0], 0xEE);
}

TEST(ComputeMeasurements, VoltsPerDivisionBeyondTheTableFollowTheScale) {
    EXPECT_EQ(MeasureVoltsPerDivision(0), 0.01);
    EXPECT_EQ(MeasureVoltsPerDivision(10), 20.0);
    EXPECT_DOUBLE_EQ(MeasureVoltsPerDivision(11), 50.0);
    EXPECT_NEAR(MeasureVoltsPerDivision(254) / 5e82, 1.0, 1e-12);
}

}  // namespace
}  // namespace qv::hard
