// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The screen painter on small images: where the sample scale's ends land,
// where the division lines are, which colour a channel is drawn in.
#include "qv/client/plot/screen_painter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace qv::client::plot {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 160;

QImage Blank(const ScreenPalette& palette) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(palette.background);
    return image;
}

// The rows of column `x` drawn in `colour`.
std::vector<int> RowsIn(const QImage& image, int x, const QColor& colour) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y) == colour) rows.push_back(y);
    }
    return rows;
}

// A flat trace at `code` across the whole screen, in channel 2's colour.
QImage FlatTraceAt(double code, const ScreenPalette& palette) {
    QImage image = Blank(palette);
    const std::vector<float> volts(400, static_cast<float>(code - 100.0));
    const PlotScreen screen = ScreenOf(image.rect(), 0.0, 1.0);
    QPainter painter(&image);
    PaintTrace(painter, screen, PlotTrace{2, volts.data(), volts.size(), 0.0, 10.0 / 400, TraceScale{100.0, 1.0}},
               palette);
    return image;
}

// The 255 steps span the screen's height: code 255 on the top edge, 0 on
// the bottom one, the middle code in the middle.
TEST(ScreenPainter, SampleScaleSpansTheHeight) {
    const ScreenPalette palette;
    struct Case {
        double code;
        double y;
    };
    for (const Case c : {Case{255.0, 0.0}, Case{0.0, kHeight}, Case{127.5, kHeight / 2.0}, Case{159.375, 60.0}}) {
        const PlotScreen screen = ScreenOf(QRect(0, 0, kWidth, kHeight), 0.0, 1.0);
        EXPECT_DOUBLE_EQ(screen.YOfCode(c.code), c.y) << c.code;
    }
    const std::vector<int> rows = RowsIn(FlatTraceAt(159.375, palette), kWidth / 2, palette.channel2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front(), 60);
}

TEST(ScreenPainter, VoltsFollowTheScale) {
    const PlotScreen screen = ScreenOf(QRect(10, 20, kWidth, kHeight), -5e-3, 1e-3);
    const TraceScale scale{128.0, 0.5 / 32};  // 500 mV/div
    EXPECT_DOUBLE_EQ(screen.YOfVolts(0.0, scale), 20 + (255.0 - 128.0) / 255.0 * kHeight);
    EXPECT_DOUBLE_EQ(screen.YOfVolts(0.5, scale) - screen.YOfVolts(0.0, scale), -32.0 / 255.0 * kHeight);
    EXPECT_DOUBLE_EQ(screen.XOfTime(0.0), 10 + kWidth / 2.0);
    EXPECT_DOUBLE_EQ(screen.XOfTime(1e-3) - screen.XOfTime(0.0), kWidth / 10.0);
}

TEST(ScreenPainter, GraticuleHasTenByEightDivisionsAndCentreLines) {
    const ScreenPalette palette;
    QImage image = Blank(palette);
    {
        QPainter painter(&image);
        PaintGraticule(painter, image.rect(), palette);
    }
    // Solid: the frame and the centre lines; the division lines dotted.
    EXPECT_EQ(RowsIn(image, image.rect().center().x(), palette.grid).size(), static_cast<std::size_t>(kHeight));
    EXPECT_EQ(RowsIn(image, 0, palette.grid).size(), static_cast<std::size_t>(kHeight));
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9}) {
        const std::size_t dots = RowsIn(image, kWidth * i / kDivisionsX, palette.grid).size();
        EXPECT_GT(dots, 16u) << i;
    }
    EXPECT_TRUE(RowsIn(image, kWidth / kDivisionsX + 3, palette.grid).size() <= kDivisionsY + 1u);
}

TEST(ScreenPainter, LongRecordIsDrawnInColumnsInTheChannelsColour) {
    const ScreenPalette palette;
    QImage image = Blank(palette);
    std::vector<float> volts(20000);
    for (std::size_t i = 0; i < volts.size(); ++i) volts[i] = i % 2 ? 10.0f : -10.0f;
    {
        QPainter painter(&image);
        PaintTrace(painter, ScreenOf(image.rect(), 0.0, 1.0),
                   PlotTrace{1, volts.data(), volts.size(), 0.0, 10.0 / volts.size(), TraceScale{127.5, 1.0}},
                   palette);
    }
    // Every column spans the codes 117.5 .. 137.5.
    for (int x : {0, kWidth / 3, kWidth - 1}) {
        const std::vector<int> rows = RowsIn(image, x, palette.channel1);
        ASSERT_FALSE(rows.empty()) << x;
        EXPECT_NEAR(rows.front(), (255.0 - 137.5) / 255.0 * kHeight, 1.0) << x;
        EXPECT_NEAR(rows.back(), (255.0 - 117.5) / 255.0 * kHeight, 1.0) << x;
    }
    EXPECT_TRUE(RowsIn(image, kWidth / 2, palette.channel2).empty());
}

}  // namespace
}  // namespace qv::client::plot
