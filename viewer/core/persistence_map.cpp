// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "persistence_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "same_settings.h"
#include "xy_mapping.h"

namespace qvscope {
namespace {

// Counts, for each layer, how often a trace passed over each pixel of the screen. Add first
// settles what becomes of the hits held: it empties the map, starts it afresh or fades it. Each
// trace is then turned into one span of rows per column, and HitSpans adds the spans to a layer
// and empties them for the next trace. Beside the counts stand a peak per layer, a layer bit per
// block and the range of rows in use; they must follow every hit, since Fade finds its work
// through them.
constexpr int kNoSpan = std::numeric_limits<int>::max();

constexpr std::uint8_t LayerBit(int layer) { return static_cast<std::uint8_t>(1u << layer); }

std::optional<MathScale> MathScaleOf(const ShownFrame& frame) {
    const ShownTrace* math = frame.Trace(kMathTrace);
    return math != nullptr ? math->math : std::nullopt;
}

// Where the screen's edges lie in time and in code: a zoom or a pan moves them.
std::array<double, 4> GeometryOf(const ScreenMapping& mapping) {
    return {mapping.LeftTime(), mapping.RightTime(), mapping.YOfCode(0.0), mapping.YOfCode(kSampleSteps)};
}

}  // namespace

double PersistenceGrade(double hits, double peak) {
    if (!(hits > 0.0) || !(peak > 0.0)) return 0.0;
    // Tested before the faded case, so that once the peak itself has sunk below one hit, its pixel
    // still grades 1.
    if (hits >= peak) return 1.0;
    // Below one hit (a faded pixel) the grade falls on from kLeastGrade toward 0.
    if (hits < 1.0) return kLeastGrade * hits;
    // log1p(n - 1) is ln(n), so 10 hits under a peak of 100 grade 0.3 + 0.7 * 0.5 = 0.65. The
    // returns above leave hits of at least 1 and a peak above them, so the divisor is above 0.
    return kLeastGrade + (1.0 - kLeastGrade) * std::log1p(hits - 1.0) / std::log1p(peak - 1.0);
}

int PersistenceLayerOf(int channel) { return channel == 1 ? 0 : channel == 2 ? 1 : 2; }

float PersistenceMap::Hits(int layer, int x, int y) const {
    const std::vector<float>& hits = hits_[layer];
    if (hits.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
    return hits[static_cast<std::size_t>(y) * width_ + x];
}

// Keeps the size and the settings held, so the next frame on the same screen adds to the emptied
// map without a fresh start.
void PersistenceMap::Clear() {
    for (std::vector<float>& hits : hits_) std::fill(hits.begin(), hits.end(), 0.0f);
    std::fill(occupied_.begin(), occupied_.end(), std::uint8_t{0});
    peak_ = {};
    firstRow_ = endRow_ = 0;
}

bool PersistenceMap::SameScreen(const ShownFrame& frame, const ScreenMapping& mapping, int width, int height) const {
    // No settings are held before the first frame or after Add has emptied the map for kOff or
    // roll; the test comes first because the comparison further on dereferences them. The geometry
    // is compared exactly, so the smallest pan counts as another screen.
    return settings_ && width == width_ && height == height_ && frame.view == view_ && MathScaleOf(frame) == math_ &&
           SameSettingsButRunning(frame.settings, *settings_) && GeometryOf(mapping) == geometry_;
}

void PersistenceMap::StartAfresh(const ShownFrame& frame, const ScreenMapping& mapping, int width, int height) {
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        for (std::vector<float>& hits : hits_) hits.assign(static_cast<std::size_t>(width) * height, 0.0f);
        // Rounded up so that a partial block at the row's end counts: 1000 pixels make 32 blocks,
        // the last one 8 wide.
        blocksPerRow_ = (width + kBlockWidth - 1) / kBlockWidth;
        occupied_.assign(static_cast<std::size_t>(blocksPerRow_) * height, 0);
        // An empty column has its top below every row and its bottom at -1, so the first min and
        // max take the marked rows as they are.
        spanTop_.assign(static_cast<std::size_t>(width), kNoSpan);
        spanBottom_.assign(static_cast<std::size_t>(width), -1);
        peak_ = {};
        firstRow_ = endRow_ = 0;
    } else {
        Clear();
    }
    settings_ = frame.settings;
    view_ = frame.view;
    math_ = MathScaleOf(frame);
    geometry_ = GeometryOf(mapping);
}

void PersistenceMap::Add(const ShownFrame& frame, const ScreenMapping& mapping, const PersistenceOptions& options,
                         Clock::time_point now) {
    const int width = std::max(1, static_cast<int>(std::lround(mapping.width)));
    const int height = std::max(1, static_cast<int>(std::lround(mapping.height)));
    // A rolling record is its own history: gathered, each frame's would smear
    // across the screen as the record moves on.
    if (options.mode == PersistenceMode::kOff || frame.view == ScreenView::kRoll) {
        if (!Empty()) Clear();
        // Without settings SameScreen fails, so the next frame that is gathered starts the map
        // afresh.
        settings_.reset();
        last_.reset();
        return;
    }
    if (!SameScreen(frame, mapping, width, height)) {
        StartAfresh(frame, mapping, width, height);
    } else if (options.mode == PersistenceMode::kDecay && last_ && now > *last_ && options.decaySeconds > 0.0) {
        const double elapsed = std::chrono::duration<double>(now - *last_).count();
        // Factors multiply, so the fading follows the time passed and not the number of frames: at
        // decaySeconds 1, ten steps of 0.1 s at 0.905 each leave 0.368, as one step of 1 s does.
        Fade(static_cast<float>(std::exp(-elapsed / options.decaySeconds)));
    }
    // Noted in kInfinite too, so that a change to kDecay fades the hits by the time since the last
    // frame only, not by all the time they were held.
    last_ = now;
    if (frame.view == ScreenView::kXy) {
        const ShownTrace* across = frame.Trace(1);
        const ShownTrace* up = frame.Trace(2);
        if (across != nullptr && up != nullptr) SpanDots(*across, *up, mapping);
        // The XY picture is one figure made of two traces and goes to layer 0. With either trace
        // absent no span was marked, and this adds nothing.
        HitSpans(0);
        return;
    }
    for (const ShownTrace& trace : frame.traces) {
        SpanTrace(trace, mapping);
        // Done before the next trace is spanned: the columns are shared, and two traces left in
        // them would merge into one span that covers the rows between them.
        HitSpans(PersistenceLayerOf(trace.channel));
    }
}

// Multiplying by a positive factor keeps the order of the counts, so the
// largest stays the largest and the peak fades with it. Only the blocks
// that hold hits are read; a block whose hits have all faded is no longer
// one, and the rows that hold hits shrink to those left.
void PersistenceMap::Fade(float factor) {
    // The range starts turned round, so the first row found to hold hits sets both ends; if none
    // does, end stays at or below first and the map becomes empty.
    int first = endRow_;
    int end = firstRow_;
    for (int y = firstRow_; y < endRow_; ++y) {
        bool rowHolds = false;
        for (int block = 0; block < blocksPerRow_; ++block) {
            std::uint8_t& occupied = occupied_[static_cast<std::size_t>(y) * blocksPerRow_ + block];
            if (!occupied) continue;
            const std::size_t from = static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(block) * kBlockWidth;
            // Stops at the row's end, where the last block can be narrower; going on would fade
            // the next row's pixels.
            const std::size_t count = std::min<std::size_t>(kBlockWidth, width_ - block * kBlockWidth);
            std::uint8_t left = 0;
            for (int layer = 0; layer < kPersistenceLayers; ++layer) {
                if (!(occupied & LayerBit(layer))) continue;
                float* hits = hits_[layer].data() + from;
                int kept = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    const float faded = hits[i] * factor;
                    const bool holds = faded >= kFadedHits;
                    // Faded hits become exactly 0, so a block that loses its bit has nothing left
                    // in that layer. A lone hit at decaySeconds 1 goes after about 4.9 s, as ln
                    // 128 is 4.85.
                    hits[i] = holds ? faded : 0.0f;
                    kept |= holds ? 1 : 0;
                }
                if (kept != 0) left |= LayerBit(layer);
            }
            const bool holds = left != 0;
            occupied = left;
            rowHolds = rowHolds || holds;
        }
        if (rowHolds) {
            first = std::min(first, y);
            end = y + 1;
        }
    }
    // A layer that has lost all its hits while another still holds some keeps a peak below
    // kFadedHits, which its next hit overtakes.
    for (float& peak : peak_) peak = end > first ? peak * factor : 0.0f;
    firstRow_ = end > first ? first : 0;
    endRow_ = end > first ? end : 0;
}

