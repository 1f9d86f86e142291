// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The persistence map on a small screen (20 x 10 pixels, a point per
// column): hits where the traces pass, fading by the time between frames,
// kept for ever, started afresh by a setting change, an edge as a column of
// hits, counts that stop at their top.
#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "persistence_map.h"
#include "scope_settings_fixture.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 20;
constexpr int kHeight = 10;
constexpr int kPersistenceTimeIndex = 12;

ScreenMapping Mapping(int width = kWidth) {
    return ScreenMapping{double(width), double(kHeight), qv::client::SecondsPerDivision(kPersistenceTimeIndex), 0.5, {}};
}

// CH1's volts drawn in the middle of `row`.
float VoltsAtRow(int row, const qv::client::ChannelScale& scale) {
    const double code = kSampleSteps - (row + 0.5) * kSampleSteps / kHeight;
    return static_cast<float>((code - scale.ZeroSample()) * scale.VoltsPerStep());
}

// CH1 through the middle of each column at the rows given.
ShownFrame Frame(const std::vector<int>& rows) {
    ShownFrame frame;
    frame.settings = TestScopeSettings(kPersistenceTimeIndex, false);
    const ScreenMapping mapping = Mapping();
    ShownTrace trace;
    trace.channel = 1;
    trace.scale = frame.settings.scale[0];
    trace.interval = (mapping.RightTime() - mapping.LeftTime()) / kWidth;
    trace.firstTime = mapping.LeftTime() + trace.interval / 2;
    for (int row : rows) trace.volts.push_back(VoltsAtRow(row, trace.scale));
    frame.traces.push_back(trace);
    return frame;
}

ShownFrame FlatFrame(int row) { return Frame(std::vector<int>(kWidth, row)); }

// A frame of the same settings with no trace: the map only fades.
ShownFrame NoTrace() {
    ShownFrame frame = FlatFrame(0);
    frame.traces.clear();
    return frame;
}

const PersistenceOptions kDecaySecond{PersistenceMode::kDecay, 1.0};
const PersistenceOptions kInfinite{PersistenceMode::kInfinite, 1.0};
const PersistenceMap::Clock::time_point kStart{};

TEST(PersistenceMap, EachPixelUnderTheTraceCountsOnce) {
    PersistenceMap map;
    map.Add(FlatFrame(3), Mapping(), kInfinite, kStart);
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) EXPECT_EQ(map.Hits(0, x, y), y == 3 ? 1.0f : 0.0f) << x << "," << y;
    }
    EXPECT_EQ(map.Peak(0), 1.0f);
    EXPECT_EQ(map.Peak(1), 0.0f);
    EXPECT_EQ(map.firstRow(), 3);
    EXPECT_EQ(map.endRow(), 4);
}

TEST(PersistenceMap, HitsFadeByTheTimeBetweenFrames) {
    struct Case {
        std::chrono::milliseconds elapsed;
        double seconds;
    };
    for (const Case& c : {Case{100ms, 1.0}, Case{1000ms, 1.0}, Case{3000ms, 1.0}, Case{250ms, 0.1}}) {
        PersistenceMap map;
        const PersistenceOptions options{PersistenceMode::kDecay, c.seconds};
        map.Add(FlatFrame(2), Mapping(), options, kStart);
        map.Add(FlatFrame(7), Mapping(), options, kStart + c.elapsed);
        const float factor =
            static_cast<float>(std::exp(-std::chrono::duration<double>(c.elapsed).count() / c.seconds));
        EXPECT_EQ(map.Hits(0, 5, 2), 1.0f * factor) << c.elapsed.count();
        EXPECT_EQ(map.Hits(0, 5, 7), 1.0f);
        // Three frames at one place: each older hit has faded by its own age.
        map.Add(FlatFrame(7), Mapping(), options, kStart + 2 * c.elapsed);
        EXPECT_EQ(map.Hits(0, 5, 7), 1.0f * factor + 1.0f);
        const float twice = 1.0f * factor * factor;
        EXPECT_EQ(map.Hits(0, 5, 2), twice < PersistenceMap::kFadedHits ? 0.0f : twice);
        EXPECT_EQ(map.Peak(0), 1.0f * factor + 1.0f);
    }
}

