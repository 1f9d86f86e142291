// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the window says about its picture, fed frames and link reports by
// hand: the acquisition state, no frame rate once frames stop, a stale
// picture marked, a clipped channel flagged, a dead target's banner on the
// screen, and the controls disabled until the instrument's settings came.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>

#include "generator_panel.h"
#include "instrument_session.h"
#include "main_window.h"
#include "measurement_controller.h"
#include "measurement_panel.h"
#include "multimeter_panel.h"
#include "qv/client/tcp_target.h"
#include "scope_controls.h"
#include "scope_view.h"
#include "screen_controller.h"
#include "screen_notice_controller.h"
#include "status_line_controller.h"
#include "step_controller.h"
#include "test_application.h"
#include "trace_colours.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

// 1 ms/div, CH1 at 1 V/div, running.
std::shared_ptr<ShownFrame> RunningFrame() {
    auto frame = std::make_shared<ShownFrame>();
    // CH2 is off and no trace is added to the frame. The clipping test counts CH1-coloured pixels
    // in a corner of the screen, and a trace running through that corner would be counted with the
    // flag.
    frame->settings.on = {true, false};
    frame->settings.timeIndex = 16;
    frame->settings.scale[0] = qv::client::ChannelScale{6, 128, 0};
    frame->sampleRate = 1e5;
    return frame;
}

// The session with the status line, the screen and the measurement dock
// wired as the window wires them.
class ScreenState : public ::testing::Test {
protected:
    // The fixture's members include widgets, which need an application object before they are
    // constructed. Google Test runs this before it constructs the suite's first fixture, whereas
    // SetUp would come too late.
    static void SetUpTestSuite() { TestApplication(); }
    // The session reads its time through the lambda, so a test moves the clock by adding to now_
    // and never sleeps. The controllers are handed pointers to the session, the labels, the view
    // and the panel, so the member order below matters: what is pointed to is declared before its
    // users, and so is built before them and destroyed after them.
    ScreenState()
        : session_(nullptr, [this] { return now_; }),
          status_(&session_, &bar_, &link_, &scales_),
          steps_(&session_),
          screen_(&session_, &view_, &steps_),
          notices_(&session_, &view_),
          measurements_(&session_, &panel_, &view_) {
        view_.resize(640, 420);
    }

    // Shows frames 250 clock units apart. The clock moves before each frame, so no two carry the
    // same time and a frame rate can be worked out from them. A change is applied while the frame
    // is still private to the loop, before the session gets it.
    void ShowFrames(int count, const std::function<void(ShownFrame&)>& change = {}) {
        for (int i = 0; i < count; ++i) {
            now_ += 250;
            auto frame = RunningFrame();
            // The default argument is an empty function, and calling that would throw
            // std::bad_function_call.
            if (change) change(*frame);
            session_.Show(frame);
        }
    }
    // Reads the label the user sees, found by its object name, not the session's own state.
    // Renaming the label breaks this lookup: findChild would return null.
    QString State() const { return bar_.findChild<QLabel*>("acquisitionState")->text(); }
    const ScreenNotices& Notices() const { return view_.display().notices; }
    QTableWidget* Table() const { return panel_.findChild<QTableWidget*>("measurements"); }

    // Declared ahead of session_, whose clock reads it, so it is already 0 if the session asks for
    // the time while it is being constructed.
    std::int64_t now_ = 0;
    InstrumentSession session_;
    QStatusBar bar_;
    QLabel link_;
    QLabel scales_;
    ScopeView view_;
    MeasurementPanel panel_;
    StatusLineController status_;
    StepController steps_;
    ScreenController screen_;
    ScreenNoticeController notices_;
    MeasurementController measurements_;
};

