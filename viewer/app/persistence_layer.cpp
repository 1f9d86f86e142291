// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "persistence_layer.h"

#include <algorithm>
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

using GradeColours = std::array<QRgb, kGrades>;

// The colour of each step of `layer`'s hits, 0 .. its peak, by the step's
// top: the top step is the peak's.
void FillGradeColours(GradeColours& colours, int channel, float peak) {
    for (int i = 0; i < kGrades; ++i) {
        const double hits = (i + 1.0) * peak / kGrades;
        colours[i] = PersistenceColour(channel, PersistenceGrade(hits, peak));
    }
}

int ChannelOfLayer(int layer) { return layer == 0 ? 1 : layer == 1 ? 2 : kMathTrace; }

}  // namespace

QRgb PersistenceColour(int channel, double grade) {
    const QColor colour = TraceColour(channel);
    const double g = std::clamp(grade, 0.0, 1.0);
    const auto channelValue = [&](int value) {
        if (g <= kFullColourGrade) return value * g / kFullColourGrade;
        const double towardWhite = (g - kFullColourGrade) / (1.0 - kFullColourGrade) * kWhitest;
        return value + (255 - value) * towardWhite;
    };
    return qRgb(static_cast<int>(channelValue(colour.red())), static_cast<int>(channelValue(colour.green())),
                static_cast<int>(channelValue(colour.blue())));
}

void PersistenceLayer::SetOptions(const PersistenceOptions& options) {
    if (options.mode != options_.mode) Clear();
    options_ = options;
}

void PersistenceLayer::Add(const std::shared_ptr<const ShownFrame>& frame, const ScreenLayout& layout,
                           PersistenceMap::Clock::time_point now) {
    if (!frame || last_.lock() == frame) return;
    last_ = frame;
    map_.Add(*frame, layout.mapping, options_, now);
    rendered_ = false;
}

void PersistenceLayer::Clear() {
    map_.Clear();
    rendered_ = false;
}

void PersistenceLayer::Paint(QPainter& painter, const QRect& screen) {
    if (!Active() || map_.Empty()) return;
    painter.drawImage(screen.topLeft(), Picture());
}

const QImage& PersistenceLayer::Picture() {
    if (!rendered_) Render();
    return picture_;
}

// Where several traces passed a pixel, the one graded brightest there shows.
void PersistenceLayer::Render() {
    rendered_ = true;
    const int width = map_.width();
    const int height = map_.height();
    if (picture_.width() != width || picture_.height() != height) {
        picture_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
        picture_.fill(Qt::transparent);
        paintedFirst_ = paintedEnd_ = 0;
    }
    const int first = map_.firstRow();
    const int end = map_.endRow();
    for (int y = paintedFirst_; y < paintedEnd_; ++y) {
        if (y < first || y >= end) std::memset(picture_.scanLine(y), 0, static_cast<std::size_t>(width) * sizeof(QRgb));
    }
    paintedFirst_ = first;
    paintedEnd_ = end;
    thread_local std::array<GradeColours, kPersistenceLayers> colours;
    std::array<const float*, kPersistenceLayers> hits{};
    std::array<float, kPersistenceLayers> stepsPerHit{};
    int active = 0;
    for (int layer = 0; layer < kPersistenceLayers; ++layer) {
        const float peak = map_.Peak(layer);
        if (!(peak > 0.0f)) continue;
        FillGradeColours(colours[active], ChannelOfLayer(layer), peak);
        hits[active] = map_.Layer(layer).data();
        stepsPerHit[active] = kGrades / peak;
        ++active;
    }
    for (int y = first; y < end; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture_.scanLine(y));
        const std::size_t rowStart = static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            int best = -1;
            QRgb colour = 0;
            for (int a = 0; a < active; ++a) {
                const float value = hits[a][rowStart + x];
                if (!(value > 0.0f)) continue;
                const int step = std::min(kGrades - 1, static_cast<int>(value * stepsPerHit[a]));
                if (step > best) {
                    best = step;
                    colour = colours[a][step];
                }
            }
            row[x] = colour;
        }
    }
}

}  // namespace qvscope
