// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "pipeline.h"

#include <algorithm>
#include <vector>

#include "alignment.h"
#include "capture.h"
#include "insert_factor.h"
#include "interpolate.h"
#include "sinc_table_cache.h"
#include "trigger.h"

namespace qv::soft {

namespace {

// The trigger search of the pipeline always assumes this factor, whatever was used.
constexpr double kSearchFactor = 4.0;
constexpr std::uint16_t kPipelineModel = 584;

}  // namespace

std::uint64_t pipeline_work_size(std::uint32_t length) {
    return std::max<std::uint64_t>(static_cast<std::uint64_t>(length) + kLinearExtra, kWindow);
}

void process_insert(const std::uint16_t* src, std::uint16_t* dst, const CaptureControl& ctl, std::uint16_t method,
                    const double* table) {
    const double x = insert_factor(ctl.timeBase, ctl.channelMask);
    if (method == 0)
        interpolate_step(src, dst, x, ctl);
    else if (method == 1)
        interpolate_linear(src, dst, x, ctl);
    else
        interpolate_sinc(src, dst, ctl, x, table);
}

void insert(const std::uint16_t* src, std::uint16_t* dst, const CaptureControl& ctl, std::uint16_t method,
            std::uint16_t channel, std::int32_t* positions) {
    const std::uint32_t len = ctl.recordLength;
    const double x = insert_factor(ctl.timeBase, ctl.channelMask);
    if (x <= 1.0) {
        std::copy(src, src + len, dst);
        return;
    }
    if (ctl.timeBase > 4) {
        interpolate_linear(src, dst, x, ctl);
        return;
    }

    const auto workSize = static_cast<std::size_t>(pipeline_work_size(len));
    std::vector<std::uint16_t> work(workSize, 0);
    if (ctl.timeBase <= 3 && method == 0) {
        interpolate_step(src, work.data(), x, ctl);
    } else if (ctl.timeBase <= 3 && method == 1) {
        interpolate_linear(src, work.data(), x, ctl);
    } else {
        interpolate_sinc(src, work.data(), ctl, x, cached_sinc_table(x));
    }

    if (ctl.positionOnly == 1) {
        if (channel == ctl.triggerSource) positions[0] = find_trigger(work.data(), work.size(), ctl, kSearchFactor);
        return;
    }
    if (ctl.triggerSource >= 2) {
        const double at = static_cast<double>(ctl.triggerPosPercent) * 0.01 * static_cast<double>(std::uint64_t{len} + kLinearExtra);
        // A percentage far above 100 puts the point past the 32-bit range: it stays at the end
        // (nothing of the work buffer is cut) rather than wrapping back into it.
        trigger_copy(work.data(), std::min(workSize, trigger_copy_source_size(ctl)), dst, ctl, trunc_i32(at));
        return;
    }
    if (channel == ctl.triggerSource) {
        positions[channel] = find_trigger(work.data(), work.size(), ctl, kSearchFactor);
        derive_positions_by_pattern(ctl.timeBase, ctl.triggerSource, ctl.channelMask, positions, kPipelineModel);
        return;
    }
    // Only four channels have a position.
    if (channel > 3) return;
    trigger_copy(work.data(), std::min(workSize, trigger_copy_source_size(ctl)), dst, ctl, positions[channel]);
}

}  // namespace qv::soft
