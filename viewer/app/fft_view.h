// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT view: the spectra of the chosen sources against frequency over the
// band the options give, in dBV or V RMS, the highest peaks marked and
// listed; the wheel zooms the band about the pointer, a drag pans it and a
// double click shows the whole band. Its painter keeps every axis label
// inside the view at every size.
#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "fft_analysis.h"
#include "fft_band.h"
#include "fft_options.h"
#include "fft_peaks.h"
#include "shown_frame.h"

namespace qvscope {

struct FftLabel {
    QRect box;
    Qt::Alignment alignment;
    QString text;
};

// The level axis: dBV from +20 down to -100, or V RMS from 0 up to the
// smallest 1-2-5 step above the highest level in the band.
struct FftLevelAxis {
    FftLevelUnit unit = FftLevelUnit::kDbv;
    double top = 20.0;
    double bottom = -100.0;
    int rows = 6;

    // The value of `rms` on the axis (dBV or volts).
    double ValueOf(double rms) const;
};
FftLevelAxis LevelAxisFor(FftLevelUnit unit, const std::vector<FftTrace>& spectra, const FftBand& band);

// Where the spectrum's plot and its axis labels go in `area`: the level
// labels left of the plot as wide as the widest of them, the frequency
// labels below it, as many as fit without touching (every 2, 5 or 10
// divisions), each kept inside `area` with the digits that tell them apart.
// Without a band (no spectrum yet) there are no frequency labels.
struct FftLayout {
    QRect plot;
    std::vector<FftLabel> labels;
};
FftLayout LayOutFft(const QRect& area, const QFontMetrics& metrics, const FftBand& band, const FftLevelAxis& axis);

// One source's highest peaks in the band shown.
struct FftSourcePeaks {
    int source = 1;
    double binHz = 0.0;
    std::vector<FftPeak> peaks;
};

// What a paint shows: computed from a frame's spectra and the options.
struct FftPicture {
    FftBand band;
    FftLevelAxis axis;
    std::vector<FftSourcePeaks> peaks;
    // Frames in the average so far (the fewest of the sources'), of the number chosen.
    int averaged = 0;
    int averages = 1;
};
FftPicture PictureOf(const std::vector<FftTrace>& spectra, const FftOptions& options);

// "Avg 12/32" at the plot's top left while the average fills; empty when
// one frame is all that is averaged.
QString AverageText(const FftPicture& picture);

// "250.0 kHz  -3.01 dBV": the frequency to a tenth of a bin or so, the math
// trace's level in its own unit.
QString PeakText(const FftPeak& peak, double binHz, int source, FftLevelUnit unit, MathUnit mathUnit);

void PaintFft(QPainter& painter, const QRect& area, const std::vector<FftTrace>& spectra, const FftPicture& picture,
              MathUnit mathUnit);

class FftView : public QWidget {
    Q_OBJECT
public:
    explicit FftView(QWidget* parent = nullptr);
    void ShowFrame(std::shared_ptr<const ShownFrame> frame);
    void SetOptions(const FftOptions& options);
    const FftPicture& picture() const { return picture_; }

signals:
    // The band the wheel or a drag chose (a span of 0: the whole band).
    void bandChanged(double centreHz, double spanHz);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Refresh();
    QRect PlotRect() const;
    double NyquistHz() const;
    double BinHz() const;
    void ChooseBand(const FftBand& band);

    std::shared_ptr<const ShownFrame> frame_;
    FftOptions options_;
    FftPicture picture_;
    std::optional<double> dragX_;
};

}  // namespace qvscope
