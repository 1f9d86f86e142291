// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "plot_renderer.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "qv/client/engineering_value.h"
#include "qv/client/plot/screen_painter.h"
#include "errors.h"

namespace qvctl {
namespace {

namespace plot = qv::client::plot;

constexpr int kDivisionPixels = 80;
constexpr int kMarginLeft = 90;
constexpr int kMarginRight = 90;
constexpr int kMarginTop = 40;
constexpr int kMarginBottom = 60;
constexpr int kGridWidth = plot::kDivisionsX * kDivisionPixels;
constexpr int kGridHeight = plot::kDivisionsY * kDivisionPixels;

const plot::ScreenPalette kPalette;

// Qt's notes about the platform it runs on (no runtime folder, no display)
// say nothing about the picture.
void QuietQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Text needs a QGuiApplication; a program without one gets it on the
// offscreen platform, so no display is needed. Qt does not take a second
// application object after the first is gone: it stays for the process.
void EnsureGui() {
    if (QGuiApplication::instance() != nullptr) return;
    // QGuiApplication keeps references to argc and argv, so both must live as long as the
    // application does; static storage gives them that.
    static int argc = 3;
    static char name[] = "qvctl";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    static QGuiApplication* const application = new QGuiApplication(argc, argv);
    (void)application;
}

plot::TraceScale ScaleOf(const ChannelScale& scale) { return {scale.ZeroSample(), scale.VoltsPerStep()}; }

QRectF GridOf(const plot::PlotScreen& screen) { return {screen.left, screen.top, screen.width, screen.height}; }

void DrawTimeLabels(QPainter& painter, const plot::PlotScreen& screen) {
    const QRectF grid = GridOf(screen);
    painter.setPen(kPalette.text);
    for (int i = 0; i <= plot::kDivisionsX; i += 2) {
        const double t = screen.leftTime + i * screen.secondsPerDiv;
        painter.drawText(QRectF(screen.XOfTime(t) - 50, grid.bottom() + 6, 100, 20), Qt::AlignCenter,
                         QString::fromStdString(FormatEngineering(t, "s", 3)));
    }
    painter.drawText(QRectF(grid.left(), grid.bottom() + 30, grid.width(), 20), Qt::AlignCenter,
                     QString::fromStdString("time (" + FormatEngineering(screen.secondsPerDiv, "s", 3) + "/div)"));
}

// Volt labels of channel `index` on its side: channel 1 left, channel 2 right.
// Whole volts/div from the channel's 0 V, each at the row it is drawn on:
// the 255 steps of the screen make 8 divisions, a channel's volts/div is 32
// steps, so the labels stand within a pixel or two of the division lines.
void DrawVoltLabels(QPainter& painter, const plot::PlotScreen& screen, const ChannelSetup& channel, int side) {
    const QRectF grid = GridOf(screen);
    painter.setPen(kPalette.Trace(channel.number));
    const double zero = channel.scale.ZeroSample();
    const double stepsPerDiv = channel.scale.VoltsPerDiv() / channel.scale.VoltsPerStep();
    const int lowest = static_cast<int>(std::ceil(-zero / stepsPerDiv));
    const int highest = static_cast<int>(std::floor((plot::kSampleSteps - zero) / stepsPerDiv));
    for (int k = lowest; k <= highest; ++k) {
        const double y = screen.YOfCode(zero + k * stepsPerDiv);
        const QRectF box = side == 0 ? QRectF(0, y - 10, kMarginLeft - 6, 20)
                                     : QRectF(grid.right() + 6, y - 10, kMarginRight - 6, 20);
        painter.drawText(box, (side == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         QString::fromStdString(FormatEngineering(k * channel.scale.VoltsPerDiv(), "V", 3)));
    }
    const QString title = QString::fromStdString("CH" + std::to_string(channel.number) + "  " +
                                                 FormatEngineering(channel.scale.VoltsPerDiv(), "V", 3) + "/div");
    painter.drawText(QRectF(side == 0 ? grid.left() : grid.right() - 300, 8, 300, 24),
                     (side == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, title);
}

// The record's volts as the painter takes them: floats on a uniform time axis.
void DrawTrace(QPainter& painter, const plot::PlotScreen& screen, const Capture& capture, const ChannelFrame& frame,
               const ChannelSetup& channel) {
    const std::size_t count = std::min(frame.volts.size(), capture.time.size());
    if (count == 0) return;
    const std::vector<float> volts(frame.volts.begin(), frame.volts.begin() + static_cast<std::ptrdiff_t>(count));
    const double interval = count > 1 ? capture.time[1] - capture.time[0] : capture.sampleInterval;
    plot::PaintTrace(painter, screen,
                     plot::PlotTrace{channel.number, volts.data(), count, capture.time[0], interval, ScaleOf(channel.scale)},
                     kPalette);
}

void DrawTrigger(QPainter& painter, const plot::PlotScreen& screen, const Capture& capture) {
    const QRectF grid = GridOf(screen);
    painter.setPen(QPen(kPalette.trigger, 1, Qt::DashLine));
    const double x = screen.XOfTime(0.0);
    if (x >= grid.left() && x <= grid.right()) {
        painter.drawLine(QPointF(x, grid.top()), QPointF(x, grid.bottom()));
        painter.drawText(QRectF(x - 10, grid.top() - 18, 20, 16), Qt::AlignCenter, "T");
    }
    for (const ChannelSetup& channel : capture.channels) {
        if (channel.number != capture.triggerChannel) continue;
        const double y =
            std::clamp(screen.YOfVolts(capture.triggerLevelVolts, ScaleOf(channel.scale)), grid.top(), grid.bottom());
        // On the side of the channel's volt labels: channel 1 left, 2 right.
        const double edge = channel.number == 1 ? grid.left() : grid.right();
        const double outward = channel.number == 1 ? -10.0 : 10.0;
        QPolygonF marker;
        marker << QPointF(edge, y) << QPointF(edge + outward, y - 6) << QPointF(edge + outward, y + 6);
        painter.setBrush(kPalette.trigger);
        painter.drawPolygon(marker);
        painter.setBrush(Qt::NoBrush);
    }
}

}  // namespace

void RenderPlot(const Capture& capture, const std::string& path) {
    const QtMessageHandler previous = qInstallMessageHandler(QuietQtMessages);
    EnsureGui();
    QImage image(kMarginLeft + kGridWidth + kMarginRight, kMarginTop + kGridHeight + kMarginBottom,
                 QImage::Format_RGB32);
    image.fill(kPalette.background);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(QFont("DejaVu Sans", 9));
        // The screen shows 10 divisions: centred on the record when it is longer.
        const double recordMiddle = capture.time.empty() ? 0.0 : capture.time[capture.time.size() / 2];
        const QRect grid(kMarginLeft, kMarginTop, kGridWidth, kGridHeight);
        const plot::PlotScreen screen = plot::ScreenOf(
            grid, recordMiddle - plot::kDivisionsX / 2.0 * capture.secondsPerDiv, capture.secondsPerDiv);
        plot::PaintGraticule(painter, grid, kPalette);
        DrawTimeLabels(painter, screen);
        // The traces as the window draws them: one pixel, not blended.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipRect(grid);
        if (!capture.frames.empty()) {
            const Frame& last = capture.frames.back();
            for (std::size_t c = 0; c < capture.channels.size() && c < last.channels.size(); ++c) {
                DrawTrace(painter, screen, capture, last.channels[c], capture.channels[c]);
            }
        }
        painter.restore();
        for (const ChannelSetup& channel : capture.channels) DrawVoltLabels(painter, screen, channel, channel.number - 1);
        DrawTrigger(painter, screen, capture);
    }
    const bool saved = image.save(QString::fromStdString(path), "PNG");
    qInstallMessageHandler(previous);
    if (!saved) throw RunError("cannot write the plot '" + path + "'");
}

}  // namespace qvctl
