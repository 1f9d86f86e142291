// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT view's axis labels: every one whole and inside the view, from a
// narrow view to a wide one.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include "fft_view.h"
#include "test_application.h"

namespace qvscope {
namespace {

FftTrace Spectrum() {
    FftTrace fft;
    fft.binHz = 50e3;  // the last bin at 25 MHz: the widest frequency label
    fft.dbv.assign(501, -60.0f);
    return fft;
}

TEST(FftView, EveryAxisLabelFitsInsideTheView) {
    TestApplication();
    QFont font;
    font.setPixelSize(11);
    const QFontMetrics metrics(font);
    const FftTrace fft = Spectrum();
    for (const int width : {300, 1600}) {
        const QRect area(0, 0, width, 220);
        const FftLayout layout = LayOutFft(area, metrics, &fft);
        EXPECT_TRUE(area.contains(layout.plot)) << width;
        EXPECT_EQ(layout.labels.size(), 7u + 6u) << width;  // 7 levels, a frequency every 2 divisions
        for (const FftLabel& label : layout.labels) {
            EXPECT_TRUE(area.contains(label.box)) << width << " " << label.text.toStdString();
            EXPECT_GE(label.box.width(), metrics.horizontalAdvance(label.text)) << label.text.toStdString();
        }
        EXPECT_EQ(layout.labels.back().text.toStdString(), "25.0 MHz");
    }
}

TEST(FftView, PaintsAtItsSmallestSize) {
    TestApplication();
    FftView view;
    QImage image(view.minimumSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    const FftTrace fft = Spectrum();
    PaintFft(painter, image.rect(), &fft);
    PaintFft(painter, image.rect(), nullptr);
}

}  // namespace
}  // namespace qvscope