TEST_F(ScreenState, ALostLinkBlanksTheRateAndMarksThePictureAndItsMeasurements) {
    session_.ShowLink(LinkStatus{LinkState::kConnected, {}});
    // Several frames, because a rate comes from the time between frames and a single one has none.
    // The check below wants a rate at the end of the line, whatever its value.
    ShowFrames(5);
    EXPECT_TRUE(scales_.text().endsWith("fps")) << scales_.text().toStdString();
    EXPECT_EQ(State(), "Run");
    EXPECT_FALSE(Notices().stale);
    EXPECT_TRUE(Table()->isEnabled());

    session_.ShowLink(LinkStatus{LinkState::kDisconnected, Refusal{std::monostate{}, "the instrument does not answer"}});
    EXPECT_FALSE(scales_.text().contains("fps")) << scales_.text().toStdString();
    // Losing the link takes away the rate alone: the time base still describes the picture left on
    // the screen.
    EXPECT_TRUE(scales_.text().startsWith("1.000 ms/div")) << scales_.text().toStdString();
    EXPECT_EQ(State(), "Offline");
    EXPECT_EQ(Notices().state, AcquisitionState::kOffline);
    EXPECT_TRUE(Notices().stale);
    EXPECT_TRUE(Notices().banner.empty());  // a picture is there: it is marked, not replaced
    EXPECT_FALSE(Table()->isEnabled());

    session_.ShowLink(LinkStatus{LinkState::kConnected, {}});
    // The link is back, but the picture on the screen is still the old one, so a new frame is
    // shown before the mark is expected to be gone.
    ShowFrames(1);
    EXPECT_FALSE(Notices().stale);
    EXPECT_TRUE(Table()->isEnabled());
}

TEST_F(ScreenState, EachFrameSaysItsStateAndOnlyRunningOnesARate) {
    session_.ShowLink(LinkStatus{LinkState::kConnected, {}});
    struct Case {
        const char* what;
        std::function<void(ShownFrame&)> change;
        const char* state;
        bool rate;
    };
    // The cases run in this order through one session, so each starts from the state the one
    // before it left. The last two keep getting frames at the same spacing as the others, which
    // shows that the missing rate comes from the stopped state and not from a lack of frames.
    const Case cases[] = {
        {"triggered", [](ShownFrame& f) { f.triggered = true; }, "Trig'd", true},
        {"auto, free running", [](ShownFrame& f) { f.triggered = false; }, "Auto", true},
        {"normal, waiting", [](ShownFrame& f) { f.triggered = false; f.settings.sweep = 1; f.pictureHeld = true; }, "Wait", true},
        {"stopped", [](ShownFrame& f) { f.settings.running = false; f.triggered = true; }, "Stop", false},
        {"single taken", [](ShownFrame& f) { f.settings.running = false; f.single = SingleShot::kDone; }, "Single: done", false},
    };
    for (const Case& c : cases) {
        ShowFrames(3, c.change);
        EXPECT_EQ(State().toStdString(), c.state) << c.what;
        // The state drawn on the screen and the one in the status line reach the user by different
        // controllers; both have to agree with the session.
        EXPECT_EQ(view_.display().notices.state, session_.acquisitionState()) << c.what;
        EXPECT_EQ(scales_.text().contains("fps"), c.rate) << c.what << ": " << scales_.text().toStdString();
    }
}

// The status line gives the instrument's rate, and the points drawn beyond it apart.
TEST_F(ScreenState, TheInstrumentsSampleRateAndTheInterpolationApart) {
    session_.ShowLink(LinkStatus{LinkState::kConnected, {}});
    // The numbers belong together: 250 MSa/s times 80 is 20 G points a second, so the line must
    // give 250.0MSa/s as the rate and x80 beside it, not 20 G as if the instrument had sampled
    // that fast.
    ShowFrames(1, [](ShownFrame& f) {
        f.settings.timeIndex = 0;  // 5 ns/div: 20 G points a second on the screen
        f.sampleRate = 2.5e8;
        f.pointRate = 2e10;
        f.interpolationFactor = 80;
    });
    EXPECT_TRUE(scales_.text().startsWith("5.000 ns/div   250.0MSa/s   interpolated x80")) << scales_.text().toStdString();
    // With as many points as samples nothing is interpolated. RunningFrame starts afresh, so the
    // factor of 80 from the frame above does not carry over.
    ShowFrames(1, [](ShownFrame& f) { f.sampleRate = f.pointRate = 1e5; });
    EXPECT_FALSE(scales_.text().contains("interpolated")) << scales_.text().toStdString();
}

