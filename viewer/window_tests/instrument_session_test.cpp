// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The session: frames counted and handed on in order, the rate on its
// clock, requests without an instrument dropped, and the worker's callbacks
// arriving on the window's thread.
#include "instrument_session.h"

#include <gtest/gtest.h>

#include <QThread>

#include <string>
#include <vector>

#include "qv/client/tcp_target.h"
#include "scope_dock_controller.h"
#include "test_application.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

std::shared_ptr<const ShownFrame> FrameNumber(std::uint64_t number) {
    auto frame = std::make_shared<ShownFrame>();
    frame->number = number;
    return frame;
}

TEST(InstrumentSession, ShowsEachFrameToEveryReceiverBeforeSayingItIsShown) {
    TestApplication();
    std::int64_t now = 0;
    InstrumentSession session(nullptr, [&now] { return now; });
    std::vector<std::string> events;
    QObject::connect(&session, &InstrumentSession::frameArrived, &session,
                     [&](const std::shared_ptr<const ShownFrame>& f) { events.push_back("arrived " + std::to_string(f->number)); });
    QObject::connect(&session, &InstrumentSession::frameShown, &session, [&] { events.push_back("shown"); });
    for (std::uint64_t n = 1; n <= 3; ++n) {
        now += 100;
        session.Show(FrameNumber(n));
    }
    session.Show(nullptr);  // nothing to show: not counted
    EXPECT_EQ(events, (std::vector<std::string>{"arrived 1", "shown", "arrived 2", "shown", "arrived 3", "shown"}));
    EXPECT_EQ(session.framesShown(), 3u);
    ASSERT_TRUE(session.lastFrame());
    EXPECT_EQ(session.lastFrame()->number, 3u);
    EXPECT_DOUBLE_EQ(session.framesPerSecond(), 10.0);  // 3 frames in 300 ms
}

TEST(InstrumentSession, WithoutAnInstrumentRequestsAreDroppedAndOptionsKept) {
    TestApplication();
    InstrumentSession session;
    EXPECT_FALSE(session.isOpen());
    EXPECT_TRUE(session.Where().isEmpty());
    EXPECT_EQ(session.framesRead(), 0u);
    bool ran = false;
    session.Post([&ran](const qv::client::Instrument&) { ran = true; });
    session.Change({ScopeSetting::kTimeIndex, 0, 9});
    session.Single();
    session.ArmPassFail(0.1f, 0.1f);
    session.ClearPassFail();
    EXPECT_FALSE(ran);
    ProcessingOptions options;
    options.fft.sources = {false, true, false};
    options.math = MathOperation::kSubtract;
    session.SetProcessing(options);
    session.SetMultimeterShown(true);
    EXPECT_EQ(session.processing().fft.sources, options.fft.sources);
    EXPECT_EQ(session.processing().math, MathOperation::kSubtract);
    EXPECT_TRUE(session.multimeterShown());
}

