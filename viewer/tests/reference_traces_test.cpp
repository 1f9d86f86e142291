// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "reference_traces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "reference_session.h"
#include "scope_settings_fixture.h"

namespace qvscope {
namespace {

using qv::client::SigrokSession;

// CH1 at 500 mV/div, CH2 at 1 V/div 2 divisions up, and V² math at 2 V²/div.
ShownFrame TestFrame() {
    // The tests pick traces by position: 0 is CH1, 1 is CH2, 2 is math. The five samples lie 1 µs
    // apart from -2 µs to +2 µs.
    ShownFrame frame;
    frame.settings = TestScopeSettings(12, true);
    // Replaces the fixture's CH2 scale, which equals CH1's, so a test that mixed the two channels
    // up would fail. A division is 32 position codes and smaller codes lie higher: (128 - 64) / 32
    // = 2 divisions up.
    frame.settings.scale[1] = qv::client::ChannelScale{6, 64, 0};
    const std::vector<float> ramp = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    frame.traces.push_back(ShownTrace{1, ramp, -2e-6, 1e-6, frame.settings.scale[0], {}});
    frame.traces.push_back(ShownTrace{2, {2, 2, 2, 2, 2}, -2e-6, 1e-6, frame.settings.scale[1], {}});
    // The samples are CH1's ramp squared. The trace also carries CH1's volt scale, so its own 2 V²
    // a division has to come from the MathScale.
    frame.traces.push_back(
        ShownTrace{kMathTrace, {1, 0.25f, 0, 0.25f, 1}, -2e-6, 1e-6, frame.settings.scale[0], MathScale{2.0, MathUnit::kVoltsSquared}});
    return frame;
}

// Compares bytes, since == on floats calls NaN unequal to itself and 0 equal to -0. The empty case
// returns early because data() of an empty vector may be null, which memcmp must not be given. The
// 4 is the size of a float.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * 4) == 0);
}

TEST(ReferenceTraces, TakenTraceKeepsItsScaleAndTimeAxis) {
    const ShownFrame frame = TestFrame();
    const std::optional<ReferenceTrace> ch2 = ReferenceOf(frame, 2);
    ASSERT_TRUE(ch2);
    EXPECT_EQ(ch2->source, "CH2");
    EXPECT_EQ(ch2->values, frame.traces[1].volts);
    EXPECT_EQ(ch2->firstTime, -2e-6);
    EXPECT_EQ(ch2->interval, 1e-6);
    // A channel's reference takes its volts per division from the channel's scale, here CH2's 1 V
    // and not CH1's 0.5 V.
    EXPECT_EQ(ch2->perDivision, frame.settings.scale[1].VoltsPerDiv());
    EXPECT_EQ(ch2->unit, "V");
    EXPECT_EQ(ch2->scale.zeroCode, frame.traces[1].PlotScale().zeroCode);
    EXPECT_EQ(ch2->scale.voltsPerStep, frame.traces[1].PlotScale().voltsPerStep);

    const std::optional<ReferenceTrace> math = ReferenceOf(frame, kMathTrace);
    ASSERT_TRUE(math);
    EXPECT_EQ(math->source, "M");
    // The math scale's 2.0, not the 0.5 V/div of the channel scale the trace also holds.
    EXPECT_EQ(math->perDivision, 2.0);
    EXPECT_EQ(math->unit, "V²");
    EXPECT_EQ(math->scale.voltsPerStep, frame.traces[2].PlotScale().voltsPerStep);

    ShownFrame single = TestFrame();
    // Only CH1 is left, so asking for CH2 or math finds no trace. Once its samples are cleared,
    // CH1 gives no reference either: an empty trace counts as none.
    single.traces.resize(1);
    EXPECT_FALSE(ReferenceOf(single, 2));
    EXPECT_FALSE(ReferenceOf(single, kMathTrace));
    single.traces[0].volts.clear();
    EXPECT_FALSE(ReferenceOf(single, 1));
}

TEST(ReferenceTraces, LoadedTracesFillTheFreeSlotsInOrderSwitchedOn) {
    ReferenceTraces references;
    references.traces[1] = ReferenceOf(TestFrame(), 1);
    // All switches start off, so those found on afterwards were turned on by the placing.
    references.options.shown = {false, false, false, false};
    // Four traces for three free slots: the last one finds no place and the call returns 3, the
    // number placed.
    std::vector<ReferenceTrace> loaded(4, *ReferenceOf(TestFrame(), 2));
    loaded[0].source = "A";
    loaded[1].source = "B";
    EXPECT_EQ(references.PlaceInFreeSlots(loaded), 3);
    EXPECT_EQ(references.traces[0]->source, "A");
    EXPECT_EQ(references.traces[1]->source, "CH1");  // kept
    EXPECT_EQ(references.traces[2]->source, "B");
    EXPECT_EQ(references.options.shown, (std::array<bool, 4>{true, false, true, true}));
    // Slot 1 holds a trace, but its switch is off, and Shown gives only a slot that is both filled
    // and switched on.
    EXPECT_EQ(references.Shown(1), nullptr);
    EXPECT_NE(references.Shown(0), nullptr);
    // With no slot free nothing is replaced. An index past the last slot, such as 4 below, gives
    // null.
    EXPECT_EQ(references.PlaceInFreeSlots(loaded), 0);
    EXPECT_EQ(references.Shown(4), nullptr);
}

TEST(ReferenceTraces, ALongTraceIsKeptWithinAFramesPointsWithItsPeaks) {
    ReferenceTrace frameLong;
    // Exactly at the limit, the trace must come back unchanged, interval included.
    frameLong.values.assign(kMostReferencePoints, 1.0f);
    frameLong.interval = 1e-6;
    EXPECT_EQ(WithinPointLimit(frameLong), frameLong);

    // Ten times a frame: runs of 20 samples, each kept as its lowest and highest.
    ReferenceTrace capture;
    capture.values.assign(10 * kMostReferencePoints, 0.0f);
    capture.firstTime = -0.25;
    capture.interval = 1e-6;
    // Run 2 is samples 40 to 59 and gives kept points 4 and 5. The highest, at 41, comes before
    // the lowest, at 45, so the pair must come out as 4 then -2: in order of time, not of size.
    capture.values[45] = -2.0f;  // run 2, after its highest
    capture.values[41] = 4.0f;
    capture.values[100] = std::nanf("");  // a gap in run 5 is passed over
    for (std::size_t i = 120; i < 140; ++i) capture.values[i] = std::nanf("");  // run 6 a gap throughout
    const ReferenceTrace kept = WithinPointLimit(capture);
    ASSERT_EQ(kept.values.size(), kMostReferencePoints);
    EXPECT_EQ(kept.firstTime, -0.25);
    // Each run of 20 samples becomes 2 points, so a point now stands for 10 samples, or 10 µs, and
    // the trace still spans the same time.
    EXPECT_EQ(kept.interval, 1e-6 * 20 / 2);
    EXPECT_EQ(kept.values[4], 4.0f);
    EXPECT_EQ(kept.values[5], -2.0f);
    // Run 5 has one NaN among zeros. Its lowest and highest come from the samples that remain, so
    // the gap doesn't spread to the kept points.
    EXPECT_EQ(kept.values[10], 0.0f);
    EXPECT_EQ(kept.values[11], 0.0f);
    // Run 6 has no number to keep, so both its points stay NaN and the gap remains visible in the
    // shortened trace.
    EXPECT_TRUE(std::isnan(kept.values[12]));
    EXPECT_TRUE(std::isnan(kept.values[13]));
    EXPECT_EQ(kept.scale.voltsPerStep, capture.scale.voltsPerStep);

    // Read from a file, the same.
    SigrokSession session;
    session.sampleRate = 1'000'000;
    session.analog = {{"A0", capture.values}};
    const std::vector<ReferenceTrace> loaded = ReferencesOfSession(session);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].values.size(), kMostReferencePoints);
    EXPECT_EQ(loaded[0].values[4], 4.0f);
}

