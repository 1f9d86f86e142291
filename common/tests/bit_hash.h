// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The bits of a result, for tests that hold every platform to the same ones: a double's
// bit pattern, and a 64-bit FNV-1a hash over the bytes of values in little-endian order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace qv::common::test {

inline std::uint64_t bits_of(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

class BitHash {
public:
    template <class T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (const unsigned char c : bytes) hash_ = (hash_ ^ c) * 0x100000001b3u;
    }

    template <class T>
    void add_all(const T* values, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) add(values[i]);
    }

    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

}  // namespace qv::common::test
