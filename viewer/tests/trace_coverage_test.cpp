// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A frame as QVHardDll gives it (100 points per division at every time base)
// laid out by the processor must reach both edges of the screen, whatever
// the time base, the channels on and the interpolation method, and must not
// fall away at the record's end; in XY each pair of samples lands where the
// two channels' scales put it, and in roll the newest point sits on the
// right edge.
#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "frame_processor.h"
#include "scope_settings_fixture.h"
#include "qv/client/scope_scales.h"
#include "screen_mapping.h"
#include "xy_mapping.h"

namespace qvscope {
namespace {

constexpr std::int16_t kLevelCode = 160;  // one division above 0 V at position 128

TEST(TraceCoverage, EveryTimeBaseChannelsAndMethodSpanTheTenDivisions) {
    const int timeIndexes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 20};
    const InterpolationMethod methods[] = {InterpolationMethod::kStep, InterpolationMethod::kLinear,
                                           InterpolationMethod::kSinc};
    for (int timeIndex : timeIndexes) {
        for (bool both : {false, true}) {
            for (InterpolationMethod method : methods) {
                const std::string where = "time index " + std::to_string(timeIndex) + (both ? ", two" : ", one") +
                                          " channel(s), method " + std::to_string(int(method));
                RawFrame raw;
                raw.samples[0].assign(QV_FRAME_LENGTH, kLevelCode);
                raw.samples[1].assign(both ? QV_FRAME_LENGTH : 0, kLevelCode);
                ProcessingOptions options;
                options.method = method;
                options.softwareTrigger = false;
                FrameProcessor processor;
                const ShownFrame frame = processor.Process(raw, TestScopeSettings(timeIndex, both), options);
                ASSERT_EQ(frame.traces.size(), both ? 2u : 1u) << where;
                ScreenMapping screen;
                screen.secondsPerDiv = qv::client::SecondsPerDivision(timeIndex);
                for (const ShownTrace& trace : frame.traces) {
                    ASSERT_GT(trace.volts.size(), 1u) << where;
                    const double last = trace.firstTime + (trace.volts.size() - 1) * trace.interval;
                    EXPECT_LE(trace.firstTime, screen.LeftTime() + trace.interval) << where;
                    EXPECT_GE(last, screen.RightTime() - trace.interval) << where;
                    // Points per division as the record has them: no stretching beyond them.
                    EXPECT_NEAR(trace.interval, screen.secondsPerDiv / 100, screen.secondsPerDiv * 1e-9) << where;
                    const double level = qv::client::SampleToVolts(kLevelCode, trace.scale);
                    const auto away = std::find_if(trace.volts.begin(), trace.volts.end(),
                                                   [level](float v) { return std::abs(v - level) > 1e-6; });
                    EXPECT_EQ(away, trace.volts.end()) << where << ", point " << (away - trace.volts.begin())
                                                       << " of " << trace.volts.size();
                }
            }
        }
    }
}

// With the trigger's channel off QVHardDll leaves a fast frame as the ADC
// sampled it, 4 ns a point: the viewer stretches it to the screen's 100
// points per division in the method chosen, and every point it shows is one
// the method wrote, from the left edge to the right.
struct SampledFrameCase {
    int timeIndex;
    double pointRate;
    double factor;
};

void ExpectStretchedAcrossTheScreen(const SampledFrameCase& c, double fraction, InterpolationMethod method) {
    const std::string where = "time index " + std::to_string(c.timeIndex) + ", trigger at " +
                              std::to_string(fraction) + ", method " + std::to_string(int(method));
    qv::client::ScopeSettings settings = TestScopeSettings(c.timeIndex, true);
    settings.on = {false, true};
    settings.triggerFraction = fraction;
    RawFrame raw;
    raw.samples[1].assign(QV_FRAME_LENGTH, kLevelCode);
    ProcessingOptions options;
    options.method = method;
    options.softwareTrigger = false;
    FrameProcessor processor;
    const ShownFrame frame = processor.Process(raw, settings, options);
    ASSERT_EQ(frame.traces.size(), 1u) << where;
    const ShownTrace& trace = frame.traces[0];
    ScreenMapping screen;
    screen.secondsPerDiv = qv::client::SecondsPerDivision(c.timeIndex);
    screen.triggerFraction = fraction;
    EXPECT_NEAR(trace.interval, screen.secondsPerDiv / 100, screen.secondsPerDiv * 1e-9) << where;
    EXPECT_NEAR(frame.pointRate, c.pointRate, c.pointRate * 1e-9) << where;
    EXPECT_NEAR(frame.sampleRate, c.pointRate, c.pointRate * 1e-9) << where;
    EXPECT_NEAR(frame.interpolationFactor, c.factor, 1e-9) << where;
    ASSERT_GT(trace.volts.size(), 1u) << where;
    EXPECT_LE(trace.firstTime, screen.LeftTime() + trace.interval) << where;
    EXPECT_GE(trace.firstTime + (trace.volts.size() - 1) * trace.interval, screen.RightTime() - trace.interval)
        << where;
    const double level = qv::client::SampleToVolts(kLevelCode, trace.scale);
    // The 21 taps of sin(x)/x add up to 1 within a code.
    const double within = method == InterpolationMethod::kSinc ? trace.scale.VoltsPerStep() : 1e-6;
    const auto away = std::find_if(trace.volts.begin(), trace.volts.end(),
                                   [&](float v) { return std::abs(v - level) > within; });
    EXPECT_EQ(away, trace.volts.end()) << where << ", point " << (away - trace.volts.begin()) << " of "
                                       << trace.volts.size();
}

TEST(TraceCoverage, FastFrameWithTheTriggerChannelOffIsStretchedToTheScreen) {
    const SampledFrameCase cases[] = {{0, 2.5e8, 80}, {2, 2.5e8, 20}, {4, 2.5e8, 4},
                                      {5, 2.5e8, 2},  {6, 2e8, 1},    {12, 2e6, 1}};
    for (const SampledFrameCase& c : cases) {
        for (const double fraction : {0.1, 0.5, 0.9}) {
            for (InterpolationMethod method :
                 {InterpolationMethod::kStep, InterpolationMethod::kLinear, InterpolationMethod::kSinc}) {
                ExpectStretchedAcrossTheScreen(c, fraction, method);
            }
        }
    }
}

// The instrument's sample rate, not the points shown, and the points shown
// per sample: what the status line says of a frame.
TEST(TraceCoverage, FrameCarriesTheAdcRateAndTheInterpolationFactor) {
    const struct {
        int timeIndex;
        bool both;
        double sampleRate;
        double factor;
    } cases[] = {{0, false, 2.5e8, 80},  {0, true, 1.25e8, 160}, {5, false, 2.5e8, 2},
                 {6, true, 1e8, 2},      {6, false, 2e8, 1},     {12, true, 2e6, 1}};
    for (const auto& c : cases) {
        RawFrame raw;
        raw.samples[0].assign(QV_FRAME_LENGTH, kLevelCode);
        raw.samples[1].assign(c.both ? QV_FRAME_LENGTH : 0, kLevelCode);
        FrameProcessor processor;
        const ShownFrame frame = processor.Process(raw, TestScopeSettings(c.timeIndex, c.both), {});
        EXPECT_NEAR(frame.sampleRate, c.sampleRate, c.sampleRate * 1e-9) << c.timeIndex << " " << c.both;
        EXPECT_NEAR(frame.interpolationFactor, c.factor, 1e-9) << c.timeIndex << " " << c.both;
        EXPECT_NEAR(frame.pointRate, 100 / qv::client::SecondsPerDivision(c.timeIndex), 1e-3) << c.timeIndex;
    }
}

// CH1 at 500 mV/div with 0 V at code 127, CH2 at 2 V/div with 0 V at code
// 155, on a screen of 100 pixels per division: a pair of codes lands at the
// pixel its codes give across and up, whatever the volts it stands for.
TEST(XyLayout, PairOfCodesLandsWhereTheChannelsScalesPutIt) {
    XyMapping xy;
    xy.width = 1000;
    xy.height = 800;
    xy.across = qv::client::ChannelScale{5, 128, 0};
    xy.up = qv::client::ChannelScale{7, 100, 0};
    const double division = kSampleSteps / kDivisionsY;
    const struct {
        double across, up;
        double x, y;
    } cases[] = {
        {kSampleSteps / 2, kSampleSteps / 2, 500, 400},                       // the middle
        {kSampleSteps / 2 + division, kSampleSteps / 2 - division, 600, 500},  // a division right and down
        {0, 255, 100, 0},                                                     // the scale's ends: 4 divisions out
        {255, 0, 900, 800},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(xy.XOfCode(c.across), c.x, 1e-9) << c.across;
        const auto code1 = static_cast<std::int16_t>(std::lround(c.across));
        const auto code2 = static_cast<std::int16_t>(std::lround(c.up));
        EXPECT_NEAR(xy.XOfVolts(qv::client::SampleToVolts(code1, xy.across)), xy.XOfCode(code1), 1e-9);
        EXPECT_NEAR(xy.YOfVolts(qv::client::SampleToVolts(code2, xy.up)), (255.0 - code2) / 255.0 * 800, 1e-9);
    }
    // 1 V on CH1 is two divisions right of its 0 V; 2 V on CH2 one division above its own.
    EXPECT_NEAR(xy.XOfVolts(1.0) - xy.XOfVolts(0.0), 2 * 100 * 32 / division, 1e-9);
    EXPECT_NEAR(xy.YOfVolts(0.0) - xy.YOfVolts(2.0), 100 * 32 / division, 1e-9);
}

TEST(XyLayout, ProcessorGivesThePairsOnlyWithBothChannelsOn) {
    RawFrame raw;
    raw.samples[0].assign(QV_FRAME_LENGTH, kLevelCode);
    raw.samples[1].assign(QV_FRAME_LENGTH, 90);
    qv::client::ScopeSettings settings = TestScopeSettings(12, true);
    settings.ytFormat = QV_FORMAT_XY;
    ProcessingOptions options;
    options.math = MathOperation::kAdd;
    FrameProcessor processor;
    const ShownFrame xy = processor.Process(raw, settings, options);
    EXPECT_EQ(xy.view, ScreenView::kXy);
    EXPECT_EQ(xy.notice, FormatNotice::kNone);
    ASSERT_EQ(xy.traces.size(), 2u);  // no math trace in XY
    EXPECT_EQ(xy.traces[0].volts.size(), xy.traces[1].volts.size());
    EXPECT_FLOAT_EQ(xy.traces[1].volts[7], qv::client::SampleToVolts(90, settings.scale[1]));

    settings.on = {true, false};
    raw.samples[1].clear();
    const ShownFrame one = processor.Process(raw, settings, options);
    EXPECT_EQ(one.view, ScreenView::kYt);
    EXPECT_EQ(one.notice, FormatNotice::kXyNeedsBothChannels);
    EXPECT_EQ(one.traces.size(), 1u);
}

// A processor on a fake clock in roll at 200 ms/div: a point every 2 ms.
class RollLayout : public ::testing::Test {
protected:
    ShownFrame After(std::chrono::milliseconds elapsed) {
        now_ += elapsed;
        return processor_.Process(raw_, settings_, options_);
    }
    void SetUp() override {
        raw_.samples[0].assign(QV_FRAME_LENGTH, kLevelCode);
        settings_ = TestScopeSettings(23, false);
        settings_.ytFormat = QV_FORMAT_ROLL;
    }

