// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "plot_renderer.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <cmath>

#include "qv/client/engineering_value.h"
#include "errors.h"

namespace qvctl {
namespace {

constexpr int kDivisionPixels = 80;
constexpr int kMarginLeft = 90;
constexpr int kMarginRight = 90;
constexpr int kMarginTop = 40;
constexpr int kMarginBottom = 60;
constexpr int kGridWidth = kScreenDivisionsX * kDivisionPixels;
constexpr int kGridHeight = kScreenDivisionsY * kDivisionPixels;
constexpr double kScreenSteps = kScreenDivisionsY * kStepsPerDivision;

const QColor kChannelColours[2] = {QColor(240, 200, 40), QColor(60, 200, 240)};
const QColor kBackground(16, 16, 24);
const QColor kGridColour(70, 70, 80);
const QColor kTextColour(220, 220, 220);
const QColor kTriggerColour(255, 110, 60);

// Qt's notes about the platform it runs on (no runtime folder, no display)
// say nothing about the picture.
void QuietQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Text needs a QGuiApplication; a program without one gets it on the
// offscreen platform, so no display is needed. Qt does not take a second
// application object after the first is gone: it stays for the process.
void EnsureGui() {
    if (QGuiApplication::instance() != nullptr) return;
    static int argc = 3;
    static char name[] = "qvctl";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    static QGuiApplication* const application = new QGuiApplication(argc, argv);
    (void)application;
}

struct Screen {
    QRectF grid{kMarginLeft, kMarginTop, kGridWidth, kGridHeight};
    double firstTime;
    double secondsPerDiv;