TEST(ReferenceTraces, FittedScaleHoldsTheRangeInEightDivisionsAboutTheMiddle) {
    // The smallest step of the 1-2-5 series whose 8 divisions hold the spread: 3.3 / 8 = 0.41 goes
    // up to 0.5, and 100 / 8 = 12.5 up to 20. A spread that just fills the divisions keeps its
    // step, and a flat trace gets 1 mV instead of zero.
    const struct {
        double spread;
        double perDivision;
    } steps[] = {{0.0, 1e-3}, {0.008, 1e-3}, {0.0081, 2e-3}, {3.3, 0.5}, {4.0, 0.5}, {4.1, 1.0}, {100.0, 20.0}};
    for (const auto& step : steps) EXPECT_DOUBLE_EQ(PerDivisionHolding(step.spread), step.perDivision) << step.spread;

    double perDivision = 0.0;
    // The NaN is passed over, leaving 0 to 3.25 V: 3.25 / 8 = 0.41, so 0.5 V a division, handed
    // back through the second argument.
    const qv::client::plot::TraceScale scale = FittedScale({0.0f, 3.25f, NAN, 1.0f}, perDivision);
    EXPECT_DOUBLE_EQ(perDivision, 0.5);
    // The range's middle (1.625 V) on the screen's middle, 8 divisions of 255 steps.
    EXPECT_NEAR(scale.CodeOfVolts(1.625), 127.5, 1e-9);
    // Four divisions above the middle is the top of the screen: 127.5 + 4 * 255 / 8 = 255.
    EXPECT_NEAR(scale.CodeOfVolts(1.625 + 4 * 0.5), 255.0, 1e-9);
}

