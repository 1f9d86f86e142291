// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The one-call interpolation pipeline and the method dispatch.
#pragma once

#include <cstdint>

#include "QVSoftDll.h"

namespace qv::soft {

// Size of dsoSFInsert's work buffer for a record of `length` samples.
std::uint64_t pipeline_work_size(std::uint32_t length);

void process_insert(const std::uint16_t* src, std::uint16_t* dst, const CaptureControl& ctl, std::uint16_t method,
                    const double* table);
void insert(const std::uint16_t* src, std::uint16_t* dst, const CaptureControl& ctl, std::uint16_t method,
            std::uint16_t channel, std::int32_t* positions);

}  // namespace qv::soft