// Each segment between consecutive points marks, in every column it
// crosses, the rows between its heights at the column's two edges.
void PersistenceMap::SpanTrace(const ShownTrace& trace, const ScreenMapping& mapping) {
    const std::size_t count = trace.volts.size();
    if (count == 0 || !(trace.interval > 0.0)) return;
    const qv::client::plot::TraceScale scale = trace.PlotScale();
    // The mapping is affine in time and in code: its two ends place every point.
    const double x0 = mapping.XOfTime(trace.firstTime);
    const double step = mapping.XOfTime(trace.firstTime + trace.interval) - x0;
    // The step divides below and must be above 0 for the points to run from left to right.
    if (!(step > 0.0)) return;
    const auto xOf = [&](std::size_t i) { return x0 + static_cast<double>(i) * step; };
    const double yOfCodeZero = mapping.YOfCode(0.0);
    const double rowsPerCode = (mapping.YOfCode(kSampleSteps) - yOfCodeZero) / kSampleSteps;
    const auto yOf = [&](std::size_t i) { return yOfCodeZero + scale.CodeOfVolts(trace.volts[i]) * rowsPerCode; };
    const auto mark = [this](int column, double yA, double yB) {
        // Heights that are not finite are left out, as they have no row to be converted to.
        if (column < 0 || column >= width_ || !std::isfinite(yA) || !std::isfinite(yB)) return;
        const double top = std::floor(std::min(yA, yB));
        const double bottom = std::floor(std::max(yA, yB));
        if (bottom < 0.0 || top >= height_) return;
        // A piece partly on the screen is cut to it: heights -3.5 to 4.2 mark rows 0 to 4.
        const int from = static_cast<int>(std::max(top, 0.0));
        const int to = static_cast<int>(std::min(bottom, height_ - 1.0));
        spanTop_[column] = std::min(spanTop_[column], from);
        spanBottom_[column] = std::max(spanBottom_[column], to);
    };
    if (count == 1) {
        mark(static_cast<int>(std::floor(xOf(0))), yOf(0), yOf(0));
        return;
    }
    // Only the segments that reach the screen.
    const std::size_t first = static_cast<std::size_t>(std::clamp(std::floor(-x0 / step) - 1.0, 0.0, double(count - 1)));
    // Both ends take one point more than the edge needs, so a segment that crosses it is kept, and
    // the clamp holds them inside the record. With x0 = -100, a step of 0.5 and 800 columns, the
    // edges fall at points 200 and 1800, so first is 199 and last 1801; the 1602 between them are
    // enough for the dense way below.
    const std::size_t last =
        static_cast<std::size_t>(std::clamp(std::ceil((width_ - x0) / step) + 1.0, 0.0, double(count - 1)));
    // Two points or more a column: the painter draws each column from its
    // lowest point to its highest, widened to meet the column before; so
    // does the map, at a cost that follows the points, not the segments'
    // columns.
    if (last - first >= 2 * static_cast<std::size_t>(width_)) {
        int column = static_cast<int>(std::floor(xOf(first)));
        double low = yOf(first);
        double high = low;
        for (std::size_t i = first + 1; i <= last; ++i) {
            const double y = yOf(i);
            const int next = static_cast<int>(std::floor(xOf(i)));
            if (next != column) {
                mark(column, low, high);
                // The column after starts where this one's last point is.
                const double joint = yOf(i - 1);
                low = std::min(joint, y);
                high = std::max(joint, y);
                column = next;
                continue;
            }
            low = std::min(low, y);
            high = std::max(high, y);
        }
        // A column is marked when the next one begins, so the last is still open here.
        mark(column, low, high);
        return;
    }
    double xA = xOf(first);
    double yA = yOf(first);
    for (std::size_t i = first + 1; i <= last; ++i) {
        const double xB = xOf(i);
        const double yB = yOf(i);
        const int leftColumn = static_cast<int>(std::floor(std::max(xA, 0.0)));
        // A segment that ends left of the screen gets a negative right column, and the loop does
        // not run.
        const int rightColumn = static_cast<int>(std::floor(std::min(xB, double(width_) - 1e-9)));
        const double slope = (yB - yA) / (xB - xA);
        for (int column = std::max(leftColumn, 0); column <= rightColumn && column < width_; ++column) {
            // The segment is cut at the column's edges. From (2.5, 10) to (4.5, 30) the slope is
            // 10: column 2 gets heights 10 to 15, column 3 gets 15 to 25 and column 4 gets 25 to
            // 30.
            const double enter = std::max(xA, double(column));
            const double leave = std::min(xB, column + 1.0);
            mark(column, yA + (enter - xA) * slope, yA + (leave - xA) * slope);
        }
        xA = xB;
        yA = yB;
    }
}

