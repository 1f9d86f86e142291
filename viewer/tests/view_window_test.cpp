// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The zoomed window over the record and the screen mapping through it.
#include <gtest/gtest.h>

#include "screen_mapping.h"
#include "view_window.h"

namespace qvscope {
namespace {

TEST(ViewWindow, ZoomAcrossKeepsThePointUnderThePointer) {
    const ViewWindow whole;
    EXPECT_FALSE(whole.Zoomed());
    const ViewWindow in = ZoomedAcross(whole, 4.0, 0.25);
    EXPECT_DOUBLE_EQ(in.HorizontalZoom(), 4.0);
    // The share 0.25 of the whole screen stays a quarter of the way across.
    EXPECT_DOUBLE_EQ(in.left + 0.25 * in.width, 0.25);
    EXPECT_TRUE(in.Zoomed());
    // Out again by as much: the whole screen, exactly.
    EXPECT_EQ(ZoomedAcross(in, 0.25, 0.25), whole);
    // Out past the whole screen stops there; in past the most, at the most.
    EXPECT_EQ(ZoomedAcross(whole, 0.1, 0.5), whole);
    EXPECT_DOUBLE_EQ(ZoomedAcross(whole, 1e6, 0.5).HorizontalZoom(), kMostHorizontalZoom);
}

TEST(ViewWindow, ZoomNearAnEdgeStaysInsideTheScreen) {
    const ViewWindow in = ZoomedAcross(ViewWindow{}, 2.0, 0.9);
    EXPECT_DOUBLE_EQ(in.left + in.width * 0.9, 0.9);
    const ViewWindow out = ZoomedAcross(ZoomedAcross(in, 8.0, 1.0), 0.2, 1.0);
    EXPECT_GE(out.left, 0.0);
    EXPECT_LE(out.left + out.width, 1.0 + 1e-12);
}

TEST(ViewWindow, ZoomUpKeepsTheCodeUnderThePointer) {
    const ViewWindow in = ZoomedUp(ViewWindow{}, 2.0, 0.5);
    EXPECT_DOUBLE_EQ(in.VerticalZoom(), 2.0);
    EXPECT_DOUBLE_EQ(in.bottom, 63.75);
    EXPECT_DOUBLE_EQ(in.top, 191.25);
    EXPECT_EQ(ZoomedUp(in, 0.5, 0.5), ViewWindow{});
    EXPECT_DOUBLE_EQ(ZoomedUp(ViewWindow{}, 1e3, 0.0).VerticalZoom(), kMostVerticalZoom);
    EXPECT_DOUBLE_EQ(ZoomedUp(ViewWindow{}, 1e3, 0.0).top, 255.0);
}

TEST(ViewWindow, PanMovesThePictureAndStopsAtTheEdges) {
    const ViewWindow in = ZoomedUp(ZoomedAcross(ViewWindow{}, 4.0, 0.5), 2.0, 0.5);
    // Dragging the picture right by half the shown width brings earlier times in.
    const ViewWindow right = Panned(in, 0.5, 0.0);
    EXPECT_DOUBLE_EQ(right.left, in.left - 0.125);
    // Dragging it down by a quarter of the height brings higher codes in.
    const ViewWindow down = Panned(in, 0.0, 0.25);
    EXPECT_DOUBLE_EQ(down.top, in.top + 0.25 * 127.5);
    const ViewWindow far = Panned(in, 100.0, -100.0);
    EXPECT_DOUBLE_EQ(far.left, 0.0);
    EXPECT_DOUBLE_EQ(far.bottom, 0.0);
    EXPECT_DOUBLE_EQ(far.width, in.width);
    EXPECT_EQ(Panned(ViewWindow{}, 0.3, 0.3), ViewWindow{});
}

TEST(ViewWindow, BoxBecomesTheScreen) {
    const ViewWindow box = ZoomedToBox(ViewWindow{}, 0.6, 0.75, 0.2, 0.25, 0.001, 0.001);
    EXPECT_DOUBLE_EQ(box.left, 0.2);
    EXPECT_DOUBLE_EQ(box.width, 0.4);
    EXPECT_DOUBLE_EQ(box.top, 255.0 * 0.75);
    EXPECT_DOUBLE_EQ(box.bottom, 255.0 * 0.25);
    // Inside a zoomed window, the box is of what is shown.
    const ViewWindow inner = ZoomedToBox(box, 0.0, 0.0, 0.5, 1.0, 0.001, 0.001);
    EXPECT_DOUBLE_EQ(inner.left, 0.2);
    EXPECT_DOUBLE_EQ(inner.width, 0.2);
    EXPECT_DOUBLE_EQ(inner.top, box.top);
    // A flat box zooms across only.
    const ViewWindow flat = ZoomedToBox(ViewWindow{}, 0.1, 0.5, 0.3, 0.5, 0.001, 0.001);
    EXPECT_DOUBLE_EQ(flat.width, 0.2);
    EXPECT_DOUBLE_EQ(flat.top - flat.bottom, 255.0);
}

TEST(ViewWindow, CentredAcrossForTheOverview) {
    const ViewWindow in = ZoomedAcross(ViewWindow{}, 5.0, 0.0);
    EXPECT_DOUBLE_EQ(CentredAcross(in, 0.5).left, 0.4);
    EXPECT_DOUBLE_EQ(CentredAcross(in, 0.0).left, 0.0);
    EXPECT_DOUBLE_EQ(CentredAcross(in, 1.0).left, 0.8);
}

TEST(ScreenMapping, ZoomedWindowMapsTimesAndCodes) {
    ScreenMapping screen{1000.0, 800.0, 1e-3, 0.5, {}};
    screen.window = ViewWindow{0.25, 0.25, 64.0, 192.0};
    EXPECT_DOUBLE_EQ(screen.ShownSecondsPerDiv(), 0.25e-3);
    EXPECT_DOUBLE_EQ(screen.LeftTime(), -2.5e-3);
    EXPECT_DOUBLE_EQ(screen.RightTime(), 0.0);
    EXPECT_DOUBLE_EQ(screen.XOfTime(0.0), 1000.0);
    EXPECT_DOUBLE_EQ(screen.XOfTime(-1.25e-3), 500.0);
    EXPECT_DOUBLE_EQ(screen.YOfCode(192.0), 0.0);
    EXPECT_DOUBLE_EQ(screen.YOfCode(128.0), 400.0);
    EXPECT_DOUBLE_EQ(screen.CodeOfY(800.0), 64.0);
    // A marker dragged on the zoomed screen asks for what it shows there.
    EXPECT_EQ(PositionForY(screen, 400.0), 127);
    EXPECT_EQ(TriggerLevelForY(screen, 0.0), 63);
    // The trigger dropped at the zoomed screen's middle sits 37.5 % across the instrument's.
    EXPECT_EQ(HorizontalPositionForX(screen, 500.0), 38);
}

}  // namespace
}  // namespace qvscope