    double X(double t) const { return grid.left() + (t - firstTime) / secondsPerDiv * kDivisionPixels; }
    // The screen spans the 256 sample steps: step 0 at the bottom.
    double Y(double volts, const ChannelScale& scale) const {
        const double sample = volts / scale.VoltsPerStep() + scale.ZeroSample();
        return grid.bottom() - sample / kScreenSteps * grid.height();
    }
};

void DrawGrid(QPainter& painter, const Screen& screen) {
    painter.setPen(QPen(kGridColour, 1, Qt::DotLine));
    for (int i = 1; i < kScreenDivisionsX; ++i) {
        const double x = screen.grid.left() + i * kDivisionPixels;
        painter.drawLine(QPointF(x, screen.grid.top()), QPointF(x, screen.grid.bottom()));
    }
    for (int i = 1; i < kScreenDivisionsY; ++i) {
        const double y = screen.grid.top() + i * kDivisionPixels;
        painter.drawLine(QPointF(screen.grid.left(), y), QPointF(screen.grid.right(), y));
    }
    painter.setPen(QPen(kGridColour, 1));
    painter.drawRect(screen.grid);
}

void DrawTimeLabels(QPainter& painter, const Screen& screen) {
    painter.setPen(kTextColour);
    for (int i = 0; i <= kScreenDivisionsX; i += 2) {
        const double x = screen.grid.left() + i * kDivisionPixels;
        const double t = screen.firstTime + i * screen.secondsPerDiv;
        painter.drawText(QRectF(x - 50, screen.grid.bottom() + 6, 100, 20), Qt::AlignCenter,
                         QString::fromStdString(FormatEngineering(t, "s", 3)));
    }
    painter.drawText(QRectF(screen.grid.left(), screen.grid.bottom() + 30, screen.grid.width(), 20), Qt::AlignCenter,
                     QString::fromStdString("time (" + FormatEngineering(screen.secondsPerDiv, "s", 3) + "/div)"));
}

// Volt labels of channel `index` on its side: channel 1 left, channel 2 right.
void DrawVoltLabels(QPainter& painter, const Screen& screen, const ChannelSetup& channel, int side) {
    painter.setPen(kChannelColours[channel.number - 1]);
    for (int i = 0; i <= kScreenDivisionsY; ++i) {
        const double y = screen.grid.bottom() - i * kDivisionPixels;
        const double volts = (i * kStepsPerDivision - channel.scale.ZeroSample()) * channel.scale.VoltsPerStep();
        const QRectF box = side == 0 ? QRectF(0, y - 10, kMarginLeft - 6, 20)
                                     : QRectF(screen.grid.right() + 6, y - 10, kMarginRight - 6, 20);
        painter.drawText(box, (side == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         QString::fromStdString(FormatEngineering(volts, "V", 3)));
    }
    const QString title = QString::fromStdString("CH" + std::to_string(channel.number) + "  " +
                                                 FormatEngineering(channel.scale.VoltsPerDiv(), "V", 3) + "/div");
    painter.drawText(QRectF(side == 0 ? screen.grid.left() : screen.grid.right() - 300, 8, 300, 24),
                     (side == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, title);
}

void DrawTrace(QPainter& painter, const Screen& screen, const Capture& capture, const ChannelFrame& frame,
               const ChannelSetup& channel) {
    QPainterPath path;
    for (std::size_t i = 0; i < frame.volts.size() && i < capture.time.size(); ++i) {
        const QPointF point(screen.X(capture.time[i]), screen.Y(frame.volts[i], channel.scale));
        if (i == 0) path.moveTo(point); else path.lineTo(point);
    }
    painter.setPen(QPen(kChannelColours[channel.number - 1], 1.5));
    painter.drawPath(path);
}

void DrawTrigger(QPainter& painter, const Screen& screen, const Capture& capture) {
    painter.setPen(QPen(kTriggerColour, 1, Qt::DashLine));
    const double x = screen.X(0.0);
    if (x >= screen.grid.left() && x <= screen.grid.right()) {
        painter.drawLine(QPointF(x, screen.grid.top()), QPointF(x, screen.grid.bottom()));
        painter.drawText(QRectF(x - 10, screen.grid.top() - 18, 20, 16), Qt::AlignCenter, "T");
    }
    for (const ChannelSetup& channel : capture.channels) {
        if (channel.number != capture.triggerChannel) continue;
        const double y = std::clamp(screen.Y(capture.triggerLevelVolts, channel.scale), screen.grid.top(),
                                    screen.grid.bottom());
        // On the side of the channel's volt labels: channel 1 left, 2 right.
        const double edge = channel.number == 1 ? screen.grid.left() : screen.grid.right();
        const double outward = channel.number == 1 ? -10.0 : 10.0;
        QPolygonF marker;
        marker << QPointF(edge, y) << QPointF(edge + outward, y - 6) << QPointF(edge + outward, y + 6);
        painter.setBrush(kTriggerColour);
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
    image.fill(kBackground);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(QFont("DejaVu Sans", 9));
        // The screen shows 10 divisions: centred on the record when it is longer.
        const double recordMiddle = capture.time.empty() ? 0.0 : capture.time[capture.time.size() / 2];
        const Screen screen{QRectF(kMarginLeft, kMarginTop, kGridWidth, kGridHeight),
                            recordMiddle - kScreenDivisionsX / 2.0 * capture.secondsPerDiv, capture.secondsPerDiv};
        DrawGrid(painter, screen);
        DrawTimeLabels(painter, screen);
        painter.setClipRect(screen.grid);
        if (!capture.frames.empty()) {
            const Frame& last = capture.frames.back();
            for (std::size_t c = 0; c < capture.channels.size() && c < last.channels.size(); ++c) {
                DrawTrace(painter, screen, capture, last.channels[c], capture.channels[c]);
            }
        }
        painter.setClipping(false);
        for (const ChannelSetup& channel : capture.channels) DrawVoltLabels(painter, screen, channel, channel.number - 1);
        DrawTrigger(painter, screen, capture);
    }
    const bool saved = image.save(QString::fromStdString(path), "PNG");
    qInstallMessageHandler(previous);
    if (!saved) throw RunError("cannot write the plot '" + path + "'");
}

}  // namespace qvctl
