// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_view.h"

#include <algorithm>

#include "qv/client/engineering_value.h"
#include "qv/client/plot/screen_painter.h"
#include "screen_mapping.h"
#include "trace_colours.h"

namespace qvscope {
namespace {

constexpr double kTopDbv = 20.0;
constexpr double kBottomDbv = -100.0;
constexpr int kLevelRows = 6;
constexpr int kLabelPixels = 11;
constexpr int kGap = 4;
// Room above and right of the plot for the graticule's outer lines.
constexpr int kTopMargin = 8;
constexpr int kRightMargin = 4;

QString LevelText(double dbv) { return QString("%1 dBV").arg(dbv, 0, 'f', 0); }

QString FrequencyText(double hz) { return QString::fromStdString(qv::client::FormatEngineering(hz, "Hz", 3)); }

// A box of `width` centred on `x`, moved inside `left` .. `right`.
QRect CentredWithin(int x, int top, int width, int height, int left, int right) {
    const int from = std::clamp(x - width / 2, left, std::max(left, right - width + 1));
    return QRect(from, top, width, height);
}

QFont LabelFont(QFont font) {
    font.setPixelSize(kLabelPixels);
    return font;
}

}  // namespace

FftLayout LayOutFft(const QRect& area, const QFontMetrics& metrics, const FftTrace* fft) {
    int levelWidth = 0;
    for (int i = 0; i <= kLevelRows; ++i) {
        levelWidth = std::max(levelWidth, metrics.horizontalAdvance(LevelText(kTopDbv - (kTopDbv - kBottomDbv) * i / kLevelRows)));
    }
    const int height = metrics.height();
    FftLayout layout;
    layout.plot = area.adjusted(levelWidth + 2 * kGap, kTopMargin, -kRightMargin, -(height + kGap));
    const QRect& plot = layout.plot;
    for (int i = 0; i <= kLevelRows; ++i) {
        const int y = plot.top() + plot.height() * i / kLevelRows;
        const int top = std::clamp(y - height / 2, area.top(), std::max(area.top(), area.bottom() - height + 1));
        layout.labels.push_back({QRect(area.left() + kGap, top, levelWidth, height), Qt::AlignRight | Qt::AlignVCenter,
                                 LevelText(kTopDbv - (kTopDbv - kBottomDbv) * i / kLevelRows)});
    }
    if (fft == nullptr || fft->dbv.size() < 2) return layout;
    const double topHz = fft->binHz * double(fft->dbv.size() - 1);
    for (int i = 0; i <= kDivisionsX; i += 2) {
        const QString text = FrequencyText(topHz * i / kDivisionsX);
        const int width = metrics.horizontalAdvance(text) + 2;
        const int x = plot.left() + plot.width() * i / kDivisionsX;
        layout.labels.push_back({CentredWithin(x, plot.bottom() + kGap / 2, width, height, area.left(), area.right()),
                                 Qt::AlignCenter, text});
    }
    return layout;
}

void PaintFft(QPainter& painter, const QRect& area, const FftTrace* fft) {
    namespace plot = qv::client::plot;
    painter.fillRect(area, ScreenBackground());
    painter.setFont(LabelFont(painter.font()));
    const FftLayout layout = LayOutFft(area, painter.fontMetrics(), fft);
    plot::PaintGraticule(painter, layout.plot, WindowPalette());
    painter.setPen(CursorColour());
    for (const FftLabel& label : layout.labels) painter.drawText(label.box, label.alignment, label.text);
    if (fft == nullptr || fft->dbv.size() < 2) return;
    const QRect& screen = layout.plot;
    std::vector<QPointF> points;
    points.reserve(fft->dbv.size());
    for (std::size_t k = 0; k < fft->dbv.size(); ++k) {
        const double x = screen.left() + screen.width() * double(k) / double(fft->dbv.size() - 1);
        const double level = std::clamp<double>(fft->dbv[k], kBottomDbv, kTopDbv);
        points.emplace_back(x, screen.top() + screen.height() * (kTopDbv - level) / (kTopDbv - kBottomDbv));
    }
    painter.setPen(plot::CosmeticPen(TraceColour(fft->channel)));
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

FftView::FftView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(240, 160);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FftView::ShowFrame(std::shared_ptr<const ShownFrame> frame) {
    frame_ = std::move(frame);
    update();
}

void FftView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFft(painter, rect(), frame_ && frame_->fft ? &*frame_->fft : nullptr);
}

}  // namespace qvscope
