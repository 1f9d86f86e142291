// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Calls the channel data utilities with arguments decoded from the input,
// buffers sized as the header documents them.
//
// Input: op (1 byte, one per export, see the switch), a count (4 bytes, kept
// within kMaxCount by bounded() unless the export reads only part of its
// buffer), the export's other arguments in the order of its signature, and
// finally the samples.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_input.h"

namespace {

using qv::soft::fuzz::Input;
using qv::soft::fuzz::LongRecord;

// The limit for counts that size a buffer. Any larger value folds to value % 4097, so 65537
// becomes 4082, while 65536 itself is kept.
constexpr std::uint32_t kMaxCount = 1u << 16;

template <class T>
std::unique_ptr<T[]> exact(std::size_t n) {
    // The trailing () zeroes the elements, so entries an export leaves unwritten still have a
    // defined value. With n = 0 the pointer is still non-null, so an empty record does not turn
    // into the null-buffer case.
    return std::unique_ptr<T[]>(new T[n]());
}

// Filling does not advance the input: each buffer starts at the same unread byte. Scalar arguments
// must therefore be read before the first call.
template <class T>
std::unique_ptr<T[]> filled(Input& in, std::size_t n) {
    auto p = exact<T>(n);
    in.fill(p.get(), n);
    return p;
}

// Nothing orders the edges, so inverted and zero-width rectangles reach the screen mapping too.
QVRect rect(Input& in) {
    QVRect r;
    r.left = static_cast<std::int32_t>(in.u32());
    r.top = static_cast<std::int32_t>(in.u32());
    r.right = static_cast<std::int32_t>(in.u32());
    r.bottom = static_cast<std::int32_t>(in.u32());
    return r;
}

// A tolerance: the next four bytes as a float, or a real number of Input::factor.
float tolerance(Input& in) {
    // An even selector uses five input bytes in all; an odd one passes on to factor(), whose own
    // first byte decides how many follow.
    if (in.u8() % 2 == 0) return in.f32();
    return static_cast<float>(in.factor());
}

void alternate(Input& in, std::uint32_t count, bool four) {
    // Left unrestricted, so percentages above 100 exercise the export's own limit.
    const std::uint16_t percent = in.u16();
    const std::uint32_t unused = in.u32();
    auto out = exact<std::uint16_t>(count);
    auto a = filled<std::uint16_t>(in, count);
    auto b = filled<std::uint16_t>(in, count);
    if (!four) {
        dsoSFProcessALTData(out.get(), a.get(), b.get(), count, percent, static_cast<std::uint16_t>(unused));
        return;
    }
    auto c = filled<std::uint16_t>(in, count);
    auto d = filled<std::uint16_t>(in, count);
    dsoSFProcessALTData4CH(out.get(), a.get(), b.get(), c.get(), d.get(), count, percent, unused);
}

// Takes the centre unfolded, because the export reads just 600 samples around it, however far into
// the record they lie.
void fft_source(Input& in, std::uint32_t centre) {
    auto out = exact<std::uint16_t>(600);
    // The samples must reach centre + 299.
    const std::uint64_t need = std::uint64_t{centre} + 300;
    if (need <= kMaxCount || !LongRecord::get().usable() || need > LongRecord::kSamples) {
        // A centre up to 65236 is kept. Without the long mapping a larger one is folded: 70000
        // becomes 4464, with a buffer of 4764 samples.
        const std::uint32_t c = need <= kMaxCount ? centre : centre % kMaxCount;
        auto samples = filled<std::uint16_t>(in, std::size_t{c} + 300);
        dsoSFGetFFTSrcData(samples.get(), c, out.get());
        return;
    }
    const auto len = static_cast<std::uint32_t>(need);
    // record() moves the patch back so that it ends with the record. For centre 100000 the length
    // is 100300 and the requested start 99700 becomes 96204, so the export's window reads the last
    // 600 of the 4096 patch samples.
    const std::uint16_t* samples = LongRecord::get().record(len, in, centre > 300 ? centre - 300 : 0);
    dsoSFGetFFTSrcData(samples, centre, out.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::uint8_t op = in.u8();
    const std::uint32_t raw = in.u32();
    // Both forms are kept: count sizes buffers, while raw serves the cases that need the full
    // 32-bit value. These four bytes are consumed for every op, even where neither is used.
    const std::uint32_t count = qv::soft::fuzz::bounded(raw, kMaxCount);
    // Op bytes wrap, so 16 selects case 1. Changing the modulus changes which export existing
    // seeds reach.
    switch (op % 15) {
    case 0: alternate(in, count, false); break;
    case 1: alternate(in, count, true); break;
    case 2: {
        const QVRect r = rect(in);
        const auto x = static_cast<std::int32_t>(in.u32());
        const std::uint32_t unused = in.u32();
        const auto offset = static_cast<std::int16_t>(in.u16());
        // C++ does not fix the order in which arguments are evaluated, so a call holds at most one
        // read from the input; earlier ones go into locals first.
        static_cast<void>(QVGetTracePoint(r, x, unused, offset, in.u16()));
        break;
    }
    case 3: {
        const QVRect r = rect(in);
        QVPoint p;
        p.x = static_cast<std::int32_t>(in.u32());
        p.y = static_cast<std::int32_t>(in.u32());
        const std::uint32_t shown = in.u32();
        const std::uint32_t length = in.u32();
        static_cast<void>(QVGetTracePointIndex(r, p, shown, length, in.u16()));
        break;
    }
    case 4: static_cast<void>(QVPosConvertToScale(static_cast<std::int32_t>(raw), static_cast<std::int32_t>(in.u32()))); break;
    case 5: {
        const std::uint16_t timeBase = in.u16();
        const std::uint32_t unused = in.u32();
        const std::uint16_t mask = in.u16();
        static_cast<void>(dsoSFGetSampleRate(timeBase, unused, mask, in.u16()));
        break;
    }
    case 6: static_cast<void>(dsoSFGetFFTSa(in.factor())); break;
    case 7: {
        const std::uint16_t timeBase = in.u16();
        const std::uint16_t divisor = in.u16();
        static_cast<void>(dsoSFGetMiniScopeFFTSa(timeBase, divisor, in.u16()));
        break;
    }
    case 8: {
        const std::uint16_t operation = in.u16();
        auto a = filled<std::int16_t>(in, count);
        auto b = filled<std::int16_t>(in, count);
        auto out = exact<std::int16_t>(count);
        dsoSFMathOperate(operation, a.get(), b.get(), out.get(), count);
        break;
    }
    case 9: {
        // The group size n sizes no buffer and stays unbounded, zero included; m sizes the output
        // and is folded.
        const std::uint32_t n = in.u32();
        const std::uint32_t rawM = in.u32();
        const std::uint32_t m = qv::soft::fuzz::bounded(rawM, kMaxCount);
        auto out = exact<std::uint16_t>(m);
        auto samples = filled<std::uint16_t>(in, count);
        dsoSFChooseData(samples.get(), count, n, out.get(), m);
        break;
    }
    case 10: fft_source(in, raw); break;
    case 11: {
        const float h = tolerance(in);
        const float v = tolerance(in);
        auto samples = filled<std::int16_t>(in, count);
        auto mask = exact<std::int16_t>(2 * std::size_t{count});
        dsoSFCalPassFailData(samples.get(), count, mask.get(), h, v);
        // The verdict is not checked: limits wrap in 16 bits, so a record can fail its own mask.
        // An infinite v adds -1, for example.
        static_cast<void>(dsoSFPassFail(mask.get(), samples.get(), count));
        break;
    }
    case 12: {
        // Limits come straight from the input here, so an upper one may lie below its lower one.
        auto mask = filled<std::int16_t>(in, 2 * std::size_t{count});
        auto samples = filled<std::int16_t>(in, count);
        static_cast<void>(dsoSFPassFail(mask.get(), samples.get(), count));
        break;
    }
    case 13: {
        auto samples = filled<std::uint16_t>(in, count);
        const std::uint32_t result = dsoAdjustSquareWave(samples.get(), count);
        // The export returns count in every case, 0 included; the trap makes any other result a
        // crash the fuzzer reports.
        if (result != count) __builtin_trap();
        break;
    }
    default: dsoAdjustADC(raw, in.u32()); break;
    }
    // Needed after fft_source, which leaves its patch in place; the next record() would overwrite
    // the patch pointer and those pages would stay resident.
    LongRecord::get().clear();
    return 0;
}
