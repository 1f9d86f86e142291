// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/acquisition.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "scope/frame_format.h"
#include "scope/frame_read.h"
#include "scope/measurements.h"
#include "scope/reconstruction.h"
#include "scope/sample_rate.h"
#include "scope/division_scales.h"

namespace qv::hard {

namespace {

int EnabledChannels(const ScopeSettings& scope) {
    return (scope.chOnOff[0] != 0 ? 1 : 0) + (scope.chOnOff[1] != 0 ? 1 : 0);
}

// Every enabled channel needs an array to write into.
bool ArraysPresent(const ScopeSettings& scope, const void* ch1, const void* ch2) {
    return !(scope.chOnOff[0] != 0 && ch1 == nullptr) && !(scope.chOnOff[1] != 0 && ch2 == nullptr);
}

// Interpolates each enabled channel into one shared work buffer, then copies a window of `length`
// points back over its raw samples. The trigger source goes first because its trigger point may
// move the window for both channels.
void Reconstruct(Device& device, std::int16_t* const out[2], std::uint32_t length, double ratio) {
    const ScopeSettings& scope = device.scope;
    const double h = scope.triggerHPos;
    std::int64_t start = DefaultWindowStart(length, ratio, h);
    // Allocated on first use and kept in the device. Both channels reuse it, so each window must
    // be copied out before the next interpolation.
    if (!device.interpWork) device.interpWork = std::make_unique<std::int16_t[]>(kInterpWorkPoints);
    std::int16_t* work = device.interpWork.get();

    // A trigger source that names no enabled channel leaves the frame as read.
    const std::uint8_t source = scope.triggerSource;
    // The range test must come first: it keeps source within the two entries of chOnOff.
    if (source > 1 || scope.chOnOff[source] == 0) return;
    const int order[2] = {source, 1 - source};
    for (const int c : order) {
        if (scope.chOnOff[c] == 0) continue;
        SincInterpolate(out[c], work, h, ratio, length, device.sincTable);
        // At ratios up to 4 no trigger search is made and the default window start stands.
        if (c == source && ratio > 4) {
            start = FindTriggerPoint(work, h, scope.triggerSlope == 1, scope.triggerVPos, length, ratio);
        }
        // The second channel is cut where the first was, so both stay aligned.
        std::memcpy(out[c], work + ClampWindowStart(start, length), length * sizeof(std::int16_t));
    }
}

// Runs after any reconstruction, so it measures the samples the caller receives. Records are
// packed: channel 1 starts where channel 0 ended, or at 0 if channel 0 was skipped.
void Measure(Device& device, std::int16_t* const out[2], std::uint32_t length) {
    const ScopeSettings& scope = device.scope;
    std::size_t offset = 0;
    for (int c = 0; c < 2; ++c) {
        // A skipped channel keeps whatever its measureRows entry held before.
        if (scope.chOnOff[c] == 0 || device.measureItemMask[c] == 0) continue;
        if (!device.measureRecords) {
            device.measureRecords = std::make_unique<std::uint8_t[]>(kMeasureRecordsCapacity);
        }
        offset += ComputeMeasurements(out[c], length, static_cast<std::uint8_t>(c), scope.chPos[c], scope.chVolt[c],
                                      scope.timeDiv, device.measureItemMask[c], device.measureRows[c],
                                      device.measureRecords.get() + offset, kMeasureRecordsCapacity - offset);
    }
}

}  // namespace

Status GetSourceData(Device& device, std::int16_t* out1, std::int16_t* out2, std::uint32_t length) {
    const ScopeSettings& scope = device.scope;
    if (!ArraysPresent(scope, out1, out2)) return Status::BadArgument;
    const double ratio = InterpolationRatio(scope.timeDiv, EnabledChannels(scope));
    // Checked before the frame read, so a bad length costs no traffic and leaves the arrays
    // untouched.
    if (ratio > 1 && !ReconstructLengthFits(length, ratio)) return Status::BadArgument;
    if (const Status s = ReadScopeFrame(device, out1, out2); s != Status::Ok) return s;
    std::int16_t* const out[2] = {out1, out2};
    if (ratio > 1) Reconstruct(device, out, length, ratio);
    Measure(device, out, length);
    return Status::Ok;
}

Status GetRealData(Device& device, float* volts1, float* volts2, std::uint32_t length) {
    const ScopeSettings& scope = device.scope;
    if (!ArraysPresent(scope, volts1, volts2)) return Status::BadArgument;
    // Stricter than GetSourceData, which does not itself reject zero channels or a zero length.
    if (EnabledChannels(scope) == 0 || length == 0) return Status::BadArgument;
    // The frame itself is 1200 samples even when fewer volts are asked for.
    const std::size_t capacity = std::max<std::size_t>(length, kFrameSamples);
    // An empty vector marks a disabled channel from here on; an enabled one holds at least 1200
    // samples, so it is never empty.
    std::vector<std::int16_t> temp[2];
    for (int c = 0; c < 2; ++c) {
        if (scope.chOnOff[c] != 0) temp[c].assign(capacity, 0);
    }
    if (const Status s = GetSourceData(device, temp[0].empty() ? nullptr : temp[0].data(),
                                       temp[1].empty() ? nullptr : temp[1].data(), length);
        s != Status::Ok) {
        return s;
    }
    float* const volts[2] = {volts1, volts2};
    for (int c = 0; c < 2; ++c) {
        if (temp[c].empty()) continue;
        // 32 sample steps per division.
        const double scale = MillivoltsPerDivision(scope.chVolt[c]) * 0.00003125;
        // The zero level is the position counted down from 255. With chPos 127 it is 128; at volt
        // index 5 (500 mV) a step is 0.015625 V, so sample 160 becomes 32 x 0.015625 = 0.5 V.
        const auto zero = static_cast<std::int16_t>(255 - scope.chPos[c]);
        for (std::uint32_t i = 0; i < length; ++i) {
            volts[c][i] = static_cast<float>((temp[c][i] - zero) * scale);
        }
    }
    return Status::Ok;
}

// Works from cached settings without asking the instrument. The caller gets the full double, while
// the device keeps a copy rounded to float.
double UpdateSampleRate(Device& device) {
    const double rate = SampleRate(device.scope.timeDiv, EnabledChannels(device.scope));
    device.sampleRate = static_cast<float>(rate);
    return rate;
}

}  // namespace qv::hard
