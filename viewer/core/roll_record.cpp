// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "roll_record.h"

#include <QVHardDll.h>

#include <algorithm>
#include <cmath>

#include "screen_mapping.h"

namespace qvscope {
namespace {

bool SameScale(const qv::client::ChannelScale& a, const qv::client::ChannelScale& b) {
    return a.voltsIndex == b.voltsIndex && a.position == b.position && a.probeCode == b.probeCode;
}

bool SameTraces(const std::vector<ShownTrace>& a, const std::vector<ShownTrace>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ShownTrace& x, const ShownTrace& y) { return x.channel == y.channel; });
}

// The newest `count` points of `from` after those of `to`, keeping at most `capacity`.
void AppendNewest(std::vector<float>& to, const std::vector<float>& from, std::size_t count, std::size_t capacity) {
    count = std::min(count, from.size());
    to.insert(to.end(), from.end() - static_cast<std::ptrdiff_t>(count), from.end());
    if (to.size() > capacity) to.erase(to.begin(), to.end() - static_cast<std::ptrdiff_t>(capacity));
}

}  // namespace

bool SamePictureSettings(const qv::client::ScopeSettings& a, const qv::client::ScopeSettings& b) {
    for (int c = 0; c < 2; ++c) {
        if (a.on[c] != b.on[c] || !SameScale(a.scale[c], b.scale[c]) || a.coupling[c] != b.coupling[c] ||
            a.bandwidthLimit[c] != b.bandwidthLimit[c]) {
            return false;
        }
    }
    return a.timeIndex == b.timeIndex && a.triggerFraction == b.triggerFraction && a.ytFormat == b.ytFormat;
}

bool SameAcquisition(const qv::client::ScopeSettings& a, const qv::client::ScopeSettings& b) {
    return SamePictureSettings(a, b) && a.triggerChannel == b.triggerChannel && a.triggerLevel == b.triggerLevel &&
           a.fallingSlope == b.fallingSlope && a.sweep == b.sweep;
}

bool RollsAt(const qv::client::ScopeSettings& scope) {
    // The instrument counts every format code but YT and XY as roll.
    return scope.ytFormat != QV_FORMAT_YT && scope.ytFormat != QV_FORMAT_XY && scope.timeIndex >= kFastestRollTimeIndex;
}

void RollRecord::Clear() {
    settings_.reset();
    traces_.clear();
}

void RollRecord::Restart(const qv::client::ScopeSettings& scope, const std::vector<ShownTrace>& traces,
                         double interval, Clock::time_point now) {
    settings_ = scope;
    last_ = now;
    interval_ = interval;
    owedPoints_ = 0.0;
    const double span = kDivisionsX * qv::client::SecondsPerDivision(scope.timeIndex);
    capacity_ = interval > 0.0 ? static_cast<std::size_t>(std::lround(span / interval)) : 0;
    traces_ = traces;
    for (ShownTrace& trace : traces_) trace.volts.clear();
}

void RollRecord::Append(const qv::client::ScopeSettings& scope, const std::vector<ShownTrace>& traces,
                        double interval, Clock::time_point now) {
    const bool same = settings_ && SameAcquisition(*settings_, scope) && interval == interval_ && SameTraces(traces_, traces);
    // Stop holds the picture; Run starts a new one, as a scope's roll does.
    if (same && !scope.running) {
        settings_ = scope;
        return;
    }
    if (!same || !settings_->running) {
        Restart(scope, traces, interval, now);
        return;
    }
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (!(elapsed > 0.0)) return;
    const double owed = owedPoints_ + elapsed / interval_;
    // Beyond the screen every point shown is the new frame's: no need to count them exactly.
    const double whole = std::floor(std::min(owed, double(capacity_) + 1.0));
    owedPoints_ = owed < double(capacity_) ? owed - whole : 0.0;
    const auto count = static_cast<std::size_t>(whole);
    for (std::size_t k = 0; k < traces_.size(); ++k) {
        ShownTrace& kept = traces_[k];
        const ShownTrace& arrived = traces[k];
        // The frame cannot fill the gap: the points before it would sit next to others than their own.
        if (count > arrived.volts.size()) kept.volts.clear();
        AppendNewest(kept.volts, arrived.volts, count, capacity_);
        kept.scale = arrived.scale;
        kept.math = arrived.math;
    }
}

std::vector<ShownTrace> RollRecord::Traces() const {
    std::vector<ShownTrace> traces = traces_;
    for (ShownTrace& trace : traces) {
        trace.interval = interval_;
        trace.firstTime = trace.volts.empty() ? 0.0 : -double(trace.volts.size() - 1) * interval_;
    }
    return traces;
}

}  // namespace qvscope
