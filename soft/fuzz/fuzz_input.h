// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Turning a fuzzer's bytes into the arguments of QVSoftDll's exports.
//
// Everything is read from the front, little-endian, so a seed can be written by
// hand: an exhausted input reads as zeros. Buffers are sized exactly as the
// header documents, so AddressSanitizer reports any access beyond them.
#pragma once

#include <sys/mman.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "QVSoftDll.h"

namespace qv::soft::fuzz {

inline constexpr std::size_t kWindow = 73728;
inline constexpr std::size_t kLinearExtra = 39760;

// A length read from the input, kept at most `cap`: larger values fold into
// 0..4096, which is where most mutated lengths then land (fast inputs), while a
// length up to the cap is still reached when the input asks for it.
inline std::uint32_t bounded(std::uint32_t value, std::uint32_t cap) {
    return value <= cap ? value : value % 4097u;
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t u8() { return next_ < size_ ? data_[next_++] : 0; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(u16()) | (static_cast<std::uint32_t>(u16()) << 16); }
    float f32() {
        const std::uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double f64() {
        const std::uint64_t bits = static_cast<std::uint64_t>(u32()) | (static_cast<std::uint64_t>(u32()) << 32);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // The settings record, field by field (28 bytes).
    CaptureControl capture() {
        CaptureControl c{};
        c.channelMask = u16();
        c.timeBase = u16();
        c.triggerSource = u16();
        c.triggerPosPercent = u16();
        c.triggerLevel = u16();
        c.triggerSlope = static_cast<std::int16_t>(u16());
        c.reserved1 = u32();
        c.recordLength = u32();
        c.reserved2 = u32();
        c.positionOnly = static_cast<std::int16_t>(u16());
        u16();  // padding
        return c;
    }

    // A real number chosen by one byte: the factor table, a hostile value, a
    // small fraction, or the next eight bytes as they are.
    double factor() {
        const std::uint8_t how = u8();
        switch (how % 4) {
        case 0: return f64();
        case 1: {
            const std::uint16_t tb = u16();
            return dsoSFGetInsertNum(tb, 0, u16());
        }
        case 2: return static_cast<double>(u32()) / 65536.0;
        default: {
            static const double kHostile[] = {0.0,
                                              -0.0,
                                              -1.0,
                                              1.0,
                                              std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(),
                                              std::numeric_limits<double>::quiet_NaN(),
                                              1e300,
                                              -1e300,
                                              std::numeric_limits<double>::max(),
                                              std::numeric_limits<double>::denorm_min(),
                                              -std::numeric_limits<double>::denorm_min(),
                                              1e-300,
                                              73728.0,
                                              73727.5,
                                              9223372036854775807.0,
                                              -9223372036854775808.0,
                                              4294967296.0,
                                              1.0000000000000002,
                                              0.9999999999999999,
                                              2147483648.0};
            return kHostile[u8() % (sizeof kHostile / sizeof kHostile[0])];
        }
        }
    }

    // n samples: the rest of the input repeated (zeros when there is none).
    template <class Sample>
    std::vector<Sample> samples(std::size_t n) {
        std::vector<Sample> out(n);
        fill(out.data(), n);
        return out;
    }
    template <class Sample>
    void fill(Sample* out, std::size_t n) {
        const std::size_t have = (size_ - next_) / sizeof(Sample);
        if (have == 0) {
            std::fill(out, out + n, Sample{});
            return;
        }
        // The first copy from the input, then doubling copies of what is already there.
        std::size_t done = have < n ? have : n;
        std::memcpy(out, data_ + next_, done * sizeof(Sample));
        while (done < n) {
            const std::size_t more = done < n - done ? done : n - done;
            std::memcpy(out + done, out, more * sizeof(Sample));
            done += more;
        }
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

// A record of any 32-bit length for the exports that read only a window of it:
// zeros in 2^32 samples of address space that end at an inaccessible page, so a
// record of L samples ends exactly where a read past it faults. A patch of the
// input's samples is laid where the caller asks; only the patch takes memory,
// and it is given back after each input.
class LongRecord {
public:
    static constexpr std::size_t kSamples = std::size_t{1} << 32;
    static constexpr std::size_t kPatch = 4096;

    static LongRecord& get() {
        static LongRecord record;
        return record;
    }
    bool usable() const { return base_ != nullptr; }

    // A record of `length` samples, with the input's samples from index `at` on
    // (at most kPatch of them, kept inside the record).
    const std::uint16_t* record(std::uint32_t length, Input& in, std::uint64_t at) {
        std::uint16_t* begin = base_ + (kSamples - length);
        const std::size_t n = length < kPatch ? length : kPatch;
        if (at > length - n) at = length - n;
        patch_ = begin + at;
        patchSize_ = n;
        in.fill(patch_, n);
        return begin;
    }
    void clear() {
        if (patch_ == nullptr) return;
        constexpr std::uintptr_t kPage = 4096;
        const auto from = reinterpret_cast<std::uintptr_t>(patch_) / kPage * kPage;
        const auto to = reinterpret_cast<std::uintptr_t>(patch_ + patchSize_);
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
        patch_ = nullptr;
    }

private:
    LongRecord() {
        const std::size_t bytes = kSamples * sizeof(std::uint16_t);
        void* p = mmap(nullptr, bytes + 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
        if (p == MAP_FAILED) return;
        base_ = static_cast<std::uint16_t*>(p);
        mprotect(static_cast<char*>(p) + bytes, 4096, PROT_NONE);
        // Small pages only: a patch must not pull in a huge page that clear() then
        // gives back only in part.
        madvise(p, bytes, MADV_NOHUGEPAGE);
    }
    std::uint16_t* base_ = nullptr;
    std::uint16_t* patch_ = nullptr;
    std::size_t patchSize_ = 0;
};

}  // namespace qv::soft::fuzz