TEST(PersistenceMap, AHitFadedBelowTheLeastIsGone) {
    PersistenceMap map;
    map.Add(FlatFrame(2), Mapping(), kDecaySecond, kStart);
    map.Add(FlatFrame(7), Mapping(), kDecaySecond, kStart + 4s);
    EXPECT_GT(map.Hits(0, 5, 2), 0.0f);  // e^-4, above 1/128
    EXPECT_EQ(map.firstRow(), 2);
    // e^-5 of the first and e^-1 of the second; the first is gone, and its rows with it.
    map.Add(NoTrace(), Mapping(), kDecaySecond, kStart + 5s);
    EXPECT_EQ(map.Hits(0, 5, 2), 0.0f);
    EXPECT_EQ(map.firstRow(), 7);
    EXPECT_EQ(map.Hits(0, 5, 7), static_cast<float>(std::exp(-1.0)));
    // Twelve seconds later nothing is left.
    map.Add(NoTrace(), Mapping(), kDecaySecond, kStart + 12s);
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Peak(0), 0.0f);
}

// A block knows which traces it holds: a trace's bit goes with its last
// hit there, the other's stays.
TEST(PersistenceMap, EachBlockKnowsWhichTracesItHolds) {
    ShownFrame both = FlatFrame(2);
    both.traces.push_back(both.traces.front());
    both.traces.back().channel = 2;
    ShownFrame second = both;
    second.traces.erase(second.traces.begin());
    PersistenceMap map;
    map.Add(both, Mapping(), kDecaySecond, kStart);
    EXPECT_EQ(map.OccupiedLayers(2, 0), 0b11);
    EXPECT_EQ(map.OccupiedLayers(3, 0), 0);
    // e^-6 of CH1's hit is below the least; CH2 passed each second.
    for (int s = 1; s <= 6; ++s) map.Add(second, Mapping(), kDecaySecond, kStart + std::chrono::seconds(s));
    EXPECT_EQ(map.OccupiedLayers(2, 0), 0b10);
    EXPECT_EQ(map.Hits(0, 5, 2), 0.0f);
    EXPECT_GT(map.Hits(1, 5, 2), 1.0f);
}

TEST(PersistenceMap, InfiniteKeepsEveryHitWhateverTheTime) {
    PersistenceMap map;
    for (int k = 0; k < 5; ++k) map.Add(FlatFrame(4), Mapping(), kInfinite, kStart + k * 10s);
    map.Add(FlatFrame(8), Mapping(), kInfinite, kStart + 60s);
    EXPECT_EQ(map.Hits(0, 0, 4), 5.0f);
    EXPECT_EQ(map.Hits(0, 19, 8), 1.0f);
    EXPECT_EQ(map.Peak(0), 5.0f);
}

TEST(PersistenceMap, CountsStopAtTheirTop) {
    PersistenceMap map;
    const int frames = static_cast<int>(PersistenceMap::kSaturatedHits) + 100;
    const ShownFrame frame = FlatFrame(5);
    for (int k = 0; k < frames; ++k) map.Add(frame, Mapping(), kInfinite, kStart);
    EXPECT_EQ(map.Hits(0, 10, 5), PersistenceMap::kSaturatedHits);
    EXPECT_EQ(map.Peak(0), PersistenceMap::kSaturatedHits);
}

