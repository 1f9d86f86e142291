// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One instrument as the code below the exports sees it: its state, its TCP
// link and its place in the table (for the reason lines).
//
// The export shims look a device up once, from the index a caller gave, and
// hand it down; nothing below them looks the index up again. Calls for one
// device must not overlap (the documented rule of the exports); calls for
// different devices may run on different threads.
#pragma once

#include <cstdint>

#include "core/device_state.h"
#include "transport/tcp_link.h"

namespace qv::hard {

class Device : public DeviceState {
public:
    explicit constexpr Device(std::uint16_t index) : link(index), index_(index) {}
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The table index callers name this device by.
    std::uint16_t index() const { return index_; }

    // Back to the load values: state reset, socket closed.
    void Reset() {
        static_cast<DeviceState&>(*this) = DeviceState{};
        link.Reset();
    }

    TcpLink link;

private:
    std::uint16_t index_;
};

}  // namespace qv::hard
