// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Calls the software trigger exports with arguments decoded from the input,
// buffers sized as the header documents them.
//
// Input: op (1 byte: 0 search in interpolated data, 1 correction in a raw
// record, 2 window cut), the settings record (28 bytes), then per op the factor
// (see Input::factor) or the position, and finally the samples.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_input.h"

namespace {

using qv::soft::fuzz::Input;
using qv::soft::fuzz::kWindow;
using qv::soft::fuzz::LongRecord;

constexpr std::uint32_t kShortRecord = 1u << 16;
// The cut takes its source to hold L + 72528 samples.
constexpr std::size_t kCopyReach = 72528;

template <class T>
std::unique_ptr<T[]> exact(std::size_t n) {
    return std::unique_ptr<T[]>(new T[n]());
}

void search(Input& in, const CaptureControl& ctl) {
    const double x = in.factor();
    auto samples = exact<std::uint16_t>(kWindow);
    in.fill(samples.get(), kWindow);
    static_cast<void>(dsoSFFindTrigger(samples.get(), nullptr, &ctl, x));
}

void shake(Input& in, CaptureControl ctl) {
    const std::uint32_t len = ctl.recordLength;
    std::unique_ptr<std::uint16_t[]> owned;
    const std::uint16_t* record = nullptr;
    if (len <= kShortRecord || !LongRecord::get().usable()) {
        if (len > kShortRecord) ctl.recordLength = kShortRecord;
        owned = exact<std::uint16_t>(ctl.recordLength);
        in.fill(owned.get(), ctl.recordLength);
        record = owned.get();
    } else {
        const std::uint64_t c = static_cast<std::uint64_t>(len) * ctl.triggerPosPercent / 100;
        record = LongRecord::get().record(len, in, c > 64 ? c - 64 : 0);
    }
    static_cast<void>(dsoSFFindTriggerShake(record, &ctl));
}

void cut(Input& in, CaptureControl ctl) {
    ctl.recordLength = qv::soft::fuzz::bounded(ctl.recordLength, kShortRecord);
    const auto position = static_cast<std::int32_t>(in.u32());
    const bool inPlace = in.u8() % 2 == 1;
    const std::size_t len = ctl.recordLength;
    auto src = exact<std::uint16_t>(len + kCopyReach);
    in.fill(src.get(), len + kCopyReach);
    if (inPlace) {
        dsoSFFindTriggerCopy(src.get(), src.get(), &ctl, position);
        return;
    }
    auto dst = exact<std::uint16_t>(len);
    dsoSFFindTriggerCopy(src.get(), dst.get(), &ctl, position);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint8_t op = in.u8();
    const CaptureControl ctl = in.capture();
    switch (op % 3) {
    case 0: search(in, ctl); break;
    case 1: shake(in, ctl); break;
    default: cut(in, ctl); break;
    }
    LongRecord::get().clear();
    return 0;
}
