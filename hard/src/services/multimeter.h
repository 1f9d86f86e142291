// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The instrument's multimeter: function selection and one reading (group 1).
#pragma once

#include <cstdint>

#include "core/device.h"
#include "core/outcome.h"

namespace qv::hard {

Status SetDmmType(Device& device, std::uint16_t function);
Status GetDmmData(Device& device, double* value, std::int16_t* function, std::int16_t* overRange);

}  // namespace qv::hard
