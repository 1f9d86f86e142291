// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/measurements.h"

#include <cmath>
#include <cstring>

#include "scope/division_scales.h"

namespace qv::hard {

namespace {

constexpr double kVoltsPerDivisionTable[11] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20};
constexpr std::uint8_t kRecordEnd = 0x0A;
// Samples at each end of the record that the edge walks leave out.
constexpr std::int64_t kEdgeMargin = 10;
// In sample steps on either side of the middle level; noise inside that band cannot produce a
// crossing.
constexpr int kCrossingHysteresis = 6;

// 255 sample steps span 8 divisions.
double Volts(double x, double vdiv) { return ((x * vdiv) * 8) / 255; }

struct EdgeLevels {
    int lo;
    int hi;
};
EdgeLevels TenNinetyLevels(const ExtremeSlots& slots) {
    // Slot 4 is the last of the five, so a lone spike, which lands in slot 0, does not move the
    // levels. With low 0 and high 200 they are 20 and 179: 0.9f lies just below 0.9, so 179.99999
    // is cut to 179.
    const int base = slots.low[4];
    const int span = slots.high[4] - slots.low[4];
    return {static_cast<int>(base + span * static_cast<double>(0.1f)),
            static_cast<int>(base + span * static_cast<double>(0.9f))};
}

// Keeps the shortest passage (earliest on ties) between two levels.
struct Passage {
    std::int64_t start = 0;
    // Has no default: it must start at a length that real passages stay below, here the sample
    // count, or Offer would reject them.
    std::int64_t end;
    bool found = false;
    void Offer(std::int64_t from, std::int64_t to) {
        if (to - from < end - start) {
            start = from;
            end = to;
            found = true;
        }
    }
    double Seconds(double dt) const {
        return found && end >= start ? static_cast<double>(end - start) * dt : -1.0;
    }
};

bool TooShortForEdges(std::size_t count) {
    // 20 samples are too few and 21 are enough. Below 10 the unsigned subtraction wraps and the
    // answer is false, but the callers' loops then end before they start.
    return static_cast<std::uint32_t>(count - kEdgeMargin) <= static_cast<std::uint32_t>(kEdgeMargin);
}

// Writes the item and the value's bits byte by byte, low byte first, so the layout does not depend
// on the host's byte order; FindMeasureRecord reads them back the same way.
void PutRecord(std::uint8_t* at, std::uint8_t channel, std::uint32_t item, double value) {
    at[0] = channel;
    for (int i = 0; i < 4; ++i) at[1 + i] = static_cast<std::uint8_t>(item >> (8 * i));
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) at[5 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    at[13] = kRecordEnd;
}

}  // namespace

double MeasureVoltsPerDivision(std::uint8_t volt) {
    if (volt < 11) return kVoltsPerDivisionTable[volt];
    return MillivoltsPerDivision(volt) / 1000;
}

// The slots stay ordered, with high[0] the greatest and low[0] the least, because a sample reaches
// a slot after failing to beat the ones before it.
ExtremeSlots FindExtremeSlots(RelativeSamples r, std::size_t count) {
    ExtremeSlots slots;
    for (int s = 0; s < 5; ++s) {
        // A slot that no sample fills keeps this start value.
        slots.high[s] = -32767;
        slots.low[s] = 32767;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::int16_t a = r[i];
        bool placed = false;
        for (int s = 0; s < 5 && !placed; ++s) {
            if (a > slots.high[s]) {
                slots.high[s] = a;
                placed = true;
            }
        }
        // A sample taken by a high slot is not offered to the low ones. A constant record fills
        // the high slots with its first five samples and the low slots with the next five.
        for (int s = 0; s < 5 && !placed; ++s) {
            if (a < slots.low[s]) {
                slots.low[s] = a;
                placed = true;
            }
        }
    }
    return slots;
}

CrossingRecord FindCrossings(const ExtremeSlots& slots, RelativeSamples r, std::size_t count) {
    CrossingRecord crossings;
    if (count == 0) return crossings;
    const int mid = (slots.high[4] + slots.low[4]) / 2;
    int cur = r[0] > mid ? 1 : 0;
    int prev = cur;
    int state = 0;
    // Starting at 1 leaves index 0 free to mean that no crossing was found.
    for (std::size_t i = 1; i < count; i += 2) {
        const int v = r[i];
        // With a middle of 50, a sample must be below 44 or above 56 to count; in between, prev
        // and cur both stay as they are.
        if (v + kCrossingHysteresis < mid) {
            prev = cur;
            cur = 0;
        } else if (v - kCrossingHysteresis > mid) {
            prev = cur;
            cur = 1;
        }
        const auto at = static_cast<std::uint32_t>(i);
        if (state == 0 && prev == 0 && cur == 1) {
            crossings.c0 = at;
            state = 1;
        } else if (state == 1 && prev == 1 && cur == 0) {
            crossings.c1 = at;
            state = 2;
        } else if (state == 2 && prev == 0 && cur == 1) {
            crossings.c2 = at;
            break;
        }
    }
    // An incomplete cycle is dropped whole, so testing c2 is enough to know that all three
    // crossings exist.
    if (crossings.c2 == 0) crossings = CrossingRecord{};
    return crossings;
}