    RollRecord::Clock::time_point now_{};
    FrameProcessor processor_{[this] { return now_; }};
    RawFrame raw_;
    qv::client::ScopeSettings settings_;
    ProcessingOptions options_;
};

TEST_F(RollLayout, NewestPointOnTheRightEdgeAndScrollingByTheTimeThatPassed) {
    using namespace std::chrono_literals;
    ShownFrame frame = After(0ms);
    EXPECT_EQ(frame.view, ScreenView::kRoll);
    ASSERT_EQ(frame.traces.size(), 1u);
    EXPECT_TRUE(frame.traces[0].volts.empty());
    frame = After(200ms);  // one division
    ASSERT_EQ(frame.traces[0].volts.size(), 100u);
    const ShownTrace& trace = frame.traces[0];
    EXPECT_NEAR(trace.firstTime + 99 * trace.interval, 0.0, 1e-12);
    EXPECT_NEAR(trace.interval, 2e-3, 1e-15);
    // The trigger plays no part: the software trigger does not move the record.
    options_.softwareTrigger = true;
    frame = After(200ms);
    EXPECT_NEAR(frame.traces[0].firstTime + (frame.traces[0].volts.size() - 1) * frame.traces[0].interval, 0.0, 1e-12);
    EXPECT_EQ(frame.traces[0].volts.size(), 200u);
}

TEST_F(RollLayout, OtherFormatOrFasterTimeBaseIsTheTriggeredPicture) {
    using namespace std::chrono_literals;
    After(0ms);
    ASSERT_EQ(After(200ms).traces[0].volts.size(), 100u);
    settings_.ytFormat = QV_FORMAT_YT;
    EXPECT_EQ(After(200ms).view, ScreenView::kYt);
    settings_.ytFormat = QV_FORMAT_ROLL;
    EXPECT_TRUE(After(200ms).traces[0].volts.empty());  // roll starts again

    settings_.timeIndex = kFastestRollTimeIndex - 1;
    const ShownFrame fast = After(200ms);
    EXPECT_EQ(fast.view, ScreenView::kYt);
    EXPECT_EQ(fast.notice, FormatNotice::kRollAtSlowTimeBases);
    EXPECT_EQ(fast.traces[0].volts.size(), std::size_t{QV_FRAME_LENGTH});
}

}  // namespace
}  // namespace qvscope
