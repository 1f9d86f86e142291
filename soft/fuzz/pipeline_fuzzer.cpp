// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Calls the channel alignment exports and the one-call pipeline with arguments
// decoded from the input, buffers sized as the header documents them.
//
// Input: op (1 byte: 0 pipeline, 1 alignment by model code, 2 alignment by
// channel pattern), the settings record (28 bytes), four positions (4 x 4
// bytes), then per op: pipeline: method (2), call count (1) and a channel
// index (2) per call, then the samples; alignment by model code: time base,
// reference and model (4 bytes each); by channel pattern: model (4 bytes).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_input.h"

namespace {

using qv::soft::fuzz::Input;

// dsoSFInsert writes L samples and allocates L + 39760: one input stays fast.
constexpr std::uint32_t kShortRecord = 1u << 16;

void pipeline(Input& in, CaptureControl ctl, std::int32_t* positions) {
    ctl.recordLength = qv::soft::fuzz::bounded(ctl.recordLength, kShortRecord);
    const std::uint16_t method = in.u16();
    const int calls = 1 + in.u8() % 4;
    std::uint16_t channels[4];
    for (int i = 0; i < calls; ++i) channels[i] = in.u16();
    const std::size_t len = ctl.recordLength;
    std::unique_ptr<std::uint16_t[]> src(new std::uint16_t[len]());
    std::unique_ptr<std::uint16_t[]> dst(new std::uint16_t[len]());
    in.fill(src.get(), len);
    // The calls of one frame share the position array, trigger source first.
    for (int i = 0; i < calls; ++i) dsoSFInsert(src.get(), dst.get(), &ctl, method, channels[i], positions);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint8_t op = in.u8();
    const CaptureControl ctl = in.capture();
    std::int32_t positions[4];
    for (auto& p : positions) p = static_cast<std::int32_t>(in.u32());
    switch (op % 3) {
    case 0: pipeline(in, ctl, positions); break;
    case 1: {
        const std::uint32_t timeBase = in.u32();
        const std::uint32_t reference = in.u32();
        dsoGetSoftTriggerPos(timeBase, reference, positions, in.u32());
        break;
    }
    default: dsoGetSoftTriggerPosNew(&ctl, positions, in.u32()); break;
    }
    return 0;
}