namespace {

// Shortest passage from one 10/90 level to the other. A falling edge is a
// rising one on negated samples and levels, so one walk serves both.
double EdgeTime(const ExtremeSlots& slots, RelativeSamples r, std::size_t count, double dt, bool rising) {
    if (TooShortForEdges(count)) return -1.0;
    const EdgeLevels levels = TenNinetyLevels(slots);
    const int sign = rising ? 1 : -1;
    // Levels 20 and 179 become -179 and -20 for a falling edge, so the walk still goes from the
    // lower number to the higher one.
    const int from = sign * (rising ? levels.lo : levels.hi);
    const int to = sign * (rising ? levels.hi : levels.lo);
    Passage best{0, static_cast<std::int64_t>(count)};
    std::int64_t start = 0;
    // State 0 looks for a sample before the start level, 1 waits for that level to be reached, and
    // 2 waits for the end level to be passed.
    int state = 0;
    const auto last = static_cast<std::int64_t>(count) - kEdgeMargin;
    for (std::int64_t i = kEdgeMargin; i < last;) {
        const int v = sign * r[static_cast<std::size_t>(i)];
        if (state == 0) {
            if (v < from) {
                state = 1;
                // Leaves i unchanged, as the other continue statements do, so the same sample is
                // judged again in the new state. A jump across both levels within one sample thus
                // counts as a passage of length 0.
                continue;
            }
        } else if (state == 1) {
            if (v >= from) {
                start = i;
                state = 2;
                continue;
            }
        } else if (v > to) {
            best.Offer(start, i);
            state = 0;
            continue;
        } else if (v < from) {
            // The signal fell back before passing the end level, so timing starts over.
            state = 1;
            start = 0;
        }
        ++i;
    }
    return best.Seconds(dt);
}

}  // namespace

double RiseTime(const ExtremeSlots& slots, RelativeSamples r, std::size_t count, double dt) {
    return EdgeTime(slots, r, count, dt, true);
}

double FallTime(const ExtremeSlots& slots, RelativeSamples r, std::size_t count, double dt) {
    return EdgeTime(slots, r, count, dt, false);
}

double PeakToValleyRatio(const ExtremeSlots& slots, RelativeSamples r, std::size_t count) {
    if (TooShortForEdges(count)) return -1.0;
    const int threshold = slots.high[4];
    const auto last = static_cast<std::int64_t>(count) - kEdgeMargin;
    // State 0 waits for the threshold, 1 climbs to a local peak, and 2 goes down to the next rise.
    // Reading r[i + 1] stays inside the record because the walk stops 10 samples early.
    int state = 0;
    std::size_t peak = 0;
    for (std::int64_t j = kEdgeMargin; j < last; ++j) {
        const auto i = static_cast<std::size_t>(j);
        if (state == 0) {
            if (r[i] >= threshold) state = 1;
        } else if (state == 1) {
            if (r[i + 1] < r[i]) {
                peak = i;
                state = 2;
            }
        } else if (r[i + 1] > r[i]) {
            if (r[i + 1] >= r[peak]) {
                // The signal is back at the peak or above it, so that peak is given up and a new
                // one sought.
                state = 1;
            } else if (i - peak >= 3) {
                // Rises sooner than 3 samples after the peak are passed over. A peak of 200, a
                // valley of 180 and a span of 200 give 0.1.
                const auto d = static_cast<std::int16_t>(r[peak] - r[i]);
                const auto s = static_cast<std::int16_t>(slots.high[3] - slots.low[3]);
                // The valley lies below the peak here, so d is positive and a span of 0 leaves at
                // this test instead of reaching the division.
                if (2 * d > s) return -1.0;
                return static_cast<double>(d) / s;
            }
        }
    }
    return -1.0;
}

