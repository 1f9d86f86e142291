// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Whether a frame as read triggered. The instrument reports no trigger
// flag: a triggered frame has its trigger source channel crossing the
// trigger level with the set slope at the trigger point (round(h * N) of
// the N points read, h the horizontal position), while a frame with no
// trigger runs free and crosses there only by chance.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "qv/client/scope_settings.h"

namespace qvscope {

// Points either side of the trigger point where the crossing may lie: the
// library places it "to within a point or two".
inline constexpr int kTriggerPointTolerance = 3;
// Codes by which the crossing may miss the level: the instrument's coarser
// 0..200 level scale and the stretch of its bytes round it.
inline constexpr int kTriggerLevelTolerance = 1;

// True when the trigger source channel's samples cross the level with the
// slope within the tolerances above; empty when the frame cannot tell: the
// channel is off, the frame is not drawn against time (ViewOf: XY, or roll
// at its slow time bases), the trigger point lies outside the record, or the
// record is too short.
std::optional<bool> FrameTriggered(const std::array<std::vector<std::int16_t>, 2>& samples,
                                   const qv::client::ScopeSettings& settings);

}  // namespace qvscope