// The controls wait for this: a frame over the link as it is now.
TEST(InstrumentSession, SettingsCountAsReadFromAFrameOverTheLinkUntilItGoes) {
    TestApplication();
    InstrumentSession session;
    std::vector<bool> reports;
    QObject::connect(&session, &InstrumentSession::settingsReadChanged, &session, [&](bool read) { reports.push_back(read); });
    session.Show(FrameNumber(1));  // no link: a frame from before it went
    EXPECT_FALSE(session.settingsRead());
    session.ShowLink(LinkStatus{LinkState::kConnected, {}});
    EXPECT_FALSE(session.settingsRead());
    session.Show(FrameNumber(2));
    session.Show(FrameNumber(3));
    EXPECT_TRUE(session.settingsRead());
    session.ShowLink(LinkStatus{LinkState::kDisconnected, Refusal{std::monostate{}, "gone"}});
    EXPECT_FALSE(session.settingsRead());
    EXPECT_EQ(session.acquisitionState(), AcquisitionState::kOffline);
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

// Nothing listens on port 1: the worker's report of the lost link comes
// over to the thread the session lives on.
TEST(InstrumentSession, LinkReportsArriveOnTheSessionsThread) {
    TestApplication();
    InstrumentSession session;
    QString opening;
    std::vector<LinkState> states;
    bool onSessionThread = true;
    QObject::connect(&session, &InstrumentSession::opening, &session, [&](const QString& where) { opening = where; });
    QObject::connect(&session, &InstrumentSession::linkChanged, &session, [&](const LinkStatus& status) {
        states.push_back(status.state);
        onSessionThread = onSessionThread && QThread::currentThread() == session.thread();
    });
    const InstrumentTarget target{qv::client::ResolveTcpTarget("127.0.0.1:1"), 0};
    session.Open(target);
    EXPECT_TRUE(session.isOpen());
    EXPECT_EQ(opening, QString::fromStdString(target.Describe()));
    EXPECT_EQ(session.Where(), opening);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !states.empty(); }, 10s));
    EXPECT_EQ(states.front(), LinkState::kDisconnected);
    EXPECT_EQ(session.linkState(), LinkState::kDisconnected);
    EXPECT_TRUE(onSessionThread);
    session.Close();
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(session.linkState(), LinkState::kConnecting);
}

// A rebuilt part gets the last frame again; what outlives the rebuild (the
// screen, the window's listeners) hears of no opening or link change.
TEST(InstrumentSession, ReplayHandsOnTheLastFrameAlone) {
    TestApplication();
    InstrumentSession session;
    int openings = 0;
    int links = 0;
    std::vector<std::uint64_t> frames;
    QObject::connect(&session, &InstrumentSession::opening, &session, [&openings] { ++openings; });
    QObject::connect(&session, &InstrumentSession::linkChanged, &session, [&links] { ++links; });
    QObject::connect(&session, &InstrumentSession::frameArrived, &session,
                     [&frames](const std::shared_ptr<const ShownFrame>& f) { frames.push_back(f->number); });
    session.Open(InstrumentTarget{qv::client::ResolveTcpTarget("127.0.0.1:1"), 0});
    ASSERT_EQ(openings, 1);
    session.Show(FrameNumber(4));
    ASSERT_EQ(session.linkState(), LinkState::kConnecting);  // its report not yet taken
    session.Replay();
    session.ShowLink(LinkStatus{LinkState::kDisconnected, Refusal{std::monostate{}, "gone"}});
    session.Replay();
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(links, 1);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{4, 4, 4}));
    session.Close();
}

// A marker dragged right after another instrument is opened cannot judge
// the trigger's volts from the settings of the one before.
TEST(InstrumentSession, OpeningAnotherInstrumentForgetsTheFrameOfTheOneBefore) {
    TestApplication();
    InstrumentSession session;
    auto frame = std::make_shared<ShownFrame>();
    frame->settings.on = {true, false};
    frame->settings.scale[0] = qv::client::ChannelScale{6, 128, 0};
    frame->settings.triggerChannel = 1;
    frame->settings.triggerLevel = 128;
    const auto sentAfterShowing = [&session] {
        std::vector<ScopeSetting> sent;
        SendKeepingTrigger(session, SettingChange{ScopeSetting::kPosition, 0, 96},
                           [&sent](const SettingChange& change, std::uint64_t) { sent.push_back(change.setting); });
        return sent;
    };
    session.Show(frame);
    EXPECT_EQ(sentAfterShowing(), (std::vector<ScopeSetting>{ScopeSetting::kPosition, ScopeSetting::kTriggerLevel}));
    session.Open(InstrumentTarget{qv::client::ResolveTcpTarget("127.0.0.1:1"), 0});
    EXPECT_EQ(session.lastFrame(), nullptr);
    EXPECT_EQ(sentAfterShowing(), (std::vector<ScopeSetting>{ScopeSetting::kPosition}));
    session.Close();
}

}  // namespace
}  // namespace qvscope
