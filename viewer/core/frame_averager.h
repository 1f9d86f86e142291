// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Averaging and envelope of the traces against time, as a bench scope's
// acquisition modes: the mean of each point over the last N frames of the
// same settings, or the lowest and highest it took over them. Runs where
// the frame is made, so what the window shows, measures, saves and
// transforms is the averaged record; the instrument's own measurement table
// stays that of its raw record.
//
// Frames are lined up in time, not by index: the software trigger moves each
// record by its own crossing, and a point is averaged with the points of
// the other frames at its time (whole points apart; a frame more than half
// its record away from the first starts again).
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "math_trace.h"
#include "qv/client/scope_settings.h"
#include "shown_frame.h"

namespace qvscope {

enum class AcquisitionMode { kNormal, kAverage, kEnvelope };

struct AveragingOptions {
    AcquisitionMode mode = AcquisitionMode::kNormal;
    int frames = 16;  // kFewestAveraged .. kMostAveraged

    bool operator==(const AveragingOptions&) const = default;
};
inline constexpr int kFewestAveraged = 2;
inline constexpr int kMostAveraged = 256;
// The frames kept for one average stay within this: a 73,728-point record of
// three traces holds 75 frames, a 1,200-point one all 256.
inline constexpr std::size_t kAveragingBytes = std::size_t{64} << 20;

class FrameAverager {
public:
    // Replaces `traces` (a frame against time, under `settings`) by their
    // average or by the newest with its envelope, and returns how many frames
    // that holds (0 in Normal). `shaping` names what else decides the traces
    // (the interpolation method, the software trigger, the math): a change of
    // it, of a setting but run/stop, of the mode or N, or of a trace's
    // length, spacing or math scale starts again. `add` false (a frame Normal
    // sweep does not show) leaves the frames gathered as they are.
    int Apply(std::vector<ShownTrace>& traces, const qv::client::ScopeSettings& settings, int shaping,
              const AveragingOptions& options, bool add = true);
    void Restart();

private:
    // One record as gathered: its points and how many points after the
    // first frame's its first lies.
    struct Gathered {
        std::vector<float> volts;
        long offset = 0;
    };
    // The frames gathered of one trace, on the time grid of the first.
    struct Window {
        int channel = 0;
        std::size_t length = 0;
        double interval = 0.0;
        std::optional<MathScale> math;
        double firstTime = 0.0;  // of the first frame: the grid's point 0
        std::deque<Gathered> frames;
        std::vector<double> sum;
        std::vector<int> count;
        std::size_t addedSinceSum = 0;
    };

    bool SameShape(const std::vector<ShownTrace>& traces, const qv::client::ScopeSettings& settings, int shaping,
                   const AveragingOptions& options) const;
    void StartWith(const std::vector<ShownTrace>& traces, const qv::client::ScopeSettings& settings, int shaping,
                   const AveragingOptions& options);
    std::size_t FramesKept(const std::vector<ShownTrace>& traces, const AveragingOptions& options) const;
    static void Gather(Window& window, const ShownTrace& trace, long offset, std::size_t kept);
    static void Resum(Window& window);
    static void Tally(Window& window, const Gathered& frame, int sign);
    static void Average(const Window& window, ShownTrace& trace);
    static void Envelope(const Window& window, ShownTrace& trace);

    std::vector<Window> windows_;
    std::optional<qv::client::ScopeSettings> settings_;
    int shaping_ = 0;
    AveragingOptions options_;
};

}  // namespace qvscope
