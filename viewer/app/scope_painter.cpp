#include "scope_painter.h"

#include <QCoreApplication>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "engineering_value.h"
#include "trace_colours.h"
#include "trace_decimation.h"

namespace qvscope {
namespace {

QString Eng(double value, const char* unit) { return QString::fromStdString(qvctl::FormatEngineering(value, unit, 3)); }

void PaintGraticule(QPainter& painter, const QRect& screen) {
    painter.setPen(QPen(GridColour(), 1, Qt::DotLine));
    for (int i = 1; i < kDivisionsX; ++i) {
        const int x = screen.left() + screen.width() * i / kDivisionsX;
        painter.drawLine(x, screen.top(), x, screen.bottom());
    }
    for (int i = 1; i < kDivisionsY; ++i) {
        const int y = screen.top() + screen.height() * i / kDivisionsY;
        painter.drawLine(screen.left(), y, screen.right(), y);
    }
    painter.setPen(QPen(GridColour(), 1));
    painter.drawRect(screen.adjusted(0, 0, -1, -1));
    const int cx = screen.center().x();
    const int cy = screen.center().y();
    painter.drawLine(cx, screen.top(), cx, screen.bottom());
    painter.drawLine(screen.left(), cy, screen.right(), cy);
}

void PaintTrace(QPainter& painter, const ScreenLayout& layout, const ShownTrace& trace) {
    const ScreenMapping& m = layout.mapping;
    const UniformTrace uniform{trace.volts.data(), trace.volts.size(), trace.firstTime, trace.interval};
    const double pixelsPerSecond = m.width / (kDivisionsX * m.secondsPerDiv);
    const DecimatedTrace decimated = Decimate(uniform, m.LeftTime(), pixelsPerSecond, layout.screen.width());
    painter.setPen(QPen(TraceColour(trace.channel), 1));
    const QPointF origin = layout.screen.topLeft();
    const auto y = [&](float volts) { return origin.y() + m.YOfVolts(volts, trace.scale); };
    if (!decimated.columns.empty()) {
        std::vector<QLineF> lines;
        lines.reserve(decimated.columns.size());
        for (const TraceColumn& column : decimated.columns) {
            const double x = origin.x() + column.x + 0.5;
            lines.emplace_back(x, y(column.high), x, y(column.low));
        }
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        return;
    }
    std::vector<QPointF> points;
    points.reserve(decimated.pointX.size());
    for (std::size_t i = 0; i < decimated.pointX.size(); ++i) {
        points.emplace_back(origin.x() + decimated.pointX[i], y(decimated.pointValue[i]));
    }
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

// Which edge of the screen a marker sits on, outside the screen.
enum class Edge { kLeft, kRight, kTop };

// A small flag outside the screen's edge whose tip points at `at`.
void PaintMarker(QPainter& painter, QPointF at, Edge edge, const QColor& colour, const QString& text) {
    const double reach = kMarkerMargin - 2;
    const QPointF back = edge == Edge::kLeft ? QPointF(-reach, 0) : edge == Edge::kRight ? QPointF(reach, 0) : QPointF(0, -reach);
    const QPointF side = edge == Edge::kTop ? QPointF(6, 0) : QPointF(0, 6);
    QPolygonF flag;
    flag << at << at + back - side << at + back + side;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(flag);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    const QPointF centre = at + back * 0.6;
    painter.drawText(QRectF(centre.x() - 6, centre.y() - 6, 12, 12), Qt::AlignCenter, text);
}

void PaintMarkers(QPainter& painter, const ScreenLayout& layout, const ShownFrame& frame) {
    const qvctl::ScopeState& scope = frame.settings.scope;
    const QRect& s = layout.screen;
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    for (int c = 0; c < 2; ++c) {
        if (!scope.on[c]) continue;
        const double y = s.top() + layout.mapping.YOfCode(scope.scale[c].ZeroSample());
        PaintMarker(painter, QPointF(s.left(), y), Edge::kLeft, TraceColour(c + 1), QString::number(c + 1));
    }
    const double levelY = s.top() + layout.mapping.YOfCode(255.0 - scope.triggerLevel);
    PaintMarker(painter, QPointF(s.right() + 1, levelY), Edge::kRight, TriggerColour(), "T");
    const double x = s.left() + layout.mapping.XOfTime(0.0);
    PaintMarker(painter, QPointF(x, s.top()), Edge::kTop, TriggerColour(), "T");
}

void PaintCursors(QPainter& painter, const ScreenLayout& layout, const ShownFrame* frame, const Cursors& cursors,
                  int cursorChannel) {
    const QRect& s = layout.screen;
    painter.setPen(QPen(CursorColour(), 1, Qt::DashLine));
    if (cursors.timeShown) {
        for (double t : {cursors.time1, cursors.time2}) {
            const double x = s.left() + layout.mapping.XOfTime(t);
            painter.drawLine(QPointF(x, s.top()), QPointF(x, s.bottom()));
        }
    }
    if (cursors.voltsShown && frame != nullptr) {
        const qvctl::ChannelScale& scale = frame->settings.scope.scale[cursorChannel == 2 ? 1 : 0];
        for (double v : {cursors.volts1, cursors.volts2}) {
            const double y = s.top() + layout.mapping.YOfVolts(v, scale);
            painter.drawLine(QPointF(s.left(), y), QPointF(s.right(), y));
        }
    }
}

void PaintLabels(QPainter& painter, const ScreenLayout& layout, const ShownFrame& frame) {
    const qvctl::ScopeState& scope = frame.settings.scope;
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QRect& s = layout.screen;
    int x = s.left() + 4;
    for (int c = 0; c < 2; ++c) {
        if (!scope.on[c]) continue;
        painter.setPen(TraceColour(c + 1));
        const QString text = QString("CH%1 %2/div").arg(c + 1).arg(Eng(scope.scale[c].VoltsPerDiv(), "V"));
        painter.drawText(QPoint(x, s.bottom() - 4), text);
        x += painter.fontMetrics().horizontalAdvance(text) + 16;
    }
    painter.setPen(CursorColour());
    painter.drawText(QPoint(x, s.bottom() - 4),
                     QString("%1/div").arg(Eng(qvctl::SecondsPerDivision(scope.timeIndex), "s")));
}

}  // namespace

ScreenLayout LayoutScreen(const QRect& area, const ShownFrame* frame) {
    ScreenLayout layout;
    layout.screen = area.adjusted(kMarkerMargin, kMarkerMargin, -kMarkerMargin, -2);
    layout.mapping.width = std::max(1, layout.screen.width());
    layout.mapping.height = std::max(1, layout.screen.height());
    if (frame != nullptr) {
        layout.mapping.secondsPerDiv = qvctl::SecondsPerDivision(frame->settings.scope.timeIndex);
        layout.mapping.triggerFraction = std::clamp(frame->settings.scope.triggerFraction, 0.0, 1.0);
    }
    return layout;
}

void PaintTraces(QPainter& painter, const ScreenLayout& layout, const ShownFrame& frame) {
    painter.save();
    painter.setClipRect(layout.screen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ShownTrace& trace : frame.traces) PaintTrace(painter, layout, trace);
    painter.restore();
}

void PaintScope(QPainter& painter, const QRect& area, const ShownFrame* frame, const Cursors& cursors,
                int cursorChannel) {
    painter.fillRect(area, ScreenBackground());
    const ScreenLayout layout = LayoutScreen(area, frame);
    PaintGraticule(painter, layout.screen);
    if (frame == nullptr) return;
    PaintTraces(painter, layout, *frame);
    PaintMarkers(painter, layout, *frame);
    PaintCursors(painter, layout, frame, cursors, cursorChannel);
    PaintLabels(painter, layout, *frame);
}

void PaintFft(QPainter& painter, const QRect& area, const FftTrace* fft) {
    constexpr double kTopDbv = 20.0;
    constexpr double kBottomDbv = -100.0;
    constexpr int kRows = 6;
    painter.fillRect(area, ScreenBackground());
    const QRect plot = area.adjusted(48, 8, -12, -22);
    PaintGraticule(painter, plot);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(CursorColour());
    for (int i = 0; i <= kRows; ++i) {
        const double dbv = kTopDbv - (kTopDbv - kBottomDbv) * i / kRows;
        const int y = plot.top() + plot.height() * i / kRows;
        painter.drawText(QRect(area.left(), y - 7, 44, 14), Qt::AlignRight | Qt::AlignVCenter,
                         QString("%1 dBV").arg(dbv, 0, 'f', 0));
    }
    if (fft == nullptr || fft->dbv.size() < 2) return;
    const double top = fft->binHz * (fft->dbv.size() - 1);
    for (int i = 0; i <= kDivisionsX; i += 2) {
        const int x = plot.left() + plot.width() * i / kDivisionsX;
        painter.drawText(QRect(x - 40, plot.bottom() + 4, 80, 14), Qt::AlignCenter, Eng(top * i / kDivisionsX, "Hz"));
    }
    std::vector<QPointF> points;
    points.reserve(fft->dbv.size());
    for (std::size_t k = 0; k < fft->dbv.size(); ++k) {
        const double x = plot.left() + plot.width() * double(k) / (fft->dbv.size() - 1);
        const double level = std::clamp<double>(fft->dbv[k], kBottomDbv, kTopDbv);
        points.emplace_back(x, plot.top() + plot.height() * (kTopDbv - level) / (kTopDbv - kBottomDbv));
    }
    painter.setPen(QPen(TraceColour(fft->channel), 1));
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

}  // namespace qvscope