// An edge between two neighbouring points: every row between them is hit in
// the column where the line climbs, and no row twice though two segments
// meet in each column.
TEST(PersistenceMap, AnEdgeLeavesAColumnOfHitsWithoutGaps) {
    std::vector<int> rows(kWidth, 8);
    for (int x = 10; x < kWidth; ++x) rows[x] = 1;
    PersistenceMap map;
    map.Add(Frame(rows), Mapping(), kInfinite, kStart);
    // The line climbs from the middle of column 9 to the middle of column 10:
    // the lower half of the climb in column 9, the upper in column 10.
    for (int y = 0; y < kHeight; ++y) {
        EXPECT_EQ(map.Hits(0, 9, y), y >= 5 && y <= 8 ? 1.0f : 0.0f) << "row " << y;
        EXPECT_EQ(map.Hits(0, 10, y), y >= 1 && y <= 5 ? 1.0f : 0.0f) << "row " << y;
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) EXPECT_LE(map.Hits(0, x, y), 1.0f);
    }
    // Away from the edge one row a column.
    for (int y = 0; y < kHeight; ++y) EXPECT_EQ(map.Hits(0, 3, y), y == 8 ? 1.0f : 0.0f);
    for (int y = 0; y < kHeight; ++y) EXPECT_EQ(map.Hits(0, 15, y), y == 1 ? 1.0f : 0.0f);
}

// Ten points a column: each column from its lowest point to its highest,
// widened to meet the column before, as the painter draws it.
TEST(PersistenceMap, ALongRecordsEdgeIsAColumnOfHitsToo) {
    ShownFrame frame = FlatFrame(8);
    ShownTrace& trace = frame.traces[0];
    constexpr int kPerColumn = 10;
    trace.interval /= kPerColumn;
    trace.firstTime = Mapping().LeftTime() + trace.interval / 2;
    trace.volts.assign(kWidth * kPerColumn, VoltsAtRow(8, trace.scale));
    for (int i = 10 * kPerColumn; i < kWidth * kPerColumn; ++i) trace.volts[i] = VoltsAtRow(1, trace.scale);
    PersistenceMap map;
    map.Add(frame, Mapping(), kInfinite, kStart);
    for (int y = 0; y < kHeight; ++y) {
        EXPECT_EQ(map.Hits(0, 9, y), y == 8 ? 1.0f : 0.0f) << "row " << y;
        EXPECT_EQ(map.Hits(0, 10, y), y >= 1 && y <= 8 ? 1.0f : 0.0f) << "row " << y;
        EXPECT_EQ(map.Hits(0, 11, y), y == 1 ? 1.0f : 0.0f) << "row " << y;
    }
}

TEST(PersistenceMap, AChangedSettingOrSizeStartsAfresh) {
    struct Case {
        const char* what;
        void (*change)(ShownFrame&);
        int width;
        bool cleared;
    };
    const Case cases[] = {
        {"volts/div", [](ShownFrame& f) { f.settings.scale[0].voltsIndex = 6; }, kWidth, true},
        {"position", [](ShownFrame& f) { f.settings.scale[0].position = 100; }, kWidth, true},
        {"time/div", [](ShownFrame& f) { f.settings.timeIndex = 13; }, kWidth, true},
        {"trigger level", [](ShownFrame& f) { f.settings.triggerLevel = 90; }, kWidth, true},
        {"coupling", [](ShownFrame& f) { f.settings.coupling[0] = QV_COUPLING_AC; }, kWidth, true},
        {"sweep", [](ShownFrame& f) { f.settings.sweep = 1; }, kWidth, true},
        {"math scale",
         [](ShownFrame& f) {
             f.traces.push_back(f.traces[0]);
             f.traces[1].channel = kMathTrace;
             f.traces[1].math = MathScale{1.0, MathUnit::kVolts};
         },
         kWidth, true},
        {"screen width", [](ShownFrame&) {}, kWidth + 1, true},
        {"run/stop", [](ShownFrame& f) { f.settings.running = false; }, kWidth, false},
        {"nothing", [](ShownFrame&) {}, kWidth, false},
    };
    for (const Case& c : cases) {
        PersistenceMap map;
        map.Add(FlatFrame(2), Mapping(), kInfinite, kStart);
        ShownFrame next = FlatFrame(2);
        c.change(next);
        map.Add(next, Mapping(c.width), kInfinite, kStart + 1s);
        // CH1 is where it was: its pixels hold one frame's hit or two.
        EXPECT_EQ(map.Peak(0), c.cleared ? 1.0f : 2.0f) << c.what;
        EXPECT_EQ(map.Hits(0, 1, 2), c.cleared ? 1.0f : 2.0f) << c.what;
    }
}

