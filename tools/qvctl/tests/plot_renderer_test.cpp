// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "plot_renderer.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "errors.h"

namespace qvctl {
namespace {

// Channel 1 a sine at +-2 divisions, channel 2 flat at +1 V; 1 us/div.
Capture TwoTraces() {
    Capture capture;
    capture.secondsPerDiv = 1e-6;
    capture.sampleInterval = 1e-8;
    capture.channels = {ChannelSetup{1, ChannelScale{6, 127, 0}}, ChannelSetup{2, ChannelScale{6, 127, 0}}};
    Frame frame{{ChannelFrame{}, ChannelFrame{}}};
    for (int i = 0; i < 1200; ++i) {
        capture.time.push_back((i - 600) * 1e-8);
        frame.channels[0].volts.push_back(2.0 * std::sin(i * 0.05));
        frame.channels[1].volts.push_back(1.0);
    }
    capture.frames.push_back(frame);
    return capture;
}

// Antialiasing blends the trace's edges: channel 2's cyan is any strongly
// blue-green pixel with little red.
int CountChannelTwoPixels(const QImage& image, int row) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, row);
        count += c.blue() > 150 && c.green() > 120 && c.red() < 120 ? 1 : 0;
    }
    return count;
}

TEST(PlotRenderer, DrawsTheTracesOnTheScreenGrid) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "qvctl_plot_test.png";
    RenderPlot(TwoTraces(), path.string());
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path.string())));
    std::filesystem::remove(path);
    EXPECT_EQ(image.width(), 90 + 800 + 90);
    EXPECT_EQ(image.height(), 40 + 640 + 60);
    // Channel 2 at +1 V of 1 V/div sits one division above its 0 V (code 128,
    // half a step above the centre line; 255 steps span the 8 divisions):
    // a horizontal run of its colour across the grid on that row.
    const int row = 40 + 320 - 80 - 1;
    int best = 0;
    for (int r = row - 1; r <= row + 2; ++r) best = std::max(best, CountChannelTwoPixels(image, r));
    EXPECT_GT(best, 600);
}

TEST(PlotRenderer, UnwritablePathIsARunError) {
    EXPECT_THROW(RenderPlot(TwoTraces(), "/nonexistent-folder/plot.png"), RunError);
}

}  // namespace
}  // namespace qvctl
