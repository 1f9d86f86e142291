// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT view: magnitude in dBV against frequency of the chosen channel,
// and its painter, whose axis labels stay inside the view at every size.
#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "fft_analysis.h"
#include "shown_frame.h"

namespace qvscope {

struct FftLabel {
    QRect box;
    Qt::Alignment alignment;
    QString text;
};

// Where the spectrum's plot and its axis labels go in `area`: the level
// labels left of the plot as wide as the widest of them, the frequency
// labels below it, each kept inside `area`. Without a spectrum (nullptr or
// fewer than two bins) there are no frequency labels.
struct FftLayout {
    QRect plot;
    std::vector<FftLabel> labels;
};
FftLayout LayOutFft(const QRect& area, const QFontMetrics& metrics, const FftTrace* fft);

void PaintFft(QPainter& painter, const QRect& area, const FftTrace* fft);

class FftView : public QWidget {
    Q_OBJECT
public:
    explicit FftView(QWidget* parent = nullptr);
    void ShowFrame(std::shared_ptr<const ShownFrame> frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const ShownFrame> frame_;
};

}  // namespace qvscope
