// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Small helpers shared by the device services tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/device_table.h"
#include "qv/platform/fake_clock.h"
#include "usb_instrument_setup.h"

namespace qv::hard::test {

using Bytes = std::vector<std::uint8_t>;

// A reply cut to `size` bytes, zero but for the given (offset, value) pairs
// (pairs beyond the cut are dropped, as a short reply drops them).
inline Bytes ReplyOf(std::size_t size, std::initializer_list<std::pair<std::size_t, std::uint8_t>> at = {}) {
    Bytes b(64, 0);
    for (const auto& [offset, value] : at) b.at(offset) = value;
    b.resize(size);
    return b;
}

// A reply of `size` bytes carrying `text` from `offset` on.
inline Bytes ReplyText(std::size_t size, std::size_t offset, const std::string& text) {
    Bytes b(size, 0);
    for (std::size_t i = 0; i < text.size() && offset + i < size; ++i) b[offset + i] = static_cast<std::uint8_t>(text[i]);
    return b;
}

// One scripted USB instrument at slot 3 and a manual clock (sleeps return at once).
class UsbServicesTest : public ::testing::Test {
protected:
    static constexpr std::uint16_t kDev = 3;
    UsbInstrumentSetup usb{kDev};
    platform::FakeClock clock;

    platform::FakeInstrument& inst() { return usb.instrument(); }
    Device& slot() { return DeviceAt(kDev); }
    std::vector<Bytes> chunks() { return inst().WrittenChunks(); }
};

}  // namespace qv::hard::test
