// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Processing of known frames: interpolation layouts, the software trigger,
// the spectra of the sources chosen, the mask test and the newest-frame hand-over.
#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <cmath>
#include <numbers>

#include "frame_export.h"
#include "frame_processor.h"
#include "scope_settings_fixture.h"
#include "sine_codes.h"
#include "newest_frame_slot.h"

namespace qvscope {
namespace {

constexpr int kLength = QV_FRAME_LENGTH;

// A channel that is switched off may be passed as an empty record.
RawFrame Raw(std::vector<std::int16_t> ch1, std::vector<std::int16_t> ch2) {
    RawFrame raw;
    raw.samples = {std::move(ch1), std::move(ch2)};
    return raw;
}

TEST(InterpolationLayout, EveryMethodSpansTheRecordItCarries) {
    // Factor 2.5 at time base 6 with both channels: the whole record fits the window.
    const CaptureControl control = ControlFor(kLength, 6, 3, 1, 50, 128, false);
    const double factor = 2.5;
    const InterpolationLayout step = LayoutOf(InterpolationMethod::kStep, control, factor);
    EXPECT_EQ(step.count, 3000u);
    EXPECT_DOUBLE_EQ(step.sourceAtFirst, 0.0);
    const InterpolationLayout sinc = LayoutOf(InterpolationMethod::kSinc, control, factor);
    EXPECT_EQ(sinc.count, static_cast<std::uint32_t>((kLength - 20) * 2.5));
    EXPECT_DOUBLE_EQ(sinc.sourceAtFirst, 10.0);
    const InterpolationLayout linear = LayoutOf(InterpolationMethod::kLinear, control, factor);
    // Time base 6 keeps the record's length and its trigger sample 601 in place.
    EXPECT_EQ(linear.first + linear.count, static_cast<std::uint32_t>(kLength));
    EXPECT_NEAR(linear.sourceAtFirst + (601 - linear.first) * linear.sourceStep, 601.0, 1e-9);
    for (const InterpolationLayout& layout : {step, sinc, linear}) {
        EXPECT_DOUBLE_EQ(layout.sourceStep, 1.0 / factor);
    }
}

TEST(InterpolationLayout, FactorOneCopiesTheRecord) {
    const CaptureControl control = ControlFor(kLength, 12, 1, 1, 50, 128, false);
    std::vector<std::uint16_t> out;
    std::vector<double> table;
    const std::vector<std::uint16_t> codes = CodesOf(SineCodes(3, 50));
    const InterpolationLayout layout = Interpolate(InterpolationMethod::kSinc, control, 1.0, codes, out, table);
    EXPECT_EQ(layout.count, static_cast<std::uint32_t>(kLength));
    EXPECT_EQ(out, codes);
}

TEST(InterpolationLayout, FactorTakesTheRecordToOneHundredPointsPerDivision) {
    EXPECT_DOUBLE_EQ(InterpolationFactor(4e-9, 5e-9), 80.0);
    EXPECT_DOUBLE_EQ(InterpolationFactor(4e-9, 200e-9), 2.0);
    EXPECT_DOUBLE_EQ(InterpolationFactor(5e-9, 500e-9), 1.0);
    // A record at 100 points per division, give or take the rates' rounding, is not stretched.
    EXPECT_DOUBLE_EQ(InterpolationFactor(5e-7 * (1 + 1e-12), 50e-6), 1.0);
}

// The interpolated points must stay where the record's samples are: a sine
// keeps its value at its own time whatever the method. The viewer
// interpolates where QVHardDll leaves a fast frame as sampled: CH2 alone
// with the trigger on CH1.
TEST(FrameProcessor, InterpolatedPointsKeepTheirTimes) {
    const RawFrame raw = Raw({}, SineCodes(6, 60));
    for (int timeIndex : {0, 3, 5}) {
        for (InterpolationMethod method :
             {InterpolationMethod::kStep, InterpolationMethod::kLinear, InterpolationMethod::kSinc}) {
            FrameProcessor processor;
            ProcessingOptions options;
            options.method = method;
            options.softwareTrigger = false;
            qv::client::ScopeSettings settings = TestScopeSettings(timeIndex, true);
            settings.on = {false, true};
            const ShownFrame frame = processor.Process(raw, settings, options);
            ASSERT_EQ(frame.traces.size(), 1u);
            const ShownTrace& trace = frame.traces[0];
            ASSERT_GT(trace.volts.size(), 1000u);
            const double interval = 1.0 / frame.pointRate;
            for (std::size_t i = 0; i < trace.volts.size(); i += 97) {
                const double position = (trace.firstTime + i * trace.interval) / interval + 600.0;
                const double expected = 60 * std::sin(2 * std::numbers::pi * 6 * position / kLength) * 0.5 / 32.0;
                // A step holds the value up to one sample: allow the sine's slope over one sample.
                EXPECT_NEAR(trace.volts[i], expected + 1.0 / 64.0, 0.06)
                    << "time index " << timeIndex << ", method " << int(method) << ", point " << i;
            }
        }
    }
}

TEST(FrameProcessor, SoftwareTriggerPutsTheCrossingAtTimeZero) {
    // A rising crossing of code 127 sits 10 samples after the middle (the search spans 15).
    const RawFrame raw = Raw(SineCodes(1, 100, 610), {});
    FrameProcessor processor;
    qv::client::ScopeSettings settings = TestScopeSettings(12, false);
    const ShownFrame frame = processor.Process(raw, settings, ProcessingOptions{});
    ASSERT_EQ(frame.traces.size(), 1u);
    const ShownTrace& trace = frame.traces[0];
    const double indexOfZero = -trace.firstTime / trace.interval;
    ASSERT_GE(indexOfZero, 1.0);
    const std::size_t at = static_cast<std::size_t>(indexOfZero);
    EXPECT_LE(trace.volts[at - 1], trace.volts[at + 1]);
    EXPECT_NEAR(trace.volts[at], 0.0, 4 * 0.5 / 32.0);
}

TEST(FrameProcessor, MathTraceAddsTheChannels) {
    const RawFrame raw = Raw(SineCodes(2, 40), SineCodes(2, 40));
    FrameProcessor processor;
    ProcessingOptions options;
    options.math = MathOperation::kAdd;
    const ShownFrame frame = processor.Process(raw, TestScopeSettings(12, true), options);
    const ShownTrace* math = frame.Trace(kMathTrace);
    const ShownTrace* ch1 = frame.Trace(1);
    ASSERT_NE(math, nullptr);
    ASSERT_NE(ch1, nullptr);
    ASSERT_EQ(math->volts.size(), ch1->volts.size());
    for (std::size_t i = 0; i < math->volts.size(); i += 50) EXPECT_FLOAT_EQ(math->volts[i], 2 * ch1->volts[i]);
}

TEST(FrameProcessor, SpectraOfTheSourcesChosenInTheirOrder) {
    // 120 cycles over the whole record of 1200 points: bin 120.
    const RawFrame raw = Raw(SineCodes(120, 20), SineCodes(60, 40));
    FrameProcessor processor;
    ProcessingOptions options;
    options.math = MathOperation::kAdd;
    options.fft.sources = {false, true, true};
    const ShownFrame frame = processor.Process(raw, TestScopeSettings(12, true), options);
    ASSERT_EQ(frame.fft.size(), 2u);
    EXPECT_EQ(frame.fft[0].source, 2);
    EXPECT_EQ(frame.fft[1].source, kMathTrace);
    for (const FftTrace& trace : frame.fft) {
        EXPECT_EQ(trace.rms.size(), std::size_t{kLength / 2 + 1});
        EXPECT_DOUBLE_EQ(trace.binHz, frame.pointRate / kLength);
    }
    const auto peakOf = [](const FftTrace& trace) {
        return std::max_element(trace.rms.begin() + 1, trace.rms.end()) - trace.rms.begin();
    };
    EXPECT_EQ(peakOf(frame.fft[0]), 60);
    EXPECT_EQ(peakOf(frame.fft[1]), 60);  // of CH1 + CH2, CH2's tone and CH1's at 120
    EXPECT_NEAR(frame.fft[1].rms[120], 0.5f * frame.fft[1].rms[60], 0.05f * frame.fft[1].rms[60]);
    options.fft.sources = {};
    EXPECT_TRUE(processor.Process(raw, TestScopeSettings(12, true), options).fft.empty());
}

// A stopped instrument read again and again, or Normal sweep's records that
// did not trigger, must not stand in for the average of what was acquired.
TEST(FrameProcessor, FftPowerAverageTakesOnlyNewRecords) {
    FrameProcessor processor;
    ProcessingOptions options;
    options.fft.sources = {true, false, false};
    options.fft.averages = 64;
    qv::client::ScopeSettings scope = TestScopeSettings(12, false);
    scope.sweep = QV_SWEEP_NORMAL;
    const RawFrame acquired = Raw(SineCodes(120, 20), SineCodes(120, 20));
    RawFrame other = Raw(SineCodes(60, 40), SineCodes(60, 40));
    std::vector<float> average;
    for (int frame = 0; frame < 3; ++frame) average = processor.Process(acquired, scope, options).fft.at(0).rms;
    scope.running = false;
    for (int frame = 0; frame < 5; ++frame) {
        const ShownFrame stopped = processor.Process(other, scope, options);
        ASSERT_EQ(stopped.fft.size(), 1u);
        EXPECT_EQ(stopped.fft[0].averaged, 3);
        EXPECT_EQ(stopped.fft[0].rms, average);
    }
    scope.running = true;
    other.untriggeredInNormalSweep = true;
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(processor.Process(other, scope, options).fft.at(0).rms, average);
    const ShownFrame next = processor.Process(acquired, scope, options);
    ASSERT_EQ(next.fft.size(), 1u);
    EXPECT_EQ(next.fft[0].averaged, 4);
    EXPECT_LT(next.fft[0].rms[60], 0.01f * next.fft[0].rms[120]);  // the other tone never went in
}

TEST(PassFail, CountsFramesAgainstTheReference) {
    PassFailTest test;
    const std::vector<std::int16_t> reference = SineCodes(3, 50);
    std::vector<std::int16_t> off = reference;
    // Sample 500 is on a crest, so it goes from 178 to 218, above anything in the reference. This
    // one sample is enough to fail the frame.
    off[500] += 40;
    test.Arm(0.02f, 0.2f);
    test.Check(reference);  // taken as the reference
    test.Check(reference);
    test.Check(off);
    test.Check(std::vector<std::int16_t>(10, 128));  // another length fails
    // Four checks give three counts, since the one that sets the reference is not counted.
    EXPECT_EQ(test.Counts().passed, 1u);
    EXPECT_EQ(test.Counts().failed, 2u);
    test.Clear();
    EXPECT_FALSE(test.Active());
}

TEST(NewestFrameSlot, KeepsOnlyTheNewestAndSaysWhenToTell) {
    NewestFrameSlot slot;
    auto frame = [](std::uint64_t n) {
        auto f = std::make_shared<ShownFrame>();
        f->number = n;
        return f;
    };
    // Put returns true only when the slot was empty, which is when the reader has to be told.
    // Frames 2 and 3 replace an untaken one, so they return false and add two to the dropped
    // count. Take empties the slot, and the next Put returns true again.
    EXPECT_TRUE(slot.Put(frame(1)));
    EXPECT_FALSE(slot.Put(frame(2)));
    EXPECT_FALSE(slot.Put(frame(3)));
    EXPECT_EQ(slot.Take()->number, 3u);
    EXPECT_EQ(slot.Take(), nullptr);
    EXPECT_EQ(slot.dropped(), 2u);
    EXPECT_TRUE(slot.Put(frame(4)));
}

TEST(FrameExport, ShownChannelsShareOneTimeAxis) {
    FrameProcessor processor;
    const ShownFrame frame = processor.Process(Raw(SineCodes(2, 40), SineCodes(4, 20)), TestScopeSettings(6, true), {});
    const qv::client::Capture capture = CaptureOf(frame);
    ASSERT_EQ(capture.channels.size(), 2u);
    ASSERT_EQ(capture.frames.size(), 1u);
    EXPECT_EQ(capture.frames[0].channels[0].volts.size(), capture.time.size());
    EXPECT_NEAR(capture.time[1] - capture.time[0], frame.traces[0].interval, 1e-20);
}

}  // namespace
}  // namespace qvscope