std::size_t ComputeMeasurements(const std::int16_t* samples, std::uint32_t count,
                                std::uint8_t channel, std::int16_t pos, std::uint8_t volt,
                                std::uint8_t timeDiv, std::uint32_t mask,
                                double (&row)[kMeasureItemCount], std::uint8_t* records,
                                std::size_t capacity) {
    if (mask == 0 || count == 0) return 0;
    // A division holds 100 samples: at 1 ms per division dt is 10 us.
    const double dt = NanosecondsPerDivision(timeDiv) * 1e-9 * 0.01;
    const double vdiv = MeasureVoltsPerDivision(volt);
    const RelativeSamples r{samples, pos - 255};
    const ExtremeSlots slots = FindExtremeSlots(r, count);
    const CrossingRecord crossings = FindCrossings(slots, r, count);

    for (double& value : row) value = 0.0;
    // Without a full cycle the crossings are all 0, and so are these differences. Crossings 101,
    // 151 and 201 at 10 us per sample give a period of 1 ms, 1 kHz and a duty of 0.5.
    const std::uint32_t cycle = crossings.c2 - crossings.c0;
    const double period = cycle * dt;
    const bool periodic = dt != 0 && crossings.c2 != 0 && period > 0;
    const std::uint32_t high = crossings.c1 - crossings.c0;
    const std::uint32_t low = crossings.c2 - crossings.c1;

    std::size_t written = 0;
    for (int bit = 0; bit < kMeasureItemCount; ++bit) {
        if ((mask & (1u << bit)) == 0) continue;
        // Stays in place for a selected item that cannot be determined, while unselected items
        // remain 0 in row.
        double value = -1.0;
        switch (bit) {
            case kPeakToPeak:
                value = (slots.high[0] - slots.low[0]) * (vdiv * 8 / 255);
                break;
            case kFrequency:
                if (periodic) value = 1 / period;
                break;
            case kMaximum:
                value = Volts(slots.high[0], vdiv);
                break;
            case kMinimum:
                value = Volts(slots.low[0], vdiv);
                break;
            case kPeriod:
                if (periodic) value = period;
                break;
            case kRiseTime:
                value = RiseTime(slots, r, count, dt);
                break;
            case kFallTime:
                value = FallTime(slots, r, count, dt);
                break;
            case kPositiveDuty:
                if (high != 0 && cycle != 0) value = static_cast<double>(high) / cycle;
                break;
            case kNegativeDuty:
                if (low != 0 && cycle != 0) value = static_cast<double>(low) / cycle;
                break;
            case kMiddle:
                value = Volts((slots.high[4] - slots.low[4]) * 0.5 + slots.low[4], vdiv);
                break;
            // Taken against the 0 V level over the whole record, so a DC offset raises it.
            case kRms: {
                double sum = 0.0;
                for (std::uint32_t i = 0; i < count; ++i) {
                    const double v = Volts(r[i], vdiv);
                    sum += v * v;
                }
                value = std::sqrt(sum / count);
                break;
            }
            case kPeakToValley:
                value = PeakToValleyRatio(slots, r, count);
                break;
            case kStdDeviation: {
                double mean = 0.0;
                for (std::uint32_t i = 0; i < count; ++i) mean += static_cast<double>(r[i]) / count;
                double sum = 0.0;
                for (std::uint32_t i = 0; i < count; ++i) {
                    const double d = r[i] - mean;
                    sum += d * d;
                }
                value = std::sqrt(sum / count);
                break;
            }
        }
        row[bit] = value;
        // When records is full, the value still reaches row and just its record is left out.
        if (written + kMeasureRecordBytes <= capacity) {
            PutRecord(records + written, channel, 1u << bit, value);
            written += kMeasureRecordBytes;
        }
    }
    return written;
}

bool FindMeasureRecord(const std::uint8_t* records, std::uint16_t channel, std::uint32_t item,
                       double* value) {
    // Looks at up to 32 places, 448 bytes, whatever was written, so the buffer must be at least
    // that long.
    for (std::size_t n = 0; n < kMeasureRecordsSearched; ++n) {
        const std::uint8_t* at = records + n * kMeasureRecordBytes;
        std::uint32_t recordItem = 0;
        for (int i = 0; i < 4; ++i) recordItem |= static_cast<std::uint32_t>(at[1 + i]) << (8 * i);
        if (at[0] != channel || recordItem != item) continue;
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(at[5 + i]) << (8 * i);
        std::memcpy(value, &bits, sizeof bits);
        return true;
    }
    // The caller's value is left untouched when nothing matches.
    return false;
}

}  // namespace qv::hard
