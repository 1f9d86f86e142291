// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope screen as painted in the XY and roll formats: XY a dot where CH1
// and CH2 put each pair, not the two traces against time; roll scrolling
// left as frames come, not each frame's triggered picture.
#include <gtest/gtest.h>

#include <QImage>

#include <QVHardDll.h>

#include <chrono>
#include <memory>

#include "../tests/scope_settings_fixture.h"
#include "frame_processor.h"
#include "scope_painter.h"
#include "scope_view.h"
#include "test_application.h"
#include "trace_colours.h"
#include "xy_mapping.h"

namespace qvscope {
namespace {

using namespace std::chrono_literals;

constexpr std::int16_t kHighCode = 200;
constexpr std::int16_t kLowCode = 60;
constexpr std::int16_t kOtherCode = 30;  // CH2's in roll, out of CH1's way

// Both channels on, CH2 at its own volts/div and position.
qv::client::ScopeSettings Settings(int timeIndex, int format) {
    qv::client::ScopeSettings settings = TestScopeSettings(timeIndex, true);
    settings.scale[1] = qv::client::ChannelScale{6, 100, 0};
    settings.ytFormat = format;
    return settings;
}

RawFrame Constant(std::int16_t ch1, std::int16_t ch2) {
    RawFrame raw;
    raw.samples[0].assign(QV_FRAME_LENGTH, ch1);
    raw.samples[1].assign(QV_FRAME_LENGTH, ch2);
    return raw;
}

// Whether `colour` is painted at `at` or next to it.
bool PaintedNear(const QImage& image, QPointF at, const QColor& colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy);
            if (image.valid(p) && image.pixelColor(p) == colour) return true;
        }
    }
    return false;
}

class ScopePicture : public ::testing::Test {
protected:
    ScopePicture() {
        TestApplication();
        view_ = std::make_unique<ScopeView>();
        view_->resize(800, 600);
    }
    QImage Show(const ShownFrame& frame) {
        shown_ = std::make_shared<const ShownFrame>(frame);
        view_->ShowFrame(shown_);
        return view_->grab().toImage();
    }
    ScreenLayout Layout() const { return LayoutScreen(view_->rect(), shown_.get()); }

    std::unique_ptr<ScopeView> view_;
    std::shared_ptr<const ShownFrame> shown_;
};

TEST_F(ScopePicture, XyDrawsADotWhereTheChannelsPutThePairNotTracesAgainstTime) {
    FrameProcessor processor;
    const QImage xy = Show(processor.Process(Constant(kHighCode, kLowCode), Settings(12, QV_FORMAT_XY), {}));
    const ScreenLayout layout = Layout();
    const XyMapping mapping{layout.mapping.width, layout.mapping.height, shown_->settings.scale[0],
                            shown_->settings.scale[1]};
    const QPointF dot = QPointF(layout.screen.topLeft()) +
                        QPointF(mapping.XOfCode(kHighCode), layout.mapping.YOfCode(kLowCode));
    EXPECT_TRUE(PaintedNear(xy, dot, TraceColour(1)));
    // Against time CH1 would be a line across the screen at its code's height.
    const QPointF onTheYtLine(layout.screen.left() + layout.screen.width() / 4.0,
                              layout.screen.top() + layout.mapping.YOfCode(kHighCode));
    EXPECT_FALSE(PaintedNear(xy, onTheYtLine, TraceColour(1)));

    const QImage yt = Show(processor.Process(Constant(kHighCode, kLowCode), Settings(12, QV_FORMAT_YT), {}));
    EXPECT_TRUE(PaintedNear(yt, onTheYtLine, TraceColour(1)));
}

TEST_F(ScopePicture, RollScrollsLeftAsFramesCome) {
    RollRecord::Clock::time_point now{};
    FrameProcessor processor([&now] { return now; });
    const qv::client::ScopeSettings settings = Settings(23, QV_FORMAT_ROLL);  // 200 ms/div
    const auto at = [&](double divisions, std::int16_t code) {
        const ScreenLayout layout = Layout();
        return QPointF(layout.screen.left() + divisions * layout.screen.width() / kDivisionsX,
                       layout.screen.top() + layout.mapping.YOfCode(code));
    };
    Show(processor.Process(Constant(kLowCode, kOtherCode), settings, {}));
    now += 200ms;  // a division of high samples comes in on the right
    QImage image = Show(processor.Process(Constant(kHighCode, kOtherCode), settings, {}));
    EXPECT_TRUE(PaintedNear(image, at(9.5, kHighCode), TraceColour(1)));
    EXPECT_FALSE(PaintedNear(image, at(8.5, kHighCode), TraceColour(1)));
    now += 200ms;  // then a division of low ones pushes it left
    image = Show(processor.Process(Constant(kLowCode, kOtherCode), settings, {}));
    EXPECT_TRUE(PaintedNear(image, at(8.5, kHighCode), TraceColour(1)));
    EXPECT_FALSE(PaintedNear(image, at(9.5, kHighCode), TraceColour(1)));
    EXPECT_TRUE(PaintedNear(image, at(9.5, kLowCode), TraceColour(1)));
    // Nothing yet on the left of what came.
    EXPECT_FALSE(PaintedNear(image, at(5.0, kLowCode), TraceColour(1)));
}

}  // namespace
}  // namespace qvscope