TEST(ReferenceSession, SlotFileGivesTheReferenceBackBitExact) {
    std::optional<ReferenceTrace> written = ReferenceOf(TestFrame(), kMathTrace);
    // Both times need a double's full precision, so a file that rounded them would fail the
    // comparison of the whole reference below.
    written->firstTime = -1.2345678901234567e-5;
    written->interval = 1.0 / 3.0 * 1e-7;
    const SigrokSession read = qv::client::ReadSigrokSession(qv::client::SigrokSessionBytes(SessionOfReference(*written)));
    const std::vector<ReferenceTrace> back = ReferencesOfSession(read);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], *written);
}

TEST(ReferenceSession, FrameSessionPutsReferencesOnTheFramesTimeAxis) {
    const ShownFrame frame = TestFrame();
    ReferenceTraces references;
    references.traces[0] = ReferenceOf(frame, 1);  // the frame's own axis: copied as it is
    ReferenceTrace shifted = *ReferenceOf(frame, 1);
    // The samples now lie at -1.5, -0.5, 0.5 and 1.5 µs, halfway between the frame's, so each
    // value saved has to be interpolated.
    shifted.firstTime = -1.5e-6;  // half a sample later, one sample shorter
    shifted.values = {0.0f, 1.0f, 2.0f, 3.0f};
    references.traces[2] = shifted;
    references.traces[3] = shifted;
    references.options.shown[3] = false;  // not shown, not saved
    const SigrokSession session = SessionOfFrame(frame, references);
    EXPECT_EQ(session.sampleRate, 1'000'000u);
    ASSERT_EQ(session.analog.size(), 5u);
    // References are named by slot, not by count: slot 2 is R3 although slot 1 is empty and R2 is
    // absent.
    const char* names[] = {"CH1", "CH2", "M", "R1", "R3"};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(session.analog[k].name, names[k]);
    EXPECT_TRUE(SameBits(session.analog[0].values, frame.traces[0].volts));
    EXPECT_TRUE(SameBits(session.analog[3].values, frame.traces[0].volts));
    const std::vector<float>& r3 = session.analog[4].values;
    ASSERT_EQ(r3.size(), 5u);
    EXPECT_TRUE(std::isnan(r3[0]));  // before its first sample
    // The frame's second sample, at -1 µs, lies midway between the reference's 0 at -1.5 µs and 1
    // at -0.5 µs, hence 0.5. Outside the reference's own span the value is NaN, not its end sample
    // held.
    EXPECT_FLOAT_EQ(r3[1], 0.5f);
    EXPECT_FLOAT_EQ(r3[2], 1.5f);
    EXPECT_FLOAT_EQ(r3[3], 2.5f);
    EXPECT_TRUE(std::isnan(r3[4]));  // after its last

    // Read back as references, each keeps the scale it was saved with.
    const std::vector<ReferenceTrace> back = ReferencesOfSession(session);
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[1].perDivision, frame.settings.scale[1].VoltsPerDiv());
    EXPECT_EQ(back[1].scale.zeroCode, frame.traces[1].PlotScale().zeroCode);
    EXPECT_EQ(back[2].unit, "V²");
    EXPECT_EQ(back[0].firstTime, -2e-6);
    EXPECT_EQ(back[0].interval, 1e-6);

    // A frame without traces is refused even though references are there to save.
    ShownFrame empty;
    EXPECT_THROW(SessionOfFrame(empty, references), qv::client::SigrokSessionError);
}

TEST(ReferenceSession, ForeignFileIsFittedAndCentredOnTheTrigger) {
    SigrokSession session;
    session.sampleRate = 1000;
    session.analog = {{"A0", {-10, 10, -10, 10, -10}}};
    // The file carries scale keys, but a negative volts per division and a NaN step can't be used.
    // The scale is then fitted as if there were none: even the plausible zero code 128 is dropped,
    // as 0 V lands on 127.5 below.
    session.deviceKeys = {{"qv per division 1", "-1"}, {"qv zero code 1", "128"}, {"qv volts per step 1", "nan"}};
    const std::vector<ReferenceTrace> references = ReferencesOfSession(session);
    ASSERT_EQ(references.size(), 1u);
    const ReferenceTrace& a0 = references[0];
    EXPECT_EQ(a0.source, "A0");
    EXPECT_EQ(a0.interval, 1e-3);
    // Without a stored start time the middle sample is the trigger: sample 2 of 0 to 4 is time 0,
    // so the first is 2 ms earlier.
    EXPECT_EQ(a0.firstTime, -2e-3);
    // 20 / 8 = 2.5 V isn't a step of the series, so the next larger one is taken.
    EXPECT_DOUBLE_EQ(a0.perDivision, 5.0);  // 20 V in 8 divisions
    EXPECT_NEAR(a0.scale.CodeOfVolts(0.0), 127.5, 1e-9);
    EXPECT_EQ(a0.unit, "V");
}

}  // namespace
}  // namespace qvscope
