// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "persistence_layer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "trace_colours.h"

namespace qvscope {
namespace {

// The steps of grade a layer's pixels are drawn in: one lookup a pixel, not
// a logarithm.
constexpr int kGrades = 1024;
// Above this grade the colour turns toward white.
constexpr double kFullColourGrade = 0.8;
constexpr double kWhitest = 0.7;

// Step 0 is a pixel never hit (transparent); steps 1 .. kGrades rise to the peak.
using GradeColours = std::array<QRgb, kGrades + 1>;

// The colour of each step of `layer`'s hits, by the step's top: the top
// step is the peak's.
void FillGradeColours(GradeColours& colours, int channel, float peak) {
    colours[0] = 0;
    for (int i = 1; i <= kGrades; ++i) {
        const double hits = double(i) * peak / kGrades;
        colours[i] = PersistenceColour(channel, PersistenceGrade(hits, peak));
    }
}

// The step of a pixel's hits: 0 for none.
inline int StepOf(float hits, float stepsPerHit) {
    return hits > 0.0f ? 1 + std::min(kGrades - 1, static_cast<int>(hits * stepsPerHit)) : 0;
}

int ChannelOfLayer(int layer) { return layer == 0 ? 1 : layer == 1 ? 2 : kMathTrace; }

}  // namespace

// Up to full colour the pixel is the trace's colour over what lies under
// it, as opaque as the grade is (a faint path leaves the graticule in
// sight); above it, opaque and turning toward white.
QRgb PersistenceColour(int channel, double grade) {
    const QColor colour = TraceColour(channel);
    const double g = std::clamp(grade, 0.0, 1.0);
    if (g <= kFullColourGrade) {
        const double opacity = g / kFullColourGrade;
        const auto premultiplied = [opacity](int value) { return static_cast<int>(value * opacity); };
        return qRgba(premultiplied(colour.red()), premultiplied(colour.green()), premultiplied(colour.blue()),
                     static_cast<int>(255 * opacity));
    }
    const double towardWhite = (g - kFullColourGrade) / (1.0 - kFullColourGrade) * kWhitest;
    const auto whiter = [towardWhite](int value) { return static_cast<int>(value + (255 - value) * towardWhite); };
    return qRgb(whiter(colour.red()), whiter(colour.green()), whiter(colour.blue()));
}

void PersistenceLayer::SetOptions(const PersistenceOptions& options) {
    if (options.mode != options_.mode) Clear();
    options_ = options;
}

void PersistenceLayer::Add(const std::shared_ptr<const ShownFrame>& frame, const ScreenLayout& layout) {
    if (!Active() || !frame || last_.lock() == frame) return;
    last_ = frame;
    map_.Add(*frame, layout.mapping, options_, clock_());
    rendered_ = false;
}

void PersistenceLayer::Clear() {
    map_.Clear();
    rendered_ = false;
}

// The rows that hold hits alone: the rest of the picture is transparent.
void PersistenceLayer::Paint(QPainter& painter, const QRect& screen) {
    if (!Active() || map_.Empty()) return;
    const QImage& picture = Picture();
    const QRect rows(0, paintedFirst_, picture.width(), paintedEnd_ - paintedFirst_);
    painter.drawImage(screen.topLeft() + rows.topLeft(), picture, rows);
}

const QImage& PersistenceLayer::Picture() {
    if (!rendered_) Render();
    return picture_;
}

// Where several traces passed a pixel, the one graded brightest there
// shows. Only the map's blocks that hold hits are read, and only the
// picture's blocks painted before are cleared.
void PersistenceLayer::Render() {
    rendered_ = true;
    const int width = map_.width();
    const int height = map_.height();
    const int blocks = map_.blocksPerRow();
    if (picture_.width() != width || picture_.height() != height) {
        picture_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
        picture_.fill(Qt::transparent);
        painted_.assign(static_cast<std::size_t>(blocks) * height, 0);
    }
    thread_local std::array<GradeColours, kPersistenceLayers> colours;
    std::array<const float*, kPersistenceLayers> hits{};
    std::array<float, kPersistenceLayers> stepsPerHit{};
    std::uint8_t graded = 0;  // a bit per layer with hits
    for (int layer = 0; layer < kPersistenceLayers; ++layer) {
        const float peak = map_.Peak(layer);
        if (!(peak > 0.0f)) continue;
        FillGradeColours(colours[layer], ChannelOfLayer(layer), peak);
        hits[layer] = map_.Layer(layer).data();
        stepsPerHit[layer] = kGrades / peak;
        graded |= static_cast<std::uint8_t>(1u << layer);
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        const std::size_t rowStart = static_cast<std::size_t>(y) * width;
        for (int block = 0; block < blocks; ++block) {
            std::uint8_t& painted = painted_[static_cast<std::size_t>(y) * blocks + block];
            const int from = block * PersistenceMap::kBlockWidth;
            const int to = std::min(width, from + PersistenceMap::kBlockWidth);
            const std::uint8_t layers =
                y >= map_.firstRow() && y < map_.endRow() ? map_.OccupiedLayers(y, block) & graded : 0;
            if (layers == 0) {
                if (painted) std::memset(row + from, 0, static_cast<std::size_t>(to - from) * sizeof(QRgb));
                painted = 0;
                continue;
            }
            painted = 1;
            // Most blocks hold one trace: its colours straight, without the comparison.
            if ((layers & (layers - 1)) == 0) {
                const int layer = std::countr_zero(static_cast<unsigned>(layers));
                const float* layerHits = hits[layer] + rowStart;
                const float perHit = stepsPerHit[layer];
                const GradeColours& layerColours = colours[layer];
                for (int x = from; x < to; ++x) row[x] = layerColours[StepOf(layerHits[x], perHit)];
                continue;
            }
            for (int x = from; x < to; ++x) {
                int best = 0;
                QRgb colour = 0;
                for (int layer = 0; layer < kPersistenceLayers; ++layer) {
                    if (!(layers & (1u << layer))) continue;
                    const int step = StepOf(hits[layer][rowStart + x], stepsPerHit[layer]);
                    if (step > best) {
                        best = step;
                        colour = colours[layer][step];
                    }
                }
                row[x] = colour;
            }
        }
    }
    paintedFirst_ = map_.firstRow();
    paintedEnd_ = map_.endRow();
}

}  // namespace qvscope
