// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The acquisition state from its inputs, the trigger found in a frame as
// read, the clipped channels, and what Normal sweep keeps on the screen.
#include <gtest/gtest.h>

#include <QVHardDll.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

#include "acquisition_state.h"
#include "clipped_channels.h"
#include "roll_record.h"
#include "scope_settings_fixture.h"
#include "shown_frame.h"
#include "sine_codes.h"
#include "trigger_detection.h"
#include "triggered_picture.h"

namespace qvscope {
namespace {

// Trigger points and shifts below are worked out from this length, so the tests follow it if it
// changes.
constexpr int kRecordLength = QV_FRAME_LENGTH;
using State = AcquisitionState;

// The rows fix an order of precedence: no link wins over everything, then a single shot armed or
// done, then a stopped instrument, and only then the trigger's answer. Normal sweep matters only
// for a definite no: false gives kWait under it and kAuto otherwise, while an unknown trigger
// gives kRun either way.
TEST(AcquisitionStateOf, EachInputDecidesInItsTurn) {
    struct Case {
        bool linked;
        bool running;
        bool normal;
        SingleShot single;
        std::optional<bool> triggered;
        State expected;
    };
    // Rows that differ in one input show which one decides: armed with running false is still
    // kSingleArmed, yet the same row without a link is kOffline.
    const Case cases[] = {
        {false, true, false, SingleShot::kNone, true, State::kOffline},
        {false, false, true, SingleShot::kArmed, std::nullopt, State::kOffline},
        {true, false, false, SingleShot::kNone, true, State::kStop},
        {true, false, true, SingleShot::kNone, false, State::kStop},
        {true, true, false, SingleShot::kNone, true, State::kTriggered},
        {true, true, true, SingleShot::kNone, true, State::kTriggered},
        {true, true, false, SingleShot::kNone, false, State::kAuto},
        {true, true, true, SingleShot::kNone, false, State::kWait},
        {true, true, false, SingleShot::kNone, std::nullopt, State::kRun},
        {true, true, true, SingleShot::kNone, std::nullopt, State::kRun},
        {true, true, true, SingleShot::kArmed, false, State::kSingleArmed},
        {true, false, false, SingleShot::kArmed, std::nullopt, State::kSingleArmed},
        {true, false, true, SingleShot::kDone, true, State::kSingleDone},
        {true, true, false, SingleShot::kDone, true, State::kSingleDone},
    };
    for (const Case& c : cases) {
        const AcquisitionInputs inputs{c.linked, c.running, c.normal, c.single, c.triggered};
        // The pointer difference prints the row's index in the table, counted from 0, since the
        // rows carry no names.
        EXPECT_EQ(StateOf(inputs), c.expected) << &c - cases;
    }
}

// The two loops together name the eight states the table above expects. A state added later is not
// picked up by itself; it has to be put in one of the lists.
TEST(AcquisitionStateOf, OnlyTheStatesWithNewPicturesCountFrames) {
    for (State s : {State::kRun, State::kTriggered, State::kAuto, State::kWait, State::kSingleArmed}) {
        EXPECT_TRUE(Acquiring(s)) << int(s);
    }
    for (State s : {State::kOffline, State::kStop, State::kSingleDone}) EXPECT_FALSE(Acquiring(s)) << int(s);
}

// A sine about code 128 of `amplitude` codes, rising through 128 at point
// `rising` of the record.
std::vector<std::int16_t> RisingSine(double amplitude, double rising, double cycles = 3.0) {
    // SineCodes takes the cycles first, while this helper takes them last so that they can default
    // to 3.
    return SineCodes(cycles, amplitude, rising);
}

// CH1 on, the trigger on CH1 at code 128 (level 127) in the middle.
qv::client::ScopeSettings TriggerSettings(bool falling = false, int level = 127) {
    // Levels count down as codes go up: code = 255 - level, so level 127 is code 128, the centre
    // line of RisingSine.
    qv::client::ScopeSettings settings = TestScopeSettings(16, false);
    settings.triggerLevel = level;
    settings.fallingSlope = falling;
    return settings;
}

// The rows bracket how far from the trigger point a crossing may lie: 2 points off still counts,
// 40 points off does not. The exact limit between them is not fixed here.
TEST(FrameTriggered, TheSourceCrossesTheLevelWithTheSlopeAtTheTriggerPoint) {
    const double middle = kRecordLength / 2.0;
    // Three cycles fill the record, so a period is a third of it. Moving the rising crossing half
    // a period past the middle puts a falling crossing at the middle.
    const double halfPeriod = kRecordLength / 3.0 / 2;
    struct Case {
        const char* what;
        std::vector<std::int16_t> ch1;
        qv::client::ScopeSettings settings;
        bool expected;
    };
    // Level 255 - 220 = 35 stands for code 220, while a sine of amplitude 80 about 128 peaks at
    // 208 and never reaches it. The flat record sits exactly on the level, but touching it without
    // crossing is no trigger.
    const Case cases[] = {
        {"rising at the point", RisingSine(80, middle), TriggerSettings(), true},
        {"two points late", RisingSine(80, middle + 2), TriggerSettings(), true},
        {"rising, falling asked", RisingSine(80, middle), TriggerSettings(true), false},
        {"falling at the point", RisingSine(80, middle + halfPeriod), TriggerSettings(true), true},
        {"crossing far away (free running)", RisingSine(80, middle + 40), TriggerSettings(), false},
        {"level above the signal", RisingSine(80, middle), TriggerSettings(false, 255 - 220), false},
        {"flat at the level", std::vector<std::int16_t>(kRecordLength, 128), TriggerSettings(), false},
    };
    for (const Case& c : cases) {
        // Expected values are wrapped in an optional so that a false row needs a definite false;
        // an answer of nullopt compares unequal and fails. CH2 is left empty, as CH1 alone must be
        // enough.
        EXPECT_EQ(FrameTriggered({c.ch1, {}}, c.settings), std::optional<bool>(c.expected)) << c.what;
    }
}

// Each settings variant spoils one thing while CH1 holds a sine that would otherwise trigger, so
// nullopt can only come from that change.
TEST(FrameTriggered, CannotTellWithoutItsSourceOrItsPoint) {
    const std::vector<std::int16_t> ch1 = RisingSine(80, kRecordLength / 2.0);
    qv::client::ScopeSettings source2 = TriggerSettings();
    // The source is now CH2, whose samples are passed as an empty record.
    source2.triggerChannel = 2;
    qv::client::ScopeSettings xy = TriggerSettings();
    xy.ytFormat = QV_FORMAT_XY;
    // Both channels must be on here: with one off, XY is drawn against time and the trigger can be
    // told, as the next test checks.
    xy.on = {true, true};
    qv::client::ScopeSettings rolling = TriggerSettings();
    rolling.ytFormat = QV_FORMAT_ROLL;
    // The boundary value: at this index roll really rolls, and one index lower it is drawn against
    // time.
    rolling.timeIndex = kFastestRollTimeIndex;
    qv::client::ScopeSettings past = TriggerSettings();
    // A fraction of 1.2 puts the trigger point a fifth of a record past its end, where there are
    // no samples to look at.
    past.triggerFraction = 1.2;
    for (const auto& settings : {source2, xy, rolling, past}) {
        EXPECT_EQ(FrameTriggered({ch1, {}}, settings), std::nullopt);
    }
    // The settings are good and the record is too short. The answer is nullopt, unlike the flat
    // record of full length above, which gives false.
    EXPECT_EQ(FrameTriggered({std::vector<std::int16_t>(4, 128), {}}, TriggerSettings()), std::nullopt);
}

// XY with a channel off and roll faster than its time bases are drawn
// against time, triggered: their frames say whether they triggered.
TEST(FrameTriggered, FormatsDrawnAgainstTimeTellAsYtDoes) {
    const std::vector<std::int16_t> rising = RisingSine(80, kRecordLength / 2.0);
    // The same 40 points off as the free-running row above, so a definite false is expected.
    const std::vector<std::int16_t> freeRunning = RisingSine(80, kRecordLength / 2.0 + 40);
    qv::client::ScopeSettings xy = TriggerSettings();
    xy.ytFormat = QV_FORMAT_XY;
    qv::client::ScopeSettings fastRoll = TriggerSettings();
    fastRoll.ytFormat = QV_FORMAT_ROLL;
    // Lower time indexes are faster, so one below the limit is the slowest time base at which roll
    // is not rolled.
    fastRoll.timeIndex = kFastestRollTimeIndex - 1;
    for (const auto& settings : {xy, fastRoll}) {
        // Checks the premise first: if ViewOf chose another view, the two expectations below would
        // be testing something else.
        ASSERT_EQ(ViewOf(settings).view, ScreenView::kYt);
        EXPECT_EQ(FrameTriggered({rising, {}}, settings), std::optional<bool>(true)) << settings.ytFormat;
        EXPECT_EQ(FrameTriggered({freeRunning, {}}, settings), std::optional<bool>(false)) << settings.ytFormat;
    }
}

TEST(ClippedChannels, ASampleAtOrPastAnEndOfTheScreenClipsItsChannel) {
    // Amplitude 100 about 128 spans codes 28 to 228, clear of both ends, so each clipped result
    // below comes from the one sample that is overwritten.
    const std::vector<std::int16_t> inside = RisingSine(100, 0);
    std::vector<std::int16_t> top = inside;
    // Exactly the end code, not past it; a single such sample is enough. The other two records go
    // outside 0 to 255, which the 16-bit samples can hold.
    top[7] = 255;
    std::vector<std::int16_t> below = inside;
    below[900] = -35;
    std::vector<std::int16_t> above = inside;
    above[3] = 291;
    EXPECT_EQ(ClippedChannels({inside, inside}, {true, true}), (std::array<bool, 2>{false, false}));
    EXPECT_EQ(ClippedChannels({top, below}, {true, true}), (std::array<bool, 2>{true, true}));
    EXPECT_EQ(ClippedChannels({inside, above}, {true, true}), (std::array<bool, 2>{false, true}));
    // An off channel reads zeros, which is not a clipped signal.
    EXPECT_EQ(ClippedChannels({inside, std::vector<std::int16_t>(kRecordLength, 0)}, {true, false}),
              (std::array<bool, 2>{false, false}));
}

// Builds a frame whose trace and first measurement both carry `volts`, so a test can tell by that
// number whose picture a frame ends up showing. The frame is not const because Show changes it in
// place.
std::shared_ptr<ShownFrame> PictureFrame(int sweep, std::optional<bool> triggered, float volts, bool running = true) {
    auto frame = std::make_shared<ShownFrame>();
    frame->settings = TestScopeSettings(16, false);
    frame->settings.sweep = sweep;
    frame->settings.running = running;
    frame->triggered = triggered;
    frame->traces.push_back(ShownTrace{1, std::vector<float>(10, volts), 0.0, 1e-5, frame->settings.scale[0], {}});
    // The row is optional and must be given a value before the next line writes through it.
    frame->measurements[0] = qv::client::MeasurementRow{};
    (*frame->measurements[0])[0] = volts;
    return frame;
}

// Show replaces the traces and measurements of the frame it is given but leaves that frame's
// settings alone, so one frame can pair an old picture with new settings.
TEST(TriggeredPicture, NormalSweepKeepsTheLastTriggeredPictureUnderTheNewReadBack) {
    TriggeredPicture picture;
    const auto first = PictureFrame(QV_SWEEP_NORMAL, false, 9.0f);
    picture.Show(first);  // before any trigger: nothing to show
    EXPECT_TRUE(first->pictureHeld);
    EXPECT_TRUE(first->traces.empty());
    EXPECT_FALSE(first->measurements[0]);

    picture.Show(PictureFrame(QV_SWEEP_NORMAL, true, 1.0f));
    // Differs from the triggered frame in volts, 2 against 1, and in running, so the checks can
    // tell what was taken from the held picture and what stayed.
    const auto waiting = PictureFrame(QV_SWEEP_NORMAL, false, 2.0f, false);
    picture.Show(waiting);
    EXPECT_TRUE(waiting->pictureHeld);
    // Stops the test on an empty list, as the next line reads its first trace.
    ASSERT_EQ(waiting->traces.size(), 1u);
    EXPECT_EQ(waiting->traces[0].volts.front(), 1.0f);
    EXPECT_EQ((*waiting->measurements[0])[0], 1.0);
    EXPECT_FALSE(waiting->settings.running);  // the controls follow the new read-back
}

// Old traces under new scales or drawn another way would mislead: a frame
// that did not trigger shows none once the settings the traces are drawn
// under or the view differ from the held picture's, or the picture was
// forgotten. The trigger's level and the sweep keep it.
TEST(TriggeredPicture, NormalSweepDropsThePictureOfOtherSettingsOrViews) {
    struct Case {
        const char* what;
        std::function<void(ShownFrame&)> change;
        bool kept;
    };
    // Each change is made to the waiting frame only. Its value must differ from what
    // TestScopeSettings gives, or a row expecting the picture to be dropped would fail. The last
    // row leaves the settings equal and changes just the view, which shows that the view is
    // compared in its own right.
    const std::vector<Case> cases = {
        {"the trigger level", [](ShownFrame& f) { f.settings.triggerLevel = 20; }, true},
        {"the slope", [](ShownFrame& f) { f.settings.fallingSlope = true; }, true},
        {"time/div", [](ShownFrame& f) { f.settings.timeIndex = 17; }, false},
        {"the trigger position", [](ShownFrame& f) { f.settings.triggerFraction = 0.3; }, false},
        {"volts/div", [](ShownFrame& f) { f.settings.scale[0].voltsIndex = 7; }, false},
        {"position", [](ShownFrame& f) { f.settings.scale[0].position = 100; }, false},
        {"a channel switched on", [](ShownFrame& f) { f.settings.on[1] = true; }, false},
        {"XY", [](ShownFrame& f) {
             f.settings.ytFormat = QV_FORMAT_XY;
             f.view = ScreenView::kXy;
         }, false},
        {"roll's view alone", [](ShownFrame& f) { f.view = ScreenView::kRoll; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new picture for each row, so that nothing held from one case reaches the next.
        TriggeredPicture picture;
        picture.Show(PictureFrame(QV_SWEEP_NORMAL, true, 1.0f));
        const auto waiting = PictureFrame(QV_SWEEP_NORMAL, false, 2.0f);
        c.change(*waiting);
        picture.Show(waiting);
        // Held is true even where the traces are dropped: it says that the frame's own data is not
        // shown, not that an older picture is.
        EXPECT_TRUE(waiting->pictureHeld);
        EXPECT_EQ(waiting->traces.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(waiting->measurements[0].has_value(), c.kept);
    }
    TriggeredPicture picture;
    picture.Show(PictureFrame(QV_SWEEP_NORMAL, true, 1.0f));
    picture.Forget();
    // Settings and view match the forgotten picture, so only Forget can account for the empty
    // traces.
    const auto waiting = PictureFrame(QV_SWEEP_NORMAL, false, 2.0f);
    picture.Show(waiting);
    EXPECT_TRUE(waiting->traces.empty());
}

TEST(TriggeredPicture, AutoSweepAndUnknownTriggersShowEachFrameAsItCame) {
    TriggeredPicture picture;
    // Gives the picture a triggered frame of 1 volt first, so that wrongly holding it would show
    // up as 1 in place of 2 or 3 below.
    picture.Show(PictureFrame(QV_SWEEP_AUTO, true, 1.0f));
    for (const auto& frame : {PictureFrame(QV_SWEEP_AUTO, false, 2.0f), PictureFrame(QV_SWEEP_NORMAL, std::nullopt, 3.0f)}) {
        // Read before Show, which may rewrite the frame; read afterwards, the comparison would
        // hold whatever happened.
        const float volts = frame->traces[0].volts.front();
        picture.Show(frame);
        EXPECT_FALSE(frame->pictureHeld);
        EXPECT_EQ(frame->traces[0].volts.front(), volts);
    }
}

}  // namespace
}  // namespace qvscope
