// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The frame history: its bounds by count and by bytes, its order and time
// stamps, and stepping through it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "frame_history.h"

namespace qvscope {
namespace {

using std::chrono::milliseconds;
using TimePoint = std::chrono::system_clock::time_point;

// A running frame numbered `number` with one trace of `points` samples.
std::shared_ptr<const ShownFrame> FrameOf(std::uint64_t number, std::size_t points) {
    auto frame = std::make_shared<ShownFrame>();
    frame->number = number;
    frame->settings.running = true;
    ShownTrace trace;
    // The expected sizes below count samples with no room for spare capacity, so both vectors are
    // trimmed once they are filled.
    trace.volts.assign(points, 0.5f);
    trace.volts.shrink_to_fit();
    frame->traces.push_back(std::move(trace));
    frame->traces.shrink_to_fit();
    return frame;
}

// A clock that moves 10 ms a reading.
struct SteppingClock {
    // Starts at the clock's epoch and moves before it is returned, so the nth reading is the epoch
    // plus n times 10 ms.
    TimePoint now{};
    FrameHistory::Clock Clock() {
        // The lambda holds a pointer to this object, so the SteppingClock must outlive the history
        // that was given it and stay where it is.
        return [this] {
            now += milliseconds(10);
            return now;
        };
    }
};

TEST(FrameHistory, CountsTheBytesTheFramesHold) {
    const auto frame = FrameOf(1, 1200);
    EXPECT_EQ(FrameBytes(*frame), sizeof(ShownFrame) + sizeof(ShownTrace) + 1200 * sizeof(float));
    auto withFft = std::make_shared<ShownFrame>(*frame);
    // The spectrum's storage is counted at both levels, the FftTrace element and its 301 values,
    // so both vectors are trimmed before the sizes are compared.
    withFft->fft = {FftTrace{1, 1.0, std::vector<float>(301)}};
    withFft->fft.shrink_to_fit();
    withFft->fft[0].rms.shrink_to_fit();
    EXPECT_EQ(FrameBytes(*withFft), FrameBytes(*frame) + sizeof(FftTrace) + 301 * sizeof(float));
    // In envelope mode each trace holds its bounds too, three times the samples in all.
    auto enveloped = std::make_shared<ShownFrame>(*frame);
    enveloped->traces[0].envelopeLow.assign(1200, 0.0f);
    enveloped->traces[0].envelopeHigh.assign(1200, 1.0f);
    enveloped->traces[0].envelopeLow.shrink_to_fit();
    enveloped->traces[0].envelopeHigh.shrink_to_fit();
    EXPECT_EQ(FrameBytes(*enveloped), FrameBytes(*frame) + 2 * 1200 * sizeof(float));
}

// Zero frames is a valid choice and stays zero, while zero bytes is raised to the least budget.
// Each limit is clamped by itself: one at its edge leaves the other as given.
TEST(FrameHistory, ChoosableBoundsClampEachLimit) {
    const struct {
        HistoryBounds given, within;
    } cases[] = {
        {{0, 0}, {0, kLeastHistoryBytes}},
        {{500, kDefaultHistoryBytes}, {500, kDefaultHistoryBytes}},
        {{kMostHistoryFrames + 1, kMostHistoryBytes + 1}, {kMostHistoryFrames, kMostHistoryBytes}},
        {{kMostHistoryFrames, kLeastHistoryBytes}, {kMostHistoryFrames, kLeastHistoryBytes}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithinChoosableBounds(c.given), c.within) << c.given.frames << " " << c.given.bytes;
    }
}

// Index 0 is the oldest frame held. Five records into three places leave frames 3, 4 and 5, and
// frame 3 carries 30 ms, the third reading. The stamps match only if the clock is read once a
// record and not at construction.
TEST(FrameHistory, KeepsTheNewestInOrderWithTheirTimes) {
    SteppingClock clock;
    FrameHistory history({3, kDefaultHistoryBytes}, clock.Clock());
    for (std::uint64_t n = 1; n <= 5; ++n) history.Record(FrameOf(n, 100));
    ASSERT_EQ(history.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(history.at(i).frame->number, i + 3);
        EXPECT_EQ(history.at(i).shownAt, TimePoint{} + milliseconds(10 * (i + 3)));
    }
    // The total must give back the bytes of the two dropped frames. A frame's number does not
    // change its size, so any frame of 100 points serves as the measure.
    EXPECT_EQ(history.bytes(), 3 * FrameBytes(*FrameOf(0, 100)));
}

TEST(FrameHistory, SharesTheScreensFramesRatherThanCopying) {
    FrameHistory history;
    const auto frame = FrameOf(1, 10);
    history.Record(frame);
    EXPECT_EQ(history.newest().frame.get(), frame.get());
}

TEST(FrameHistory, DropsTheOldestBeyondTheByteBudget) {
    const std::size_t each = FrameBytes(*FrameOf(0, 1000));
    // Half a frame to spare makes four fit and a fifth not, without resting on an exact fit. The
    // limit of 100 frames is never reached, so bytes alone leave frames 7 to 10.
    FrameHistory history({100, 4 * each + each / 2});
    for (std::uint64_t n = 1; n <= 10; ++n) history.Record(FrameOf(n, 1000));
    EXPECT_EQ(history.size(), 4u);
    EXPECT_EQ(history.at(0).frame->number, 7u);
    EXPECT_LE(history.bytes(), history.bounds().bytes);
}

// The newest frame stays even when it breaks the budget by itself, so bytes() can exceed
// bounds().bytes while a single frame is held.
TEST(FrameHistory, KeepsAFrameLargerThanTheBudgetAlone) {
    FrameHistory history({100, 1000});
    history.Record(FrameOf(1, 10));
    history.Record(FrameOf(2, 10000));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.newest().frame->number, 2u);
    // The next small frame pushes it out and fits.
    history.Record(FrameOf(3, 10));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.newest().frame->number, 3u);
}

