// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "frame_averager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "same_settings.h"

namespace qvscope {
namespace {

long OffsetOf(const ShownTrace& trace, double gridFirstTime, double interval) {
    return std::lround((trace.firstTime - gridFirstTime) / interval);
}

}  // namespace

void FrameAverager::Restart() {
    windows_.clear();
    settings_.reset();
}

int FrameAverager::Apply(std::vector<ShownTrace>& traces, const qv::client::ScopeSettings& settings, int shaping,
                         const AveragingOptions& options, bool add) {
    if (options.mode == AcquisitionMode::kNormal || traces.empty()) {
        Restart();
        return 0;
    }
    if (!SameShape(traces, settings, shaping, options)) StartWith(traces, settings, shaping, options);
    if (add) {
        for (std::size_t t = 0; t < traces.size(); ++t) {
            const Window& window = windows_[t];
            const long offset = OffsetOf(traces[t], window.firstTime, window.interval);
            if (static_cast<std::size_t>(std::labs(offset)) * 2 > window.length) {
                StartWith(traces, settings, shaping, options);
                break;
            }
        }
        const std::size_t kept = FramesKept(traces, options);
        for (std::size_t t = 0; t < traces.size(); ++t) {
            Window& window = windows_[t];
            Gather(window, traces[t], OffsetOf(traces[t], window.firstTime, window.interval), kept);
        }
    }
    if (windows_.front().frames.empty()) return 0;
    for (std::size_t t = 0; t < traces.size(); ++t) {
        if (options.mode == AcquisitionMode::kAverage) {
            Average(windows_[t], traces[t]);
        } else {
            Envelope(windows_[t], traces[t]);
        }
    }
    return static_cast<int>(windows_.front().frames.size());
}

bool FrameAverager::SameShape(const std::vector<ShownTrace>& traces, const qv::client::ScopeSettings& settings,
                              int shaping, const AveragingOptions& options) const {
    if (!settings_ || !SameSettingsButRunning(settings, *settings_) || shaping != shaping_ || !(options == options_) ||
        traces.size() != windows_.size()) {
        return false;
    }
    for (std::size_t t = 0; t < traces.size(); ++t) {
        const Window& window = windows_[t];
        const ShownTrace& trace = traces[t];
        if (trace.channel != window.channel || trace.volts.size() != window.length ||
            trace.interval != window.interval || trace.math != window.math) {
            return false;
        }
    }
    return true;
}

void FrameAverager::StartWith(const std::vector<ShownTrace>& traces, const qv::client::ScopeSettings& settings,
                              int shaping, const AveragingOptions& options) {
    windows_.clear();
    for (const ShownTrace& trace : traces) {
        Window window;
        window.channel = trace.channel;
        window.length = trace.volts.size();
        window.interval = trace.interval > 0.0 ? trace.interval : 1.0;
        window.math = trace.math;
        window.firstTime = trace.firstTime;
        window.sum.assign(window.length, 0.0);
        window.count.assign(window.length, 0);
        windows_.push_back(std::move(window));
    }
    settings_ = settings;
    shaping_ = shaping;
    options_ = options;
}

std::size_t FrameAverager::FramesKept(const std::vector<ShownTrace>& traces, const AveragingOptions& options) const {
    std::size_t bytes = 0;
    for (const ShownTrace& trace : traces) bytes += trace.volts.size() * sizeof(float);
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(options.frames, kFewestAveraged, kMostAveraged));
    if (bytes == 0) return wanted;
    return std::clamp<std::size_t>(kAveragingBytes / bytes, 1, wanted);
}

// The frame leaving is taken off the sums before the new one is added; once
// every frame held has come since the sums were last formed, they are formed
// again from the frames held, oldest first, so a sum of values that do not
// cancel exactly (a quotient's) carries no error from frames long gone.
void FrameAverager::Gather(Window& window, const ShownTrace& trace, long offset, std::size_t kept) {
    while (window.frames.size() >= kept) {
        Tally(window, window.frames.front(), -1);
        window.frames.pop_front();
    }
    window.frames.push_back(Gathered{trace.volts, offset});
    Tally(window, window.frames.back(), 1);
    if (++window.addedSinceSum >= kept) Resum(window);
}

void FrameAverager::Resum(Window& window) {
    std::fill(window.sum.begin(), window.sum.end(), 0.0);
    std::fill(window.count.begin(), window.count.end(), 0);
    for (const Gathered& frame : window.frames) Tally(window, frame, 1);
    window.addedSinceSum = 0;
}

// Adds (sign 1) or takes off (sign -1) the points of `frame` that fall on the grid.
void FrameAverager::Tally(Window& window, const Gathered& frame, int sign) {
    for (std::size_t i = 0; i < frame.volts.size(); ++i) {
        const long j = frame.offset + static_cast<long>(i);
        if (j < 0 || j >= static_cast<long>(window.length)) continue;
        window.sum[j] += sign * static_cast<double>(frame.volts[i]);
        window.count[j] += sign;
    }
}

// On the first frame's grid, over the points some frame holds (the frames
// lie within half a record of each other, so those points are contiguous).
void FrameAverager::Average(const Window& window, ShownTrace& trace) {
    std::size_t first = 0;
    while (first < window.length && window.count[first] == 0) ++first;
    std::size_t end = window.length;
    while (end > first && window.count[end - 1] == 0) --end;
    trace.volts.resize(end - first);
    for (std::size_t j = first; j < end; ++j) {
        trace.volts[j - first] = static_cast<float>(window.sum[j] / window.count[j]);
    }
    trace.firstTime = window.firstTime + static_cast<double>(first) * window.interval;
}

// The newest record as it came, with the lowest and highest each of its
// points took in the frames held at its time.
void FrameAverager::Envelope(const Window& window, ShownTrace& trace) {
    const Gathered& newest = window.frames.back();
    trace.envelopeLow = newest.volts;
    trace.envelopeHigh = newest.volts;
    const long length = static_cast<long>(newest.volts.size());
    float* low = trace.envelopeLow.data();
    float* high = trace.envelopeHigh.data();
    for (const Gathered& frame : window.frames) {
        // Point i of the newest is point i + shift of `frame`: the range both hold.
        const long shift = newest.offset - frame.offset;
        const long from = std::max(0L, -shift);
        const long to = std::min(length, static_cast<long>(frame.volts.size()) - shift);
        const float* other = frame.volts.data();
        for (long i = from; i < to; ++i) {
            const float value = other[i + shift];
            low[i] = value < low[i] ? value : low[i];
            high[i] = value > high[i] ? value : high[i];
        }
    }
}

}  // namespace qvscope
