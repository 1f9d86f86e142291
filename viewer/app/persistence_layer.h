// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The persistence picture under the live traces: the map of hits per pixel
// (persistence_map.h) graded into each trace's colour, from dim through the
// colour itself to near white where the trace passes most often. The screen
// owns one, so it lasts through a change of language; the display
// controller feeds it the frames.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "persistence_map.h"
#include "scope_painter.h"

namespace qvscope {

class PersistenceLayer {
public:
    // The host's clock, by which the hits fade.
    using Clock = std::function<PersistenceMap::Clock::time_point()>;
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Another mode starts the picture afresh.
    void SetOptions(const PersistenceOptions& options);
    const PersistenceOptions& options() const { return options_; }
    bool Active() const { return options_.mode != PersistenceMode::kOff; }

    // The frame as the screen `layout` draws it, now (while Active); the
    // frame added last, shown again (a window rebuilt in another language
    // replays it), is not counted twice.
    void Add(const std::shared_ptr<const ShownFrame>& frame, const ScreenLayout& layout);
    void Clear();
    const PersistenceMap& map() const { return map_; }

    // The graded picture at `screen`'s top left; transparent where nothing passed.
    void Paint(QPainter& painter, const QRect& screen);
    const QImage& Picture();

private:
    void Render();

    PersistenceMap map_;
    PersistenceOptions options_;
    Clock clock_ = PersistenceMap::Clock::now;
    std::weak_ptr<const ShownFrame> last_;
    QImage picture_;
    bool rendered_ = false;
    // The rows of picture_ that hold colour, and its blocks (as the map's) that do.
    int paintedFirst_ = 0;
    int paintedEnd_ = 0;
    std::vector<std::uint8_t> painted_;
};

// The colour a pixel of `grade` (0..1, PersistenceGrade) is drawn in, for the
// trace of `channel`.
QRgb PersistenceColour(int channel, double grade);

}  // namespace qvscope
