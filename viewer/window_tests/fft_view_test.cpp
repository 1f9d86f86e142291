// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT view's axis labels: every one whole and inside the view, from its
// smallest size to a wide one.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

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

// From the view's smallest size, where its dock can squeeze it, to a wide one.
TEST(FftView, EveryAxisLabelFitsInsideTheView) {
    TestApplication();
    QFont font;
    font.setPixelSize(11);
    const QFontMetrics metrics(font);
    const FftTrace fft = Spectrum();
    for (const QSize size : {FftView().minimumSize(), QSize(300, 220), QSize(1600, 220)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QRect area(QPoint(0, 0), size);
        const FftLayout layout = LayOutFft(area, metrics, &fft);
        EXPECT_TRUE(area.contains(layout.plot));
        EXPECT_EQ(layout.labels.size(), 7u + 6u);  // 7 levels, a frequency every 2 divisions
        for (const FftLabel& label : layout.labels) {
            EXPECT_TRUE(area.contains(label.box)) << label.text.toStdString();
            EXPECT_GE(label.box.width(), metrics.horizontalAdvance(label.text)) << label.text.toStdString();
        }
        EXPECT_EQ(layout.labels.back().text.toStdString(), "25.0 MHz");
    }
}

}  // namespace
}  // namespace qvscope