// A zoom or a pan shows another part of the record on the same pixels.
TEST(PersistenceMap, AnotherPartOfTheRecordShownStartsAfresh) {
    PersistenceMap map;
    map.Add(FlatFrame(2), Mapping(), kInfinite, kStart);
    ScreenMapping panned = Mapping();
    panned.triggerFraction = 0.25;
    map.Add(FlatFrame(2), panned, kInfinite, kStart);
    EXPECT_EQ(map.Peak(0), 1.0f);
    map.Add(FlatFrame(2), panned, kInfinite, kStart);
    EXPECT_EQ(map.Peak(0), 2.0f);
}

TEST(PersistenceMap, OffClearAndRollEmptyIt) {
    PersistenceMap map;
    map.Add(FlatFrame(2), Mapping(), kInfinite, kStart);
    map.Clear();
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Hits(0, 1, 2), 0.0f);
    map.Add(FlatFrame(2), Mapping(), kDecaySecond, kStart);
    map.Add(FlatFrame(2), Mapping(), PersistenceOptions{}, kStart);
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Peak(0), 0.0f);
    // Back on, it starts from nothing.
    map.Add(FlatFrame(2), Mapping(), kInfinite, kStart);
    EXPECT_EQ(map.Hits(0, 1, 2), 1.0f);
    // A rolling record is not gathered.
    ShownFrame rolling = FlatFrame(2);
    rolling.view = ScreenView::kRoll;
    map.Add(rolling, Mapping(), kInfinite, kStart);
    map.Add(rolling, Mapping(), kInfinite, kStart);
    EXPECT_TRUE(map.Empty());
}

TEST(PersistenceGrade, RareHitsStayInSightAndTheMostHitIsFull) {
    EXPECT_EQ(PersistenceGrade(0.0, 100.0), 0.0);
    EXPECT_EQ(PersistenceGrade(1.0, 65535.0), kLeastGrade);
    EXPECT_EQ(PersistenceGrade(100.0, 100.0), 1.0);
    EXPECT_EQ(PersistenceGrade(1.0, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(PersistenceGrade(0.5, 100.0), kLeastGrade / 2);
    double previous = 0.0;
    for (double hits : {0.25, 1.0, 2.0, 10.0, 100.0, 1000.0}) {
        EXPECT_GT(PersistenceGrade(hits, 1000.0), previous) << hits;
        previous = PersistenceGrade(hits, 1000.0);
    }
}

TEST(PersistenceMap, XyDotsCountWhereThePairsLand) {
    ShownFrame frame;
    frame.settings = TestScopeSettings(kPersistenceTimeIndex, true);
    frame.view = ScreenView::kXy;
    for (int c = 1; c <= 2; ++c) {
        ShownTrace trace;
        trace.channel = c;
        trace.scale = frame.settings.scale[c - 1];
        trace.interval = 1e-6;
        trace.volts.assign(4, 0.0f);
        frame.traces.push_back(trace);
    }
    PersistenceMap map;
    // The frames against time before are gone with the view.
    map.Add(FlatFrame(2), Mapping(), kInfinite, kStart);
    map.Add(frame, Mapping(), kInfinite, kStart);
    map.Add(frame, Mapping(), kInfinite, kStart);
    float total = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) total += map.Hits(0, x, y);
    }
    EXPECT_EQ(total, 2.0f);
    EXPECT_EQ(map.Peak(0), 2.0f);
}

}  // namespace
}  // namespace qvscope
