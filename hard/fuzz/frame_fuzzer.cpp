// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Feeds an arbitrary settings block and waveform frame to QVHardDll's decoding
// of them, as a broken or hostile instrument might send: the 21-byte settings
// block is unpacked, the frame's sample bytes are unpacked for the enabled
// channels, then reconstructed and measured the way the acquisition call does.
//
// Input: the settings block (21 bytes), the caller's length (4 bytes), the
// measurement item masks of both channels (2 x 4 bytes), then the frame's
// sample bytes (repeated to fill the frame).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "scope/frame_format.h"
#include "scope/measurements.h"
#include "scope/reconstruction.h"
#include "scope/sample_rate.h"
#include "scope/division_scales.h"
#include "scope/scope_settings.h"
#include "scope/settings_block_codec.h"

namespace {

using namespace qv::hard;

constexpr std::size_t kHeader = kRawSettingsSize + 4 + 8;

std::uint32_t Le32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The reconstruction of the acquisition call, for the trigger source first.
void Reconstruct(const ScopeSettings& s, std::int16_t* const out[2], std::uint32_t length, double ratio) {
    static SincTableCache table;
    static const std::unique_ptr<std::int16_t[]> work(new std::int16_t[kInterpWorkPoints]());
    const double h = s.triggerHPos;
    std::int64_t start = DefaultWindowStart(length, ratio, h);
    const std::uint8_t source = s.triggerSource;
    if (source > 1 || s.chOnOff[source] == 0) return;
    const int order[2] = {source, 1 - source};
    for (const int c : order) {
        if (s.chOnOff[c] == 0) continue;
        SincInterpolate(out[c], work.get(), h, ratio, length, table);
        if (c == source && ratio > 4)
            start = FindTriggerPoint(work.get(), h, s.triggerSlope == 1, s.triggerVPos, length, ratio);
        std::memcpy(out[c], work.get() + ClampWindowStart(start, length), length * sizeof(std::int16_t));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) return 0;
    ScopeSettings s;
    std::memcpy(s.rawSettings.data(), data, kRawSettingsSize);
    scope_settings::Unpack(s);
    const std::uint32_t length = Le32(data + kRawSettingsSize);
    const std::uint32_t masks[2] = {Le32(data + kRawSettingsSize + 4), Le32(data + kRawSettingsSize + 8)};

    const int channels = (s.chOnOff[0] != 0 ? 1 : 0) + (s.chOnOff[1] != 0 ? 1 : 0);
    static_cast<void>(SampleRate(s.timeDiv, channels));
    const double ratio = InterpolationRatio(s.timeDiv, channels);
    if (ratio > 1 && !ReconstructLengthFits(length, ratio)) return 0;
    // Each enabled channel's array holds max(length, 1200) samples; the frame is
    // read only for lengths the acquisition call accepts.
    if (length > kInterpWorkPoints) return 0;
    const std::size_t capacity = std::max<std::size_t>(length, kFrameSamples);

    std::vector<std::uint8_t> frame(FrameSampleBytes(2));
    const std::size_t have = size - kHeader;
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = have == 0 ? 0 : data[kHeader + i % have];
    static_cast<void>(IsNotReadyChunk(frame.data()));

    std::unique_ptr<std::int16_t[]> arrays[2];
    std::int16_t* out[2] = {nullptr, nullptr};
    for (int c = 0; c < 2; ++c) {
        if (s.chOnOff[c] == 0) continue;
        arrays[c].reset(new std::int16_t[capacity]());
        out[c] = arrays[c].get();
    }
    if (channels > 0) UnpackFrame(frame.data(), s.chOnOff[0] != 0, s.chOnOff[1] != 0, s.timeDiv, out[0], out[1]);
    if (ratio > 1) Reconstruct(s, out, length, ratio);

    static std::uint8_t records[kMeasureRecordsCapacity];
    std::size_t offset = 0;
    for (int c = 0; c < 2; ++c) {
        if (out[c] == nullptr || masks[c] == 0) continue;
        double row[kMeasureItemCount];
        offset += ComputeMeasurements(out[c], length, static_cast<std::uint8_t>(c), s.chPos[c], s.chVolt[c],
                                      s.timeDiv, masks[c], row, records + offset, kMeasureRecordsCapacity - offset);
        if (offset > kMeasureRecordsCapacity) __builtin_trap();
        double value = 0.0;
        static_cast<void>(FindMeasureRecord(records, static_cast<std::uint16_t>(c), masks[c] & 0x1F, &value));
        static_cast<void>(MillivoltsPerDivision(s.chVolt[c]));
    }
    return 0;
}