// Pixels of `colour` in `area` of `image`.
int PixelsOf(const QImage& image, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The mask drops the alpha byte, so pixels compare by red, green and blue alone. QRect's
        // right and bottom are the last pixels inside the area, hence the <= in both loops.
        for (int x = area.left(); x <= area.right(); ++x) count += (image.pixel(x, y) & 0xffffff) == (colour.rgb() & 0xffffff);
    }
    return count;
}

TEST_F(ScreenState, AClippedChannelIsFlaggedOnTheScreenAndOverItsMeasurements) {
    session_.ShowLink(LinkStatus{LinkState::kConnected, {}});
    ShowFrames(1);
    const QRect screen = LayoutScreen(view_.rect(), nullptr).screen;
    const QRect topLeft(screen.left(), screen.top(), screen.width() / 3, 20);
    // None before the clip, so that pixels found in this strip afterwards can only be the flag.
    EXPECT_EQ(PixelsOf(view_.grab().toImage(), topLeft, TraceColour(1)), 0);
    EXPECT_EQ(Table()->horizontalHeaderItem(0)->text(), "CH1");

    ShowFrames(1, [](ShownFrame& f) { f.clipped = {true, false}; });
    EXPECT_TRUE(Notices().clipped[0]);
    EXPECT_FALSE(Notices().clipped[1]);
    EXPECT_GT(PixelsOf(view_.grab().toImage(), topLeft, TraceColour(1)), 10);
    EXPECT_EQ(Table()->horizontalHeaderItem(0)->text(), "CH1 clipped");
    EXPECT_EQ(Table()->horizontalHeaderItem(1)->text(), "CH2");

    // The flag is not latched: one unclipped frame takes it off the screen and out of the table's
    // heading.
    ShowFrames(1);
    EXPECT_FALSE(Notices().clipped[0]);
    EXPECT_EQ(Table()->horizontalHeaderItem(0)->text(), "CH1");
}

// Nothing listens on port 1.
TEST(DeadTarget, SaysSoOnTheScreenOverTheEmptyGraticuleWithTheControlsOff) {
    TestApplication();
    MainWindow window;
    window.resize(1200, 800);
    window.show();
    // Asks the window anew at each call, so the same check serves before and after the failed
    // connection. The order is scope, generator, multimeter.
    const auto controlsEnabled = [&window] {
        return std::vector<bool>{window.findChild<ScopeControls*>()->isEnabled(),
                                 window.findChild<GeneratorPanel*>()->isEnabled(),
                                 window.findChild<MultimeterPanel*>()->isEnabled()};
    };
    EXPECT_EQ(controlsEnabled(), (std::vector<bool>{false, false, false}));
    window.Open(InstrumentTarget{qv::client::ResolveTcpTarget("127.0.0.1:1"), 0});
    ScopeView* view = window.scopeView();
    // The failure is reported while events are processed, so the test has to run the event loop
    // until the banner is set, for at most 10 s.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !view->display().notices.banner.empty(); }, 10s));
    const QString banner = QString::fromStdString(view->display().notices.banner);
    EXPECT_TRUE(banner.startsWith("No instrument at 127.0.0.1:1: ")) << banner.toStdString();
    EXPECT_FALSE(view->display().notices.stale);  // no picture to mark
    const QRect screen = LayoutScreen(view->rect(), nullptr).screen;
    // A band 80 pixels high about the centre of the screen, across its whole width. Finding the
    // banner's colour here shows that it is really painted, where the checks above only read its
    // text.
    const QRect middle(screen.left(), screen.center().y() - 40, screen.width(), 80);
    EXPECT_GT(PixelsOf(view->grab().toImage(), middle, TriggerColour()), 100);
    EXPECT_EQ(controlsEnabled(), (std::vector<bool>{false, false, false}));
    window.CloseInstrument();
}

}  // namespace
}  // namespace qvscope
