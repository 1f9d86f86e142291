// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "qv/client/engineering_value.h"
#include "qv/client/plot/screen_painter.h"
#include "qv/client/plot/trace_decimation.h"
#include "one_two_five.h"
#include "screen_mapping.h"
#include "trace_colours.h"

namespace qvscope {
namespace {

// Turns a frame's spectra and the options into a picture (band, level axis, peaks, average count)
// and paints it. Refresh computes the picture when the frame or the options change; paintEvent
// draws the stored one, and the mouse handlers work from its band. LayOutFft places the plot both
// for painting and for the mouse, so a pointer position maps to the frequency drawn there. Wheel,
// drag and double click all end in ChooseBand, which changes the view's own options, refreshes and
// then reports the band.
constexpr int kLabelPixels = 11;
constexpr int kGap = 4;
// Room above and right of the plot for its outer lines.
constexpr int kTopMargin = 8;
constexpr int kRightMargin = 4;
constexpr int kMarkerPixels = 5;
// One wheel notch halves or doubles the span.
constexpr double kZoomPerNotch = 0.5;
constexpr double kDegreesPerNotch = 15.0;

// No decimals are needed in dBV: the fixed axis of 120 dB in 6 rows puts the labels 20 dB apart.
QString LevelLabel(double value, FftLevelUnit unit) {
    if (unit == FftLevelUnit::kDbv) return QString("%1 dBV").arg(value, 0, 'f', 0);
    return QString::fromStdString(qv::client::FormatEngineering(value, "V", 3));
}

// Enough digits that labels `stepHz` apart below `highHz` differ.
int DigitsFor(double highHz, double stepHz) {
    // With highHz at 1 MHz and steps of 100 Hz the ratio is 10000, so log10 gives 4 and the result
    // is 5 digits. Steps of 200 kHz would give 2, raised to the least of 3. A zero or NaN argument
    // also gives 3, keeping it out of the logarithm.
    if (!(stepHz > 0.0) || !(highHz > 0.0)) return 3;
    return std::clamp(static_cast<int>(std::ceil(std::log10(highHz / stepHz))) + 1, 3, 9);
}

QString FrequencyText(double hz, int digits) {
    return QString::fromStdString(qv::client::FormatEngineering(hz, "Hz", digits));
}

// A box of `width` centred on `x`, moved inside `left` .. `right`.
QRect CentredWithin(int x, int top, int width, int height, int left, int right) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // doesn't allow. A box wider than the range therefore starts at `left` and runs over on the
    // right.
    const int from = std::clamp(x - width / 2, left, std::max(left, right - width + 1));
    return QRect(from, top, width, height);
}

QFont LabelFont(QFont font) {
    font.setPixelSize(kLabelPixels);
    return font;
}

// The 1e-9 of a bin absorbs rounding: an edge computed as bin 3.0000000001 gives 3, not 4.
// Negative results are raised to 0 before the cast, since converting them to an unsigned type is
// undefined. `binHz` must be above 0, and the result isn't limited to the bins that exist, so
// callers do that where they index.
std::size_t BinAtOrAbove(double hz, double binHz) {
    return static_cast<std::size_t>(std::max(0.0, std::ceil(hz / binHz - 1e-9)));
}

// The tolerance works the other way here: 2.9999999999 gives bin 3, not 2.
std::size_t BinAtOrBelow(double hz, double binHz) {
    return static_cast<std::size_t>(std::max(0.0, std::floor(hz / binHz + 1e-9)));
}

// Tries the closest spacing first and keeps the first set whose boxes are all at least kGap apart.
// The digits are worked out again for each spacing, as wider steps may need fewer.
void AddFrequencyLabels(FftLayout& layout, const QRect& area, const QFontMetrics& metrics, const FftBand& band) {
    const QRect& plot = layout.plot;
    const int height = metrics.height();
    for (const int every : {2, 5, 10}) {
        const double stepHz = band.Span() * every / kDivisionsX;
        const int digits = DigitsFor(band.highHz, stepHz);
        std::vector<FftLabel> labels;
        bool apart = true;
        for (int i = 0; i <= kDivisionsX; i += every) {
            const QString text = FrequencyText(band.lowHz + band.Span() * i / kDivisionsX, digits);
            const int width = metrics.horizontalAdvance(text) + 2;
            const int x = plot.left() + plot.width() * i / kDivisionsX;
            const QRect box = CentredWithin(x, plot.bottom() + kGap / 2, width, height, area.left(), area.right());
            if (!labels.empty() && box.left() < labels.back().box.right() + kGap) apart = false;
            labels.push_back({box, Qt::AlignCenter, text});
        }
        // The spacing of kDivisionsX, with labels at the two ends only, is taken even when they
        // crowd. The list of spacings has to include that value, or a narrow plot could end up
        // with no frequency labels.
        if (apart || every == kDivisionsX) {
            layout.labels.insert(layout.labels.end(), labels.begin(), labels.end());
            return;
        }
    }
}

// Needs a band with a span above 0. The result isn't clamped: a frequency outside the band lands
// outside the plot, and PaintSpectrum relies on its clip rectangle for that.
double XOfHz(double hz, const QRect& plot, const FftBand& band) {
    return plot.left() + plot.width() * (hz - band.lowHz) / band.Span();
}

// Levels off the axis are drawn at its edge. On the axis from -100 to 20, a level of -40 lands
// halfway down, (20 + 40) / 120, and -130 lies on the bottom line.
double YOfValue(double value, const QRect& plot, const FftLevelAxis& axis) {
    const double clamped = std::clamp(value, axis.bottom, axis.top);
    return plot.top() + plot.height() * (axis.top - clamped) / (axis.top - axis.bottom);
}

// The spectrum the band is taken from: the first with bins. All of a frame's
// have the same rate and size.
const FftTrace* FirstWithBins(const std::vector<FftTrace>& spectra) {
    // Two bins are the least that give a band, since a single bin at 0 Hz would make the highest
    // frequency 0.
    for (const FftTrace& trace : spectra) {
        if (trace.rms.size() >= 2 && trace.binHz > 0.0) return &trace;
    }
    return nullptr;
}

double NyquistOf(const FftTrace& trace) { return trace.binHz * double(trace.rms.size() - 1); }

QString SourceName(int source) { return source == kMathTrace ? QString("M") : QString("CH%1").arg(source); }

// Where there are more bins than the plot has columns, each column is drawn
// from its lowest bin to its highest (the line's level is monotonic in the
// bins' RMS), so every peak stays and the cost follows the plot's width.
void PaintSpectrum(QPainter& painter, const QRect& plot, const FftTrace& trace, const FftPicture& picture) {
    namespace plotting = qv::client::plot;
    const FftBand& band = picture.band;
    if (trace.rms.size() < 2 || !(trace.binHz > 0.0)) return;
    // One bin either side of the band, so the line reaches its edges.
    const std::size_t first = std::min(BinAtOrBelow(band.lowHz, trace.binHz), trace.rms.size() - 1);
    // Both ends are limited to the last bin, so the range is never empty and last - first can't
    // wrap.
    const std::size_t last = std::min(BinAtOrAbove(band.highHz, trace.binHz), trace.rms.size() - 1);
    const auto y = [&](float rms) { return YOfValue(picture.axis.ValueOf(rms), plot, picture.axis); };
    painter.save();
    painter.setClipRect(plot);
    painter.setPen(plotting::CosmeticPen(TraceColour(trace.source)));
    plotting::DecimatedTrace decimated;
    // Decimation starts at two bins per column: a plot 500 pixels wide uses it from 1000 bins, and
    // 999 are still joined as points. The max avoids a threshold of 0 for a plot without width.
    if (last - first + 1 >= 2 * static_cast<std::size_t>(std::max(plot.width(), 1))) {
        const plotting::UniformTrace bins{trace.rms.data() + first, last - first + 1, double(first) * trace.binHz,
                                          trace.binHz};
        // The scale passed is pixels per hertz, counted from the band's low edge, so the columns
        // come back relative to the plot's left.
        decimated = plotting::Decimate(bins, band.lowHz, plot.width() / band.Span(), plot.width());
    }
    // Empty as well when decimation wasn't tried, so the polyline serves both cases.
    if (!decimated.columns.empty()) {
        std::vector<QLineF> lines;
        lines.reserve(decimated.columns.size());
        for (const plotting::TraceColumn& column : decimated.columns) {
            // The half pixel puts the line in the middle of its column.
            const double x = plot.left() + column.x + 0.5;
            lines.emplace_back(x, y(column.high), x, y(column.low));
        }
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    } else {
        std::vector<QPointF> points;
        points.reserve(last - first + 1);
        for (std::size_t k = first; k <= last; ++k) {
            points.emplace_back(XOfHz(double(k) * trace.binHz, plot, band), y(trace.rms[k]));
        }
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    painter.restore();
}

// Numbers restart at 1 for each source, in the same order as in PaintPeakList, so a marker can be
// matched to its line in the list by colour and number.
void PaintPeakMarkers(QPainter& painter, const QRect& plot, const FftPicture& picture) {
    for (const FftSourcePeaks& source : picture.peaks) {
        painter.setPen(TraceColour(source.source));
        painter.setBrush(TraceColour(source.source));
        for (std::size_t i = 0; i < source.peaks.size(); ++i) {
            const FftPeak& peak = source.peaks[i];
            const double x = XOfHz(peak.hz, plot, picture.band);
            // The tip sits 2 pixels above the line. It is kept at least 10 pixels below the plot's
            // top, the triangle's height, so a peak at the top of the axis still shows its whole
            // marker.
            const double y = std::max<double>(plot.top() + 2 * kMarkerPixels,
                                              YOfValue(picture.axis.ValueOf(peak.level), plot, picture.axis) - 2);
            const QPointF triangle[3] = {{x, y}, {x - kMarkerPixels, y - 2 * kMarkerPixels},
                                         {x + kMarkerPixels, y - 2 * kMarkerPixels}};
            painter.drawPolygon(triangle, 3);
            const QString number = QString::number(i + 1);
            painter.drawText(QPointF(x + kMarkerPixels + 1, y - kMarkerPixels), number);
        }
    }
    painter.setBrush(Qt::NoBrush);
}

// The list at the plot's top right: one line per peak, in its source's colour.
void PaintPeakList(QPainter& painter, const QRect& plot, const FftPicture& picture, MathUnit mathUnit) {
    QStringList lines;
    std::vector<int> sources;
    for (const FftSourcePeaks& source : picture.peaks) {
        for (std::size_t i = 0; i < source.peaks.size(); ++i) {
            lines << QString("%1 %2  %3").arg(SourceName(source.source)).arg(i + 1)
                         .arg(PeakText(source.peaks[i], source.binHz, source.source, picture.axis.unit, mathUnit));
            sources.push_back(source.source);
        }
    }
    if (lines.isEmpty()) return;
    const QFontMetrics metrics = painter.fontMetrics();
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.height();
    // Lines that don't fit are dropped from the end, so the last source loses its peaks first. A
    // plot 100 pixels high with lines of 14 shows (100 - 8) / 14 = 6 of them.
    const int shown = std::min<int>(lines.size(), std::max(0, (plot.height() - 2 * kGap) / lineHeight));
    // The box is 2 gaps wider than the text and the third gap keeps it off the plot's right edge.
    // A list too wide for the plot starts at the plot's left instead.
    const int left = std::max(plot.left(), plot.right() - width - 3 * kGap);
    const QRect box(left, plot.top() + kGap, width + 2 * kGap, shown * lineHeight + kGap);
    QColor shade = ScreenBackground();
    // Partly transparent, so the spectrum stays faintly visible behind the list.
    shade.setAlpha(200);
    painter.fillRect(box, shade);
    for (int i = 0; i < shown; ++i) {
        painter.setPen(TraceColour(sources[i]));
        painter.drawText(QRect(box.left() + kGap, box.top() + kGap / 2 + i * lineHeight, width, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    }
}

void PaintGrid(QPainter& painter, const QRect& plot, const FftLevelAxis& axis) {
    namespace plotting = qv::client::plot;
    painter.setPen(plotting::CosmeticPen(GridColour(), Qt::DotLine));
    for (int i = 1; i < kDivisionsX; ++i) {
        const int x = plot.left() + plot.width() * i / kDivisionsX;
        painter.drawLine(x, plot.top(), x, plot.bottom());
    }
    for (int i = 1; i < axis.rows; ++i) {
        const int y = plot.top() + plot.height() * i / axis.rows;
        painter.drawLine(plot.left(), y, plot.right(), y);
    }
    painter.setPen(plotting::CosmeticPen(GridColour()));
    // An outline one pixel wide covers one pixel more than the rectangle's width and height, so it
    // is shrunk to stay inside the plot.
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
}

}  // namespace

double FftLevelAxis::ValueOf(double rms) const { return unit == FftLevelUnit::kDbv ? LevelDbv(rms) : rms; }

// For dBV the axis is the struct's fixed default. For volts it follows the highest bin in the band
// across all spectra: 0.3 V gives a top of 0.5 V, and 5 rows of 0.1 V each.
FftLevelAxis LevelAxisFor(FftLevelUnit unit, const std::vector<FftTrace>& spectra, const FftBand& band) {
    FftLevelAxis axis;
    axis.unit = unit;
    if (unit == FftLevelUnit::kDbv) return axis;
    double highest = 0.0;
    for (const FftTrace& trace : spectra) {
        if (trace.rms.empty() || !(trace.binHz > 0.0)) continue;
        const std::size_t first = BinAtOrAbove(band.lowHz, trace.binHz);
        // If the band starts beyond the trace's last bin, first exceeds last and the loop adds
        // nothing.
        const std::size_t last = std::min(BinAtOrBelow(band.highHz, trace.binHz), trace.rms.size() - 1);
        for (std::size_t k = first; k <= last; ++k) highest = std::max<double>(highest, trace.rms[k]);
    }
    axis.top = OneTwoFiveAtOrAbove(highest);
    axis.bottom = 0.0;
    axis.rows = 5;
    return axis;
}

// The level labels are measured before anything is placed, because the widest one decides where
// the plot begins.
FftLayout LayOutFft(const QRect& area, const QFontMetrics& metrics, const FftBand& band, const FftLevelAxis& axis) {
    std::vector<QString> levels;
    int levelWidth = 0;
    for (int i = 0; i <= axis.rows; ++i) {
        levels.push_back(LevelLabel(axis.top - (axis.top - axis.bottom) * i / axis.rows, axis.unit));
        levelWidth = std::max(levelWidth, metrics.horizontalAdvance(levels.back()));
    }
    const int height = metrics.height();
    FftLayout layout;
    layout.plot = area.adjusted(levelWidth + 2 * kGap, kTopMargin, -kRightMargin, -(height + kGap));
    const QRect& plot = layout.plot;
    for (int i = 0; i <= axis.rows; ++i) {
        const int y = plot.top() + plot.height() * i / axis.rows;
        // A label is centred on its grid line, but the outer ones are pushed back inside the area
        // when half their height would stick out.
        const int top = std::clamp(y - height / 2, area.top(), std::max(area.top(), area.bottom() - height + 1));
        layout.labels.push_back({QRect(area.left() + kGap, top, levelWidth, height), Qt::AlignRight | Qt::AlignVCenter,
                                 levels[i]});
    }
    if (!band.Empty()) AddFrequencyLabels(layout, area, metrics, band);
    return layout;
}

// Without a usable spectrum the band keeps its default, and an empty band ends the work before the
// peaks. The axis and average count are filled in first, so the view can still draw its grid.
FftPicture PictureOf(const std::vector<FftTrace>& spectra, const FftOptions& options) {
    FftPicture picture;
    if (const FftTrace* first = FirstWithBins(spectra)) {
        picture.band = ShownBand(options.centreHz, options.spanHz, NyquistOf(*first), first->binHz);
    }
    picture.axis = LevelAxisFor(options.unit, spectra, picture.band);
    picture.averages = options.averages;
    for (const FftTrace& trace : spectra) {
        // Here 0 means that no count has been taken yet, so the first trace sets it and later ones
        // can only lower it: 12 and 8 give 8.
        picture.averaged = picture.averaged == 0 ? trace.averaged : std::min(picture.averaged, trace.averaged);
    }
    if (picture.band.Empty()) return picture;
    for (const FftTrace& trace : spectra) {
        if (trace.rms.empty() || !(trace.binHz > 0.0)) continue;
        // The DC bin is no peak: an offset is the measurements' to read.
        const std::size_t first = std::max<std::size_t>(1, BinAtOrAbove(picture.band.lowHz, trace.binHz));
        const std::size_t last = BinAtOrBelow(picture.band.highHz, trace.binHz);
        // A negative peak count would turn into a huge unsigned one, hence the max with 0.
        picture.peaks.push_back({trace.source, trace.binHz, HighestPeaks(trace.rms, trace.binHz, first, last,
                                                            static_cast<std::size_t>(std::max(options.peaks, 0)),
                                                            MainLobeHalfWidthBins(trace.window))});
    }
    return picture;
}

QString AverageText(const FftPicture& picture) {
    if (picture.averages <= 1 || picture.averaged <= 0) return {};
    return QCoreApplication::translate("FftView", "Avg %1/%2").arg(picture.averaged).arg(picture.averages);
}

QString PeakText(const FftPeak& peak, double binHz, int source, FftLevelUnit unit, MathUnit mathUnit) {
    const std::string_view symbol = source == kMathTrace ? UnitSymbol(mathUnit) : std::string_view("V");
    // A string_view need not end in a null character, so its size is passed along.
    const QString unitText = QString::fromUtf8(symbol.data(), static_cast<qsizetype>(symbol.size()));
    const QString decibels = unitText == "V" ? QString("dBV") : QString("dB(%1)").arg(unitText);
    const QString level =
        unit == FftLevelUnit::kDbv
            ? QString("%1 %2").arg(LevelDbv(peak.level), 0, 'f', 2).arg(decibels)
            : QString::fromStdString(qv::client::FormatEngineering(peak.level, symbol, 4));
    // A peak at 250 kHz on 1 kHz bins has log10(250) = 2.4, rounded up to 3, plus 2: five digits.
    // At or below one bin the logarithm would be 0 or negative, so 3 digits are used.
    const int digits = binHz > 0.0 && peak.hz > binHz
                           ? std::clamp(static_cast<int>(std::ceil(std::log10(peak.hz / binHz))) + 2, 3, 7)
                           : 3;
    return QString("%1  %2").arg(FrequencyText(peak.hz, digits), level);
}

void PaintFft(QPainter& painter, const QRect& area, const std::vector<FftTrace>& spectra, const FftPicture& picture,
              MathUnit mathUnit) {
    // Must cover the whole area: the view sets WA_OpaquePaintEvent, so Qt doesn't clear it
    // beforehand.
    painter.fillRect(area, ScreenBackground());
    // Set before the layout, which measures with the painter's font. PlotRect uses the same font,
    // and a difference would shift the mouse's frequencies from those drawn.
    painter.setFont(LabelFont(painter.font()));
    const FftLayout layout = LayOutFft(area, painter.fontMetrics(), picture.band, picture.axis);
    PaintGrid(painter, layout.plot, picture.axis);
    painter.setPen(CursorColour());
    for (const FftLabel& label : layout.labels) painter.drawText(label.box, label.alignment, label.text);
    if (picture.band.Empty()) return;
    for (const FftTrace& trace : spectra) PaintSpectrum(painter, layout.plot, trace, picture);
    const QString average = AverageText(picture);
    if (!average.isEmpty()) {
        painter.setPen(CursorColour());
        painter.drawText(layout.plot.adjusted(kGap, kGap, -kGap, -kGap), Qt::AlignLeft | Qt::AlignTop, average);
    }
    // Markers and list come after every spectrum, so no trace covers them.
    PaintPeakMarkers(painter, layout.plot, picture);
    PaintPeakList(painter, layout.plot, picture, mathUnit);
}

FftView::FftView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(240, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(tr("Wheel: zoom the band about the pointer. Drag: move it. Double click: the whole band."));
}

// A null frame is accepted and leaves just the grid and level labels. The frame is shared and kept
// until the next one replaces it.
void FftView::ShowFrame(std::shared_ptr<const ShownFrame> frame) {
    frame_ = std::move(frame);
    Refresh();
}

void FftView::SetOptions(const FftOptions& options) {
    options_ = options;
    Refresh();
}

void FftView::Refresh() {
    picture_ = frame_ ? PictureOf(frame_->fft, options_) : PictureOf({}, options_);
    update();
}

void FftView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // As an lvalue of the same type as the frame's spectra, this lets the conditional below pass a
    // reference instead of copying them at each paint.
    static const std::vector<FftTrace> kNone;
    const ShownTrace* math = frame_ ? frame_->Trace(kMathTrace) : nullptr;
    const MathUnit mathUnit = math && math->math ? math->math->unit : MathUnit::kVolts;
    PaintFft(painter, rect(), frame_ ? frame_->fft : kNone, picture_, mathUnit);
}

QRect FftView::PlotRect() const {
    QFont font = LabelFont(this->font());
    return LayOutFft(rect(), QFontMetrics(font), picture_.band, picture_.axis).plot;
}

double FftView::BinHz() const {
    const FftTrace* first = frame_ ? FirstWithBins(frame_->fft) : nullptr;
    return first ? first->binHz : 0.0;
}

double FftView::NyquistHz() const {
    const FftTrace* first = frame_ ? FirstWithBins(frame_->fft) : nullptr;
    return first ? NyquistOf(*first) : 0.0;
}

// The view's own options change before the signal goes out, so the next mouse event already starts
// from the new band without waiting for a listener.
void FftView::ChooseBand(const FftBand& band) {
    const FftBandChoice choice = ChoiceOf(band, NyquistHz());
    options_.centreHz = choice.centreHz;
    options_.spanHz = choice.spanHz;
    Refresh();
    emit bandChanged(choice.centreHz, choice.spanHz);
}

void FftView::wheelEvent(QWheelEvent* event) {
    const QRect plot = PlotRect();
    // This refers into picture_, which ChooseBand replaces, so it must not be used for the old
    // band after that call.
    const FftBand& band = picture_.band;
    // Qt gives the wheel's angle in eighths of a degree: 120 / 8 / 15 is one notch. Finer wheels
    // give fractions, which zoom by a matching part.
    const double notches = event->angleDelta().y() / 8.0 / kDegreesPerNotch;
    if (band.Empty() || notches == 0.0 || plot.width() <= 0) return event->ignore();
    // The frequency under the pointer: a quarter of the way across a band from 0 to 1000 Hz it is
    // 250 Hz.
    const double anchor = band.lowHz + band.Span() * (event->position().x() - plot.left()) / plot.width();
    // One notch forward gives a factor of 0.5, one back gives 2.
    ChooseBand(Zoomed(band, anchor, std::pow(kZoomPerNotch, notches), NyquistHz(), BinHz()));
    event->accept();
}

void FftView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    dragX_ = event->position().x();
    event->accept();
}

void FftView::mouseMoveEvent(QMouseEvent* event) {
    const QRect plot = PlotRect();
    if (!dragX_ || picture_.band.Empty() || plot.width() <= 0) return QWidget::mouseMoveEvent(event);
    const double dx = event->position().x() - *dragX_;
    // Moved on at each event, because the band has then been panned already and only the new
    // distance may count. On a plot 500 pixels wide with a span of 1000 Hz, 50 pixels to the right
    // pan by -100 Hz.
    dragX_ = event->position().x();
    // The spectrum follows the pointer: dragging right shows lower frequencies.
    ChooseBand(Panned(picture_.band, -dx * picture_.band.Span() / plot.width(), NyquistHz()));
    event->accept();
}

void FftView::mouseReleaseEvent(QMouseEvent* event) {
    // Having no value means no drag is on, so mouseMoveEvent passes moves on. The release of any
    // button ends the drag.
    dragX_.reset();
    QWidget::mouseReleaseEvent(event);
}

void FftView::mouseDoubleClickEvent(QMouseEvent* event) {
    ChooseBand({0.0, NyquistHz()});
    event->accept();
}

}  // namespace qvscope