// Trimming happens inside SetBounds, without waiting for the next Record: six frames become 5 and
// 6. A limit of zero frames overrides the rule that the newest is kept, for frames held and for
// those recorded later.
TEST(FrameHistory, NewBoundsDropAtOnceAndNoneKeepsNothing) {
    FrameHistory history;
    for (std::uint64_t n = 1; n <= 6; ++n) history.Record(FrameOf(n, 10));
    history.SetBounds({2, kDefaultHistoryBytes});
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.at(0).frame->number, 5u);
    history.SetBounds({0, kDefaultHistoryBytes});
    EXPECT_TRUE(history.empty());
    history.Record(FrameOf(7, 10));
    EXPECT_TRUE(history.empty());
}

TEST(FrameHistory, ClearForgetsFramesAndBytes) {
    FrameHistory history;
    history.Record(FrameOf(1, 10));
    // A null frame is ignored: it takes no place and does not disturb the one held.
    history.Record(nullptr);
    EXPECT_EQ(history.size(), 1u);
    history.Clear();
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(history.bytes(), 0u);
}

TEST(FrameHistory, StepsStopAtEitherEnd) {
    struct Case {
        std::size_t index;
        long steps;
        std::size_t size;
        std::size_t expected;
    };
    // An index past the end is first brought to the last frame and then stepped: 20 of 10 becomes
    // 9, and one back gives 8. An empty history gives 0, which is no valid index there, so callers
    // must check the size before using it.
    for (const Case& c : {Case{5, -1, 10, 4}, Case{5, 1, 10, 6}, Case{0, -3, 10, 0}, Case{9, 1, 10, 9},
                          Case{20, -1, 10, 8}, Case{3, 0, 0, 0}, Case{2, 100, 4, 3}}) {
        EXPECT_EQ(SteppedIndex(c.index, c.steps, c.size), c.expected) << c.index << " " << c.steps << " " << c.size;
    }
}

TEST(FrameHistory, KeepsOnlyNewAcquisitions) {
    ShownFrame frame;
    frame.settings.running = true;
    EXPECT_TRUE(IsNewAcquisition(frame));
    frame.pictureHeld = true;
    EXPECT_FALSE(IsNewAcquisition(frame));
    // The hold is lifted before the run state is cleared, so that each refusal has a single cause.
    frame.pictureHeld = false;
    frame.settings.running = false;
    EXPECT_FALSE(IsNewAcquisition(frame));
}

}  // namespace
}  // namespace qvscope
