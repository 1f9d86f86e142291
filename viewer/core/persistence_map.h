// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Persistence: how often each pixel of the screen was under a trace over the
// frames shown. Each frame's traces are rasterised as the painter draws them
// (a line between consecutive points, so a fast edge leaves a column of
// hits), one map per trace (CH1, CH2, math) so the picture keeps each
// channel's colour. The earlier hits fade by the time between frames, or
// never; a change of the settings, the view, the screen's size or what part
// of the record it shows starts the map afresh, as the traces would
// otherwise stand under the wrong scales.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "screen_mapping.h"
#include "shown_frame.h"

namespace qvscope {

enum class PersistenceMode { kOff, kDecay, kInfinite };

struct PersistenceOptions {
    PersistenceMode mode = PersistenceMode::kOff;
    // kDecay: a hit fades to 1/e of itself in this time.
    double decaySeconds = 1.0;

    bool operator==(const PersistenceOptions&) const = default;
};
inline constexpr double kShortestDecaySeconds = 0.1;
inline constexpr double kLongestDecaySeconds = 10.0;

// How bright a pixel under `hits` is drawn, from 0 (never hit) to 1 (as often
// as the most hit, `peak`): by the logarithm of the hits, so that a path
// taken once in thousands of frames still shows, at kLeastGrade.
inline constexpr double kLeastGrade = 0.3;
double PersistenceGrade(double hits, double peak);

// One map per trace: CH1, CH2, math.
inline constexpr int kPersistenceLayers = 3;
int PersistenceLayerOf(int channel);

class PersistenceMap {
public:
    using Clock = std::chrono::steady_clock;
    // A pixel's count stops here (a 16-bit counter's top): past it the grade
    // is full anyway, and a count that stops growing cannot overflow.
    static constexpr float kSaturatedHits = 65535.0f;
    // A hit faded below this is gone: drawn it would be invisible, and
    // kept it would cost every later frame's fading and drawing.
    static constexpr float kFadedHits = 1.0f / 128;
    // The map is kept in blocks of this many pixels of a row, each known to
    // hold hits or not, so that fading and drawing pass over the screen's
    // empty parts without reading them.
    static constexpr int kBlockWidth = 32;

    // Adds `frame`'s traces as `mapping` lays them on its screen (its width and
    // height in whole pixels), after the hits held fade by the time since the
    // last frame added (kDecay). Another size, view, math scale or any setting
    // but run/stop starts the map afresh; kOff and a frame in roll empty it.
    void Add(const ShownFrame& frame, const ScreenMapping& mapping, const PersistenceOptions& options,
             Clock::time_point now);
    void Clear();

    int width() const { return width_; }
    int height() const { return height_; }
    bool Empty() const { return firstRow_ >= endRow_; }
    // The hits of `layer` at column x, row y (0 at the top).
    float Hits(int layer, int x, int y) const;
    // Row by row, width() a row; empty before the first frame.
    const std::vector<float>& Layer(int layer) const { return hits_[layer]; }
    // The largest count of `layer`, by which its pixels are graded.
    float Peak(int layer) const { return peak_[layer]; }
    // The rows that can hold hits: [firstRow, endRow).
    int firstRow() const { return firstRow_; }
    int endRow() const { return endRow_; }
    int blocksPerRow() const { return blocksPerRow_; }
    // Whether block `block` of row y (its pixels block * kBlockWidth ..) can hold hits of any layer.
    bool Occupied(int y, int block) const { return OccupiedLayers(y, block) != 0; }
    // The layers whose hits that block can hold: bit `layer` for each.
    std::uint8_t OccupiedLayers(int y, int block) const {
        return occupied_[static_cast<std::size_t>(y) * blocksPerRow_ + block];
    }

private:
    bool SameScreen(const ShownFrame& frame, const ScreenMapping& mapping, int width, int height) const;
    void StartAfresh(const ShownFrame& frame, const ScreenMapping& mapping, int width, int height);
    void Fade(float factor);
    void SpanTrace(const ShownTrace& trace, const ScreenMapping& mapping);
    void SpanDots(const ShownTrace& across, const ShownTrace& up, const ScreenMapping& mapping);
    void HitSpans(int layer);
    void Hit(int layer, int x, int y);
    void HoldRows(int first, int end);

    int width_ = 0;
    int height_ = 0;
    std::array<std::vector<float>, kPersistenceLayers> hits_;
    std::array<float, kPersistenceLayers> peak_{};
    // Of the frames the map holds.
    std::optional<qv::client::ScopeSettings> settings_;
    ScreenView view_ = ScreenView::kYt;
    std::optional<MathScale> math_;
    std::array<double, 4> geometry_{};  // the screen's edges in time and code
    std::optional<Clock::time_point> last_;
    int firstRow_ = 0;
    int endRow_ = 0;
    int blocksPerRow_ = 0;
    std::vector<std::uint8_t> occupied_;  // a bit per layer a block
    // One frame's rows per column for one trace: each pixel a trace passes
    // counts once per frame, however many of its segments pass it.
    std::vector<int> spanTop_;
    std::vector<int> spanBottom_;
};

}  // namespace qvscope
