// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A control transfer's setup packet as a simulated device receives it, and
// the outcome it answers with.
#pragma once

#include <cstdint>

#include "qv/platform/usb_sim_protocol.h"

namespace qv::sim {

using BusStatus = platform::usbsim::Status;

struct ControlSetup {
    std::uint8_t requestType = 0;
    std::uint8_t request = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;
    std::uint16_t length = 0;
};

}  // namespace qv::sim
