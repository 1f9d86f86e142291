#include "scope/acquisition.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/device_table.h"
#include "scope/frame_format.h"
#include "scope/frame_read.h"
#include "scope/measurements.h"
#include "scope/reconstruction.h"
#include "scope/sample_rate.h"
#include "scope/scales.h"

namespace qv::hard {

namespace {

// One sinc table per slot: a slot is driven by one thread at a time, so two
// threads reconstructing for different devices never touch the same table.
SincTableCache g_sincTables[kDeviceCount];

int EnabledChannels(const ScopeSettings& scope) {
    return (scope.chOnOff[0] != 0 ? 1 : 0) + (scope.chOnOff[1] != 0 ? 1 : 0);
}

void Reconstruct(std::uint16_t dev, std::int16_t* const out[2], std::uint32_t length, double ratio) {
    DeviceSlot& slot = Slot(dev);
    const ScopeSettings& scope = slot.scope;
    const double h = scope.triggerHPos;
    std::int64_t start = DefaultWindowStart(length, ratio, h);
    if (!slot.interpWork) slot.interpWork = std::make_unique<std::int16_t[]>(kInterpWorkPoints);
    std::int16_t* work = slot.interpWork.get();

    // A trigger source that names no enabled channel leaves the frame as read.
    const std::uint8_t source = scope.triggerSource;
    if (source > 1 || scope.chOnOff[source] == 0) return;
    const int order[2] = {source, 1 - source};
    for (const int c : order) {
        if (scope.chOnOff[c] == 0) continue;
        SincInterpolate(out[c], work, h, ratio, length, g_sincTables[dev]);
        if (c == source && ratio > 4) {
            start = FindTriggerPoint(work, h, scope.triggerSlope == 1, scope.triggerVPos, length, ratio);
        }
        // The second channel is cut where the first was, so both stay aligned.
        std::memcpy(out[c], work + ClampWindowStart(start, length), length * sizeof(std::int16_t));
    }
}

void Measure(std::uint16_t dev, std::int16_t* const out[2], std::uint32_t length) {
    DeviceSlot& slot = Slot(dev);
    const ScopeSettings& scope = slot.scope;
    std::size_t offset = 0;
    for (int c = 0; c < 2; ++c) {
        if (scope.chOnOff[c] == 0 || slot.measureItemMask[c] == 0) continue;
        if (!slot.measureRecords) slot.measureRecords = std::make_unique<std::uint8_t[]>(kMeasureRecordsCapacity);
        offset += ComputeMeasurements(out[c], length, static_cast<std::uint8_t>(c), scope.chPos[c], scope.chVolt[c],
                                      scope.timeDiv, slot.measureItemMask[c], MeasureTable[dev][c],
                                      slot.measureRecords.get() + offset, kMeasureRecordsCapacity - offset);
    }
}

}  // namespace

std::int16_t GetSourceData(std::uint16_t dev, std::int16_t* out1, std::int16_t* out2, std::uint32_t length) {
    const ScopeSettings& scope = Slot(dev).scope;
    const double ratio = InterpolationRatio(scope.timeDiv, EnabledChannels(scope));
    if (ratio > 1 && !ReconstructLengthFits(length, ratio)) return 0;
    if (ReadScopeFrame(dev, out1, out2) == 0) return 0;
    std::int16_t* const out[2] = {out1, out2};
    if (ratio > 1) Reconstruct(dev, out, length, ratio);
    Measure(dev, out, length);
    return 1;
}

std::int16_t GetRealData(std::uint16_t dev, float* volts1, float* volts2, std::uint32_t length) {
    const ScopeSettings& scope = Slot(dev).scope;
    if (EnabledChannels(scope) == 0 || length == 0) return 0;
    // The frame itself is 1200 samples even when fewer volts are asked for.
    const std::size_t capacity = std::max<std::size_t>(length, kFrameSamples);
    std::vector<std::int16_t> temp[2];
    for (int c = 0; c < 2; ++c) {
        if (scope.chOnOff[c] != 0) temp[c].assign(capacity, 0);
    }
    if (GetSourceData(dev, temp[0].empty() ? nullptr : temp[0].data(), temp[1].empty() ? nullptr : temp[1].data(),
                      length) == 0) {
        return 0;
    }
    float* const volts[2] = {volts1, volts2};
    for (int c = 0; c < 2; ++c) {
        if (temp[c].empty()) continue;
        // 32 sample steps per division.
        const double scale = MillivoltsPerDivision(scope.chVolt[c]) * 0.00003125;
        const auto zero = static_cast<std::int16_t>(255 - scope.chPos[c]);
        for (std::uint32_t i = 0; i < length; ++i) {
            volts[c][i] = static_cast<float>((temp[c][i] - zero) * scale);
        }
    }
    return 1;
}

double UpdateSampleRate(std::uint16_t dev) {
    DeviceSlot& slot = Slot(dev);
    const double rate = SampleRate(slot.scope.timeDiv, EnabledChannels(slot.scope));
    slot.sampleRate = static_cast<float>(rate);
    return rate;
}

}  // namespace qv::hard