void PersistenceMap::SpanDots(const ShownTrace& across, const ShownTrace& up, const ScreenMapping& mapping) {
    const XyMapping xy{mapping.width, mapping.height, across.scale, up.scale};
    // Samples pair by index; what the longer record has beyond the shorter is left out.
    const std::size_t count = std::min(across.volts.size(), up.volts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const double x = std::floor(xy.XOfVolts(across.volts[i]));
        const double y = std::floor(xy.YOfVolts(up.volts[i]));
        // Written as a negated test so that NaN fails it too, before the conversion to int.
        if (!(x >= 0.0 && x < width_ && y >= 0.0 && y < height_)) continue;
        const int column = static_cast<int>(x);
        const int row = static_cast<int>(y);
        // A column holds one span: dots far apart in one column count apart.
        if (spanTop_[column] != kNoSpan && (row < spanTop_[column] - 1 || row > spanBottom_[column] + 1)) {
            Hit(0, column, row);
            continue;
        }
        // A dot in the span or next to it joins it, so no row without a dot is counted: with rows
        // 10 to 12 held, 13 extends the span, while 15 is hit by itself.
        spanTop_[column] = std::min(spanTop_[column], row);
        spanBottom_[column] = std::max(spanBottom_[column], row);
    }
}

// Uses up the spans: each spanned pixel gains one hit and its column is emptied, so this must run
// between two calls that mark spans.
void PersistenceMap::HitSpans(int layer) {
    float* hits = hits_[layer].data();
    float peak = peak_[layer];
    for (int column = 0; column < width_; ++column) {
        const int top = spanTop_[column];
        if (top == kNoSpan) continue;
        const int bottom = spanBottom_[column];
        const std::size_t block = static_cast<std::size_t>(column / kBlockWidth);
        for (int row = top; row <= bottom; ++row) {
            float& cell = hits[static_cast<std::size_t>(row) * width_ + column];
            cell = std::min(cell + 1.0f, kSaturatedHits);
            peak = std::max(peak, cell);
            // Without this bit Fade would pass over the block, and the hit would never fade.
            occupied_[static_cast<std::size_t>(row) * blocksPerRow_ + block] |= LayerBit(layer);
        }
        HoldRows(top, bottom + 1);
        spanTop_[column] = kNoSpan;
        spanBottom_[column] = -1;
    }
    peak_[layer] = peak;
}

// Adds a single hit with the same bookkeeping as HitSpans; the caller has checked that the pixel
// lies on the screen.
void PersistenceMap::Hit(int layer, int x, int y) {
    float& hits = hits_[layer][static_cast<std::size_t>(y) * width_ + x];
    hits = std::min(hits + 1.0f, kSaturatedHits);
    peak_[layer] = std::max(peak_[layer], hits);
    occupied_[static_cast<std::size_t>(y) * blocksPerRow_ + x / kBlockWidth] |= LayerBit(layer);
    HoldRows(y, y + 1);
}

void PersistenceMap::HoldRows(int first, int end) {
    // An empty range is replaced, not widened: from 0..0 a first hit in row 300 gives 300..301,
    // where min would have kept row 0.
    if (Empty()) {
        firstRow_ = first;
        endRow_ = end;
        return;
    }
    firstRow_ = std::min(firstRow_, first);
    endRow_ = std::max(endRow_, end);
}

}  // namespace qvscope
