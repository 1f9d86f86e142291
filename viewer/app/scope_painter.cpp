// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_painter.h"

#include <QCoreApplication>
#include <QHash>
#include <QStaticText>

#include <algorithm>
#include <cmath>

#include "acquisition_state_text.h"
#include "envelope_painter.h"
#include "panel_helpers.h"
#include "qv/client/engineering_value.h"
#include "trace_colours.h"
#include "qv/client/plot/screen_painter.h"
#include "xy_mapping.h"

namespace qvscope {
namespace {

// Paints a scope screen in layers onto a QPainter. LayoutScreen turns the paint area, frame and
// zoom window into a screen rectangle and a mapping from times, volts and codes to pixels, which
// the painting functions then share so that their layers line up. PaintScope lays the background
// and graticule first, then PaintFrameOverScreen adds references, traces, markers, cursors,
// labels, a dragged marker and the notices, later ones covering earlier ones. Texts go through a
// cache kept per thread. SameScreenFurniture and TraceRegion tell a caller how much of the picture
// a new frame changes.
QString Eng(double value, const char* unit) { return QString::fromStdString(qv::client::FormatEngineering(value, unit, 3)); }

// Laying out a text costs more than drawing it, and the screen's texts change
// seldom: each is laid out once (per thread that paints) and drawn as laid out.
const QStaticText& LaidOut(const QString& text, const QFont& font) {
    // The size is tested before the insertion, so the cache can reach 65 entries; the next call
    // then empties it whole.
    constexpr int kMostKept = 64;
    thread_local QHash<QString, QStaticText> cache;
    // Family and size tell the screen's fonts apart (QFont::key() costs more than the drawing).
    const QString key = font.family() + QChar(0) + QString::number(font.pixelSize()) + QChar(0) +
                        QString::number(font.pointSizeF()) + QChar(0) + text;
    // This runs even when the text asked for is in the cache, so any call may destroy entries
    // handed out earlier.
    if (cache.size() > kMostKept) cache.clear();
    auto found = cache.find(key);
    if (found == cache.end()) {
        QStaticText laidOut(text);
        // Without this Qt guesses the format, and a text that looks like markup would be drawn as
        // rich text.
        laidOut.setTextFormat(Qt::PlainText);
        // Does the layout now, for an unscaled painter and this font; drawing with another font or
        // transform makes Qt lay the text out again.
        laidOut.prepare(QTransform(), font);
        found = cache.insert(key, laidOut);
    }
    // The reference points into the cache and holds until the next LaidOut on this thread, which
    // may clear or rehash it. Read what is needed from it first, or copy it.
    return *found;
}

// `baseline` as QPainter::drawText(QPointF, QString) takes it.
void DrawText(QPainter& painter, QPointF baseline, const QString& text) {
    // drawStaticText takes the top left corner where drawText takes the baseline, so the font's
    // ascent is taken off: with an ascent of 11, a baseline at 100 puts the top at 89.
    painter.drawStaticText(baseline - QPointF(0, painter.fontMetrics().ascent()), LaidOut(text, painter.font()));
}

void DrawTextCentred(QPainter& painter, QPointF centre, const QString& text) {
    const QStaticText& laidOut = LaidOut(text, painter.font());
    painter.drawStaticText(centre - QPointF(laidOut.size().width(), laidOut.size().height()) / 2, laidOut);
}

namespace plot = qv::client::plot;

void PaintGraticule(QPainter& painter, const QRect& screen) { plot::PaintGraticule(painter, screen, WindowPalette()); }

// The shared painter draws the whole sample scale over its screen's height:
// zoomed up, that height is stretched so that the window's codes fill the screen.
plot::PlotScreen PlotScreenOf(const ScreenLayout& layout) {
    const ScreenMapping& m = layout.mapping;
    plot::PlotScreen screen = plot::ScreenOf(layout.screen, m.LeftTime(), m.ShownSecondsPerDiv());
    const double span = m.window.top - m.window.bottom;
    // Moves the top up by the codes hidden above the window, in stretched pixels. For a window on
    // the lower half of the codes that is one whole screen height, and the height below doubles,
    // so the lower half fills the screen. This must come before the next line, as it needs the
    // height not yet stretched. With the full window neither line changes anything.
    screen.top = screen.top - (kSampleSteps - m.window.top) / span * screen.height;
    screen.height = screen.height * kSampleSteps / span;
    return screen;
}

// A dot at each instant the ADC sampled (k / the sample rate from the
// trigger), on the record's point there.
void PaintSampleDots(QPainter& painter, const plot::PlotScreen& screen, const ShownTrace& trace, double sampleRate) {
    // Written as a negation so that a NaN interval is turned away along with zero and negative
    // ones; the interval is a divisor below.
    if (trace.volts.empty() || !(trace.interval > 0.0)) return;
    const double leftTime = std::max(screen.leftTime, trace.firstTime);
    const double lastTime = trace.firstTime + static_cast<double>(trace.volts.size() - 1) * trace.interval;
    const double rightTime = std::min(screen.leftTime + screen.width / screen.PixelsPerSecond(), lastTime);
    // The first and last sample numbers inside both the screen and the record. At 1 MHz, a left
    // time of -2.5 µs and a right time of 3.7 µs give -2 to 3. If nothing overlaps, first exceeds
    // last and the loop does not run.
    const double first = std::ceil(leftTime * sampleRate);
    const double last = std::floor(rightTime * sampleRate);
    const plot::TraceScale scale = trace.PlotScale();
    const QColor colour = WindowPalette().Trace(trace.channel);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (double k = first; k <= last; ++k) {
        // The nearest record point to the sample's instant. With the record starting at 0 and
        // points 0.3 µs apart, sample 1 at 1 MHz falls at 3.33, so point 3 is taken and the dot is
        // drawn at 0.9 µs. Using the point's own time and volts keeps the dot on the drawn line.
        const double index = std::round((k / sampleRate - trace.firstTime) / trace.interval);
        // Rounding in the divisions may step past an end of the record, and the index is used
        // unchecked below.
        if (index < 0.0 || index >= static_cast<double>(trace.volts.size())) continue;
        const double time = trace.firstTime + index * trace.interval;
        const QPointF at(screen.XOfTime(time), screen.YOfVolts(trace.volts[static_cast<std::size_t>(index)], scale));
        // Radii of 2.5 pixels; TraceRegion's margin for dots has to stay larger than this, or a
        // repaint would leave parts of dots behind.
        painter.drawEllipse(at, 2.5, 2.5);
    }
    painter.setBrush(Qt::NoBrush);
}


// CH2 against CH1, a dot for each pair of the frame's samples.
void PaintXyCloud(QPainter& painter, const ScreenLayout& layout, const ShownFrame& frame) {
    const ShownTrace* across = frame.Trace(1);
    const ShownTrace* up = frame.Trace(2);
    // A cloud needs both channels; with either trace missing nothing is drawn.
    if (across == nullptr || up == nullptr) return;
    const XyMapping xy{layout.mapping.width, layout.mapping.height, frame.settings.scale[0], frame.settings.scale[1]};
    // Samples are paired by index, so the longer record's tail has no partner and is dropped.
    const std::size_t count = std::min(across->volts.size(), up->volts.size());
    // Kept between calls so that its memory is reused instead of being allocated for each frame.
    thread_local std::vector<QPointF> dots;
    dots.resize(count);
    const QPointF origin = layout.screen.topLeft();
    for (std::size_t i = 0; i < count; ++i) {
        // The mapping counts pixels from the screen's own corner, so the screen's origin is added
        // to reach the painter's coordinates.
        dots[i] = origin + QPointF(xy.XOfVolts(across->volts[i]), xy.YOfVolts(up->volts[i]));
    }
    painter.setPen(plot::CosmeticPen(TraceColour(1)));
    painter.drawPoints(dots.data(), static_cast<int>(count));
}

QString NoticeText(FormatNotice notice) {
    switch (notice) {
        case FormatNotice::kNone: break;
        case FormatNotice::kXyNeedsBothChannels:
            return QCoreApplication::translate("qvscope::ScopePainter", "XY needs CH1 and CH2 on: shown against time");
        case FormatNotice::kRollAtSlowTimeBases:
            return QCoreApplication::translate("qvscope::ScopePainter",
                                               "Roll from 100 ms/div: shown triggered at faster time bases");
    }
    return {};
}

// Why the picture is not in the format asked for, at the screen's top left.
void PaintNotice(QPainter& painter, const ScreenLayout& layout, FormatNotice notice) {
    if (notice == FormatNotice::kNone) return;
    QFont font = painter.font();
    // This font and the pen are left on the painter; PaintTraces calls this between its save and
    // restore, which puts them back.
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(CursorColour());
    DrawText(painter, QPointF(layout.screen.left() + 4, layout.screen.top() + 14), NoticeText(notice));
}

// Which edge of the screen a marker sits on, outside the screen.
enum class Edge { kLeft, kRight, kTop };

// A small flag outside the screen's edge whose tip points at `at`; only
// where the repaint reaches it.
void PaintMarker(QPainter& painter, const QRegion& exposed, QPointF at, Edge edge, const QColor& colour,
                 const QString& text) {
    // Two pixels less than the margin, so that a flag keeps clear of the paint area's edge: with a
    // margin of 18 it is 16 pixels long.
    const double reach = kMarkerMargin - 2;
    const QPointF back = edge == Edge::kLeft ? QPointF(-reach, 0) : edge == Edge::kRight ? QPointF(reach, 0) : QPointF(0, -reach);
    const QPointF side = edge == Edge::kTop ? QPointF(6, 0) : QPointF(0, 6);
    QPolygonF flag;
    // The tip first, then the two corners of the base. A left flag with its tip at (18, 100) has
    // its base corners at (2, 94) and (2, 106).
    flag << at << at + back - side << at + back + side;
    if (!exposed.intersects(flag.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1))) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(flag);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    // Past the middle towards the base, where the triangle is wide enough for a character.
    DrawTextCentred(painter, at + back * 0.6, text);
}

void PaintMarkers(QPainter& painter, const QRegion& exposed, const ScreenLayout& layout, const ShownFrame& frame) {
    const qv::client::ScopeSettings& scope = frame.settings;
    const QRect& s = layout.screen;
    // The small font stays on the painter after this returns; the functions that draw text later
    // set their own size.
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    // In XY the channels' 0 V and the trigger have no place on the edges; in roll the trigger has none.
    if (frame.view == ScreenView::kXy) return;
    // A zoomed screen may leave a marker's place outside it: it is then not drawn.
    const auto rowShown = [&s](double y) { return y >= s.top() && y <= s.bottom() + 1; };
    for (int c = 0; c < 2; ++c) {
        if (!scope.on[c]) continue;
        // YOfCode counts from the screen's top, so the top is added. The marker stands at the code
        // that means 0 V for the channel's scale and position.
        const double y = s.top() + layout.mapping.YOfCode(scope.scale[c].ZeroSample());
        // QRect::bottom() is one less than top plus height, hence the +1 in rowShown: on a screen
        // from 18 that is 400 high, bottom() is 417 and a marker at 418, the very edge, still
        // counts as shown.
        if (!rowShown(y)) continue;
        PaintMarker(painter, exposed, QPointF(s.left(), y), Edge::kLeft, TraceColour(c + 1), QString::number(c + 1));
    }
    if (frame.view == ScreenView::kRoll) return;
    // The trigger level counts the opposite way to the sample codes, so it is turned round before
    // mapping: a level of 55 stands at code 200.
    const double levelY = s.top() + layout.mapping.YOfCode(255.0 - scope.triggerLevel);
    if (rowShown(levelY)) PaintMarker(painter, exposed, QPointF(s.right() + 1, levelY), Edge::kRight, TriggerColour(), "T");
    // Times are measured from the trigger, so time 0 is the trigger's place.
    const double x = s.left() + layout.mapping.XOfTime(0.0);
    if (x >= s.left() && x <= s.right() + 1) PaintMarker(painter, exposed, QPointF(x, s.top()), Edge::kTop, TriggerColour(), "T");
}

void PaintCursors(QPainter& painter, const ScreenLayout& layout, const ShownFrame* frame, const DisplayState& display) {
    const QRect& s = layout.screen;
    const Cursors& cursors = display.cursors;
    // The cursors measure against time and a channel's volts, which XY does not show as such.
    if (frame != nullptr && frame->view == ScreenView::kXy) return;
    // Keeps the clip and the dashed pen set below from reaching the labels, which are painted next
    // with the same painter.
    painter.save();
    // A zoomed screen may show neither of a pair: none is drawn in the margins.
    painter.setClipRect(s.adjusted(0, 0, 1, 1));
    painter.setPen(QPen(CursorColour(), 1, Qt::DashLine));
    if (cursors.timeShown) {
        for (double t : {cursors.time1, cursors.time2}) {
            const double x = s.left() + layout.mapping.XOfTime(t);
            painter.drawLine(QPointF(x, s.top()), QPointF(x, s.bottom()));
        }
    }
    // Volts need a channel's scale, which comes from the frame's settings; the time cursors need
    // the mapping alone and are drawn without a frame too.
    if (cursors.voltsShown && frame != nullptr) {
        const qv::client::ChannelScale& scale = frame->settings.scale[CursorChannelOf(display.cursorChannel) - 1];
        for (double v : {cursors.volts1, cursors.volts2}) {
            const double y = s.top() + layout.mapping.YOfVolts(v, scale);
            painter.drawLine(QPointF(s.left(), y), QPointF(s.right(), y));
        }
    }
    painter.restore();
}

void PaintLabels(QPainter& painter, const QRegion& exposed, const ScreenLayout& layout, const ShownFrame& frame,
                 const DisplayState& display) {
    constexpr int kLabelBand = 20;  // from the screen's bottom: the 12-pixel texts above a 4-pixel gap
    const QRect& s = layout.screen;
    // Covers rows bottom - 20 to bottom, both included, which is why the height has a +1. A new
    // label placed higher than this band would be missed when just its own part is repainted.
    if (!exposed.intersects(QRect(s.left(), s.bottom() - kLabelBand, s.width(), kLabelBand + 1))) return;
    const qv::client::ScopeSettings& scope = frame.settings;
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    // Runs along the row: each label moves it on by its own width and a gap of 16 pixels, so a
    // channel that is off leaves no hole.
    int x = s.left() + 4;
    const bool xy = frame.view == ScreenView::kXy;
    for (int c = 0; c < 2; ++c) {
        if (!scope.on[c]) continue;
        painter.setPen(TraceColour(c + 1));
        // Zoomed up, a division of the screen holds fewer volts than one of the instrument's.
        const double shownShare = xy ? 1.0 : (layout.mapping.window.top - layout.mapping.window.bottom) / kSampleSteps;
        // With half of the codes in the window, 1 V/div on the instrument reads 500 mV/div here.
        const QString perDivision = Eng(scope.scale[c].VoltsPerDiv() * shownShare, "V");
        const QString text =
            !xy     ? QCoreApplication::translate("qvscope::ScopePainter", "CH%1 %2/div").arg(c + 1).arg(perDivision)
            : c == 0 ? QCoreApplication::translate("qvscope::ScopePainter", "CH1 %1/div across").arg(perDivision)
                     : QCoreApplication::translate("qvscope::ScopePainter", "CH2 %1/div up").arg(perDivision);
        DrawText(painter, QPoint(x, s.bottom() - 4), text);
        // The same text and font were just laid out by DrawText, so this is normally a cache
        // lookup.
        x += static_cast<int>(LaidOut(text, painter.font()).size().width()) + 16;
    }
    const ShownTrace* math = frame.Trace(kMathTrace);
    if (math != nullptr && math->math) {
        painter.setPen(TraceColour(kMathTrace));
        // A copy, since the zoom's share is multiplied in below and the frame's own scale must
        // stay as it is.
        MathScale shown = *math->math;
        shown.perDivision *= (layout.mapping.window.top - layout.mapping.window.bottom) / kSampleSteps;
        const QString text = MathLabel(shown);
        DrawText(painter, QPoint(x, s.bottom() - 4), text);
        x += static_cast<int>(LaidOut(text, painter.font()).size().width()) + 16;
    }
    // The conditions on the references and on XY do not change inside the loop; they stand here so
    // that it does not start when there is nothing to label.
    for (int slot = 0; slot < kReferenceCount && display.references && !xy; ++slot) {
        const ReferenceTrace* reference = display.references->Shown(slot);
        if (reference == nullptr) continue;
        painter.setPen(ReferenceColour(slot));
        const QString text = ReferenceLabel(slot, *reference, layout.mapping.window);
        DrawText(painter, QPoint(x, s.bottom() - 4), text);
        x += static_cast<int>(LaidOut(text, painter.font()).size().width()) + 16;
    }
    // XY has no time axis, and ZoomApplies leaves it without a zoom, so the labels that follow do
    // not apply.
    if (xy) return;
    painter.setPen(CursorColour());
    const QString timePerDivision = Eng(layout.mapping.ShownSecondsPerDiv(), "s");
    const QString timeText = QCoreApplication::translate("qvscope::ScopePainter", "%1/div").arg(timePerDivision);
    DrawText(painter, QPoint(x, s.bottom() - 4), timeText);
    const QString zoom = ZoomLabel(layout.mapping.window);
    if (zoom.isEmpty()) return;
    x += static_cast<int>(LaidOut(timeText, painter.font()).size().width()) + 16;
    painter.setPen(TriggerColour());
    DrawText(painter, QPoint(x, s.bottom() - 4), zoom);
}

// The width of the widest of the lines in `font`.
double WidestLine(const QStringList& lines, const QFont& font) {
    double width = 0;
    for (const QString& line : lines) width = std::max<double>(width, LaidOut(line, font).size().width());
    return width;
}

// A text in a dark box, so that it reads over the traces and the graticule.
void DrawBoxedText(QPainter& painter, QPointF topLeft, const QStringList& lines, const QColor& colour) {
    constexpr double kPadding = 4;
    const double lineHeight = painter.fontMetrics().height();
    const double width = WidestLine(lines, painter.font());
    // Two lines of 15 pixels, the wider one 80 across, give a box of 88 by 38. PaintCursorReadout
    // and PaintMarkerDrag work out the same size beforehand to place the box, so a change of
    // padding here has to be made there too.
    const QRectF box(topLeft, QSizeF(width + 2 * kPadding, lineHeight * lines.size() + 2 * kPadding));
    QColor fill = ScreenBackground();
    // Not quite opaque: 220 of 255 leaves a trace faintly visible behind the text.
    fill.setAlpha(220);
    painter.setPen(QPen(colour, 1));
    painter.setBrush(fill);
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawStaticText(topLeft + QPointF(kPadding, kPadding + i * lineHeight), LaidOut(lines[i], painter.font()));
    }
}

QString Signed(double value, const char* unit) {
    const QString text = Eng(value, unit);
    // Adds a plus for values above zero; zero and negative values stay as Eng writes them.
    return value > 0 ? "+" + text : text;
}

// Pairs the marker's kind with the reading ReadMarker made of it. Divisions and percent are
// optional in a reading and show as 0 when unset. The placeholders are filled in the order of the
// arg calls, lowest number first, so the calls must follow the numbering.
QString MarkerText(const MarkerDrag& drag, const MarkerReading& reading) {
    switch (drag.marker) {
        case Marker::kZero1:
        case Marker::kZero2:
            return QCoreApplication::translate("qvscope::ScopeView", "CH%1 offset %2 (%3 div)")
                .arg(reading.channel)
                .arg(Signed(reading.value, "V"))
                .arg(QString::number(reading.divisions.value_or(0.0), 'f', 2));
        case Marker::kTriggerLevel:
            return QCoreApplication::translate("qvscope::ScopeView", "Trigger level %1 (CH%2)")
                .arg(Eng(reading.value, "V"))
                .arg(reading.channel);
        case Marker::kTriggerPosition:
            return QCoreApplication::translate("qvscope::ScopeView", "Trigger at %1 %, middle %2")
                .arg(reading.percent.value_or(0.0))
                .arg(Signed(reading.value, "s"));
        case Marker::kTime1:
            return QCoreApplication::translate("qvscope::ScopeView", "t1 %1").arg(Eng(reading.value, "s"));
        case Marker::kTime2:
            return QCoreApplication::translate("qvscope::ScopeView", "t2 %1").arg(Eng(reading.value, "s"));
        case Marker::kVolts1:
            return QCoreApplication::translate("qvscope::ScopeView", "CH%1 v1 %2")
                .arg(reading.channel)
                .arg(Eng(reading.value, "V"));
        case Marker::kVolts2:
            return QCoreApplication::translate("qvscope::ScopeView", "CH%1 v2 %2")
                .arg(reading.channel)
                .arg(Eng(reading.value, "V"));
        case Marker::kNone: break;
    }
    return {};
}

QColor MarkerColour(const MarkerDrag& drag) {
    switch (drag.marker) {
        case Marker::kZero1: return TraceColour(1);
        case Marker::kZero2: return TraceColour(2);
        case Marker::kTriggerLevel:
        case Marker::kTriggerPosition: return TriggerColour();
        // The time and volts cursors share one colour, as they do in PaintCursors.
        default: return CursorColour();
    }
}

// A reference in its slot's colour, at its own scale and on its own time
// axis, zoomed as the live traces are.
void PaintReference(QPainter& painter, const ScreenLayout& layout, const ReferenceTrace& reference, int slot) {
    const plot::PlotTrace plotted{plot::ReferenceTraceColour(slot), reference.values.data(), reference.values.size(),
                                  reference.firstTime, reference.interval, reference.scale};
    plot::PaintTrace(painter, PlotScreenOf(layout), plotted, WindowPalette());
}

}  // namespace

QString ReferenceLabel(int slot, const ReferenceTrace& reference, const ViewWindow& window) {
    // Zoomed up, a division of the screen holds less than one of the reference's.
    const double shownShare = (window.top - window.bottom) / kSampleSteps;
    // Both texts go in through one arg call, which replaces them together, so a percent sign in
    // the name cannot be taken for a placeholder.
    return QCoreApplication::translate("qvscope::ScopePainter", "%1 %2/div")
        .arg(QString::fromStdString(ReferenceName(slot)),
             Eng(reference.perDivision * shownShare, reference.unit.c_str()));
}

void PaintReferences(QPainter& painter, const ScreenLayout& layout, const ShownFrame& frame,
                     const ReferenceTraces& references) {
    // XY draws CH2 against CH1, where a trace against time has no place.
    if (frame.view == ScreenView::kXy) return;
    painter.save();
    // Zoomed in, PlotScreenOf gives a plot taller than the screen; the clip keeps what lies
    // outside the window off the margins.
    painter.setClipRect(layout.screen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        if (const ReferenceTrace* reference = references.Shown(slot)) PaintReference(painter, layout, *reference, slot);
    }
    painter.restore();
}

QString MathLabel(const MathScale& scale) {
    // A named string, so that the characters behind c_str() live and end in a null while Eng reads
    // them.
    const std::string unit(UnitSymbol(scale.unit));
    return QCoreApplication::translate("qvscope::ScopePainter", "M %1/div").arg(Eng(scale.perDivision, unit.c_str()));
}

namespace {

// Three significant digits without trailing zeros: 4 gives "4", 2.5 gives "2.5" and 1.3333 gives
// "1.33".
QString Factor(double factor) { return QString::number(factor, 'g', 3); }

}  // namespace

QString ZoomLabel(const ViewWindow& window) {
    if (!window.Zoomed()) return {};
    const bool across = window.width < 1.0;
    const bool up = window.VerticalZoom() > 1.0;
    if (across && up) {
        return QCoreApplication::translate("qvscope::ScopePainter", "zoom x%1 across, x%2 up")
            .arg(Factor(window.HorizontalZoom()), Factor(window.VerticalZoom()));
    }
    if (up) return QCoreApplication::translate("qvscope::ScopePainter", "zoom x%1 up").arg(Factor(window.VerticalZoom()));
    // What remains is a zoom across alone, which is named without a direction.
    return QCoreApplication::translate("qvscope::ScopePainter", "zoom x%1").arg(Factor(window.HorizontalZoom()));
}

// The one place that decides whether a zoom counts: LayoutScreen takes over the window and
// SamplesShownAsDots allows dots on its answer. No frame means no zoom.
bool ZoomApplies(const ShownFrame* frame) { return frame != nullptr && frame->view == ScreenView::kYt; }

bool SamplesShownAsDots(const ScreenLayout& layout, const ShownFrame& frame) {
    if (!ZoomApplies(&frame) || !(frame.sampleRate > 0.0)) return false;
    // On a screen 1000 pixels wide showing 10 divisions of 1 µs this is 100 million pixels per
    // second. At 10 MS/s a sample then takes 10 pixels and gets its dot; at 20 MS/s it takes 5,
    // below the limit of 8, and does not.
    const double pixelsPerSecond = layout.mapping.width / (kDivisionsX * layout.mapping.ShownSecondsPerDiv());
    return pixelsPerSecond / frame.sampleRate >= kPixelsPerSampleForDots;
}

ScreenLayout LayoutScreen(const QRect& area, const ShownFrame* frame, const ViewWindow& window) {
    ScreenLayout layout;
    // Otherwise the mapping keeps its default window, whatever zoom the caller passes.
    if (ZoomApplies(frame)) layout.mapping.window = window;
    // The rectangle depends on the area alone, not on the frame or the zoom, so a graticule
    // painted without a frame fits under any frame painted later. An area of 836 by 420 with
    // margins of 18 leaves 800 by 400.
    layout.screen = area.adjusted(kMarkerMargin, kMarkerMargin, -kMarkerMargin, -2);
    // An area smaller than the margins gives a width of zero or less; the mapping still gets at
    // least one pixel to divide by.
    layout.mapping.width = std::max(1, layout.screen.width());
    layout.mapping.height = std::max(1, layout.screen.height());
    if (frame != nullptr) {
        layout.mapping.secondsPerDiv = qv::client::SecondsPerDivision(frame->settings.timeIndex);
        // Roll puts its newest point, at time 0, on the right edge.
        layout.mapping.triggerFraction =
            frame->view == ScreenView::kRoll ? 1.0 : std::clamp(frame->settings.triggerFraction, 0.0, 1.0);
    }
    return layout;
}

void PaintShownTrace(QPainter& painter, const ScreenLayout& layout, const ShownTrace& trace, double dotsSampleRate) {
    const plot::PlotScreen screen = PlotScreenOf(layout);
    const plot::PlotTrace plotted{trace.channel, trace.volts.data(), trace.volts.size(), trace.firstTime,
                                  trace.interval, trace.PlotScale()};
    plot::PaintTrace(painter, screen, plotted, WindowPalette());
    // Drawn after the line and through the same plot screen, so the dots lie on top of it at
    // matching places.
    if (dotsSampleRate > 0.0) PaintSampleDots(painter, screen, trace, dotsSampleRate);
}

void PaintTraces(QPainter& painter, const ScreenLayout& layout, const ShownFrame& frame) {
    painter.save();
    painter.setClipRect(layout.screen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (frame.view == ScreenView::kXy) {
        PaintXyCloud(painter, layout, frame);
    } else {
        // A pass of its own before the traces, so that one trace's envelope does not cover another
        // trace's line.
        for (const ShownTrace& trace : frame.traces) PaintEnvelope(painter, layout, trace);
        // A rate of 0 tells PaintShownTrace to draw no dots.
        const double dotsSampleRate = SamplesShownAsDots(layout, frame) ? frame.sampleRate : 0.0;
        for (const ShownTrace& trace : frame.traces) PaintShownTrace(painter, layout, trace, dotsSampleRate);
    }
    PaintNotice(painter, layout, frame.notice);
    painter.restore();
}

void PaintEmptyScreen(QPainter& painter, const QRect& area) {
    // Fills the margins as well as the screen, which wipes old marker flags there.
    painter.fillRect(area, ScreenBackground());
    PaintGraticule(painter, LayoutScreen(area, nullptr).screen);
}

// The texts keep the measurement dock's translation context, where the
// catalogue has them.
QStringList CursorReadoutLines(const Cursors& cursors, int channel) {
    const CursorReadout r = ReadCursors(cursors);
    QStringList lines;
    if (cursors.timeShown) {
        lines << QCoreApplication::translate("qvscope::MeasurementPanel", "t1 %1   t2 %2")
                     .arg(EngText(cursors.time1, "s"), EngText(cursors.time2, "s"));
        // Where ReadCursors gives no frequency, dashes stand in for the number.
        lines << QCoreApplication::translate("qvscope::MeasurementPanel", "Δt %1   1/Δt %2")
                     .arg(EngText(r.deltaTime, "s"), r.frequency ? EngText(*r.frequency, "Hz") : "--");
    }
    if (cursors.voltsShown) {
        lines << QCoreApplication::translate("qvscope::MeasurementPanel", "CH%1 v1 %2   v2 %3")
                     .arg(channel)
                     .arg(EngText(cursors.volts1, "V"), EngText(cursors.volts2, "V"));
        lines << QCoreApplication::translate("qvscope::MeasurementPanel", "ΔV %1").arg(EngText(r.deltaVolts, "V"));
    }
    return lines;
}

void PaintCursorReadout(QPainter& painter, const ScreenLayout& layout, const DisplayState& display) {
    const QStringList lines = CursorReadoutLines(display.cursors, display.cursorChannel);
    // With neither pair of cursors shown there are no lines, and no empty box is drawn.
    if (lines.isEmpty()) return;
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const double width = WidestLine(lines, font);
    constexpr double kInset = 6;
    // Must equal DrawBoxedText's padding, or the box's right edge moves off its inset.
    constexpr double kPadding = 4;
    // Under the acquisition state's word, which has the corner itself.
    constexpr double kStateLine = 20;
    const QPointF topLeft(layout.screen.right() - kInset - width - 2 * kPadding,
                          layout.screen.top() + kInset + kStateLine);
    DrawBoxedText(painter, topLeft, lines, CursorColour());
    painter.restore();
}

void PaintMarkerDrag(QPainter& painter, const ScreenLayout& layout, const ShownFrame& frame, const DisplayState& display) {
    const MarkerDrag& drag = display.drag;
    if (!drag.Active()) return;
    painter.save();
    const QRect& s = layout.screen;
    // The screen with its margins on all sides, so that PaintMarker's test against the exposed
    // part lets the flag through wherever it is held.
    const QRegion everywhere(s.adjusted(-kMarkerMargin, -kMarkerMargin, kMarkerMargin, kMarkerMargin));
    const QColor colour = MarkerColour(drag);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const bool across = MovesAcross(drag.marker);
    // The drag's position is a distance from the screen's left or top, depending on which way the
    // marker moves. This point is where both the flag's tip and the dashed line start.
    const QPointF at = across ? QPointF(s.left() + drag.at, s.top()) : QPointF(s.left(), s.top() + drag.at);
    if (drag.marker == Marker::kTriggerPosition) PaintMarker(painter, everywhere, at, Edge::kTop, colour, "T");
    if (drag.marker == Marker::kZero1) PaintMarker(painter, everywhere, at, Edge::kLeft, colour, "1");
    if (drag.marker == Marker::kZero2) PaintMarker(painter, everywhere, at, Edge::kLeft, colour, "2");
    // Its flag sits on the right edge, unlike the other markers that move up and down. The cursors
    // have no flag, just the line and the box.
    if (drag.marker == Marker::kTriggerLevel) {
        PaintMarker(painter, everywhere, QPointF(s.right() + 1, at.y()), Edge::kRight, colour, "T");
    }
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QPen(colour, 1, Qt::DashLine));
    const QString text = MarkerText(drag, ReadMarker(drag, frame.settings, layout.mapping, display.cursorChannel));
    // The 8 is DrawBoxedText's padding on both sides, needed here to choose the box's place before
    // it is drawn.
    const double boxWidth = LaidOut(text, font).size().width() + 8;
    const double boxHeight = painter.fontMetrics().height() + 8;
    QPointF box;
    if (across) {
        painter.drawLine(at, QPointF(at.x(), s.bottom()));
        // Beside the line, on the side with room for the text, above the
        // scale labels and clear of the cursor readout's corner.
        constexpr double kLabelBand = 24;
        // With right() at 817 and a box 120 wide, a line at 600 has room and the box starts at
        // 604; at 750 it would end at 874, so it goes to the left and starts at 626.
        box = QPointF(at.x() + 4 + boxWidth <= s.right() ? at.x() + 4 : at.x() - 4 - boxWidth,
                      s.bottom() - kLabelBand - boxHeight);
    } else {
        painter.drawLine(at, QPointF(s.right(), at.y()));
        // The trigger level's text stays near its flag on the right, the others near theirs on the
        // left.
        const double x = drag.marker == Marker::kTriggerLevel ? s.right() - 4 - boxWidth : s.left() + 4;
        // Above the line if it fits, else below. With the screen's top at 18 and a box 23 high, a
        // line at 100 puts the box at 73; a line at 40 would put it at 13, so it goes to 44.
        box = QPointF(x, at.y() - 4 - boxHeight >= s.top() ? at.y() - 4 - boxHeight : at.y() + 4);
    }
    DrawBoxedText(painter, box, {text}, colour);
    painter.restore();
}

void PaintFrameOverScreen(QPainter& painter, const QRect& area, const ShownFrame* frame, const DisplayState& display,
                          const QRegion& exposed) {
    if (frame != nullptr) {
        const ScreenLayout layout = LayoutScreen(area, frame, display.zoom);
        if (display.references) PaintReferences(painter, layout, *frame, *display.references);
        PaintTraces(painter, layout, *frame);
        PaintMarkers(painter, exposed, layout, *frame);
        PaintCursors(painter, layout, frame, display);
        PaintLabels(painter, exposed, layout, *frame, display);
        PaintMarkerDrag(painter, layout, *frame, display);
        PaintCursorReadout(painter, layout, display);
    }
    // Outside the frame's branch, so that the state and the banner show even before there is a
    // picture, and last, so that the veil and banner lie over the rest.
    PaintNotices(painter, area, display.notices);
}

// A bench scope's status words sit in the screen's corners; the banner is
// the one thing in the middle, where it cannot be missed.
void PaintNotices(QPainter& painter, const QRect& area, const ScreenNotices& notices) {
    // No frame is needed, as the screen's rectangle is the same with or without one.
    const QRect s = LayoutScreen(area, nullptr).screen;
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();
    // The baseline of the words in the screen's top corners.
    const double cornerBaseline = s.top() + 4 + metrics.ascent();
    if (notices.stale) {
        // Filled before the words of this function are written, so they stand out over the greyed
        // picture.
        painter.fillRect(s, QColor(128, 128, 128, 96));
        painter.setPen(CursorColour());
        DrawTextCentred(painter, QPointF(s.center().x(), s.top() + line * 1.5),
                        QCoreApplication::translate("qvscope::MainWindow", "Disconnected: the last picture"));
    }
    const QString state = AcquisitionStateText(notices.state);
    // Used for its width alone, which is read before DrawText looks the text up again and may
    // replace the cache entry.
    const QStaticText& stateText = LaidOut(state, painter.font());
    // Trig'd in green as on a bench scope, in no trace's colour.
    painter.setPen(notices.state == AcquisitionState::kTriggered ? QColor(64, 208, 64) : TriggerColour());
    DrawText(painter, QPointF(s.right() - 4 - stateText.size().width(), cornerBaseline), state);
    double x = s.left() + 4;
    for (int c = 0; c < 2; ++c) {
        if (!notices.clipped[c]) continue;
        const QString text = QCoreApplication::translate("qvscope::MainWindow", "CH%1 clipped").arg(c + 1);
        painter.setPen(TraceColour(c + 1));
        DrawText(painter, QPointF(x, cornerBaseline), text);
        x += LaidOut(text, painter.font()).size().width() + 12;
    }
    if (!notices.banner.empty()) {
        const QString banner = QString::fromStdString(notices.banner);
        // An eighth in from the left and three quarters wide, so it is centred: on a screen 800
        // wide it starts 100 in and spans 600. It is four text lines high, half of them above the
        // centre.
        const QRect box(s.left() + s.width() / 8, s.center().y() - 2 * line, s.width() * 3 / 4, 4 * line);
        painter.fillRect(box, ScreenBackground());
        painter.setPen(QPen(TriggerColour(), 1));
        painter.drawRect(box);
        // Drawn directly, not through LaidOut, because a banner may need wrapping to the box's
        // width.
        painter.drawText(box.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, banner);
    }
    painter.restore();
}

void PaintScope(QPainter& painter, const QRect& area, const ShownFrame* frame, const DisplayState& display) {
    PaintEmptyScreen(painter, area);
    // The whole area counts as exposed, so no marker or label is skipped.
    PaintFrameOverScreen(painter, area, frame, display, QRegion(area));
}

// Compares what PaintMarkers, PaintLabels and PaintNotice take from the frame, apart from the
// samples. A setting newly drawn by one of them must be added here, or two frames count as alike
// while their labels differ.
bool SameScreenFurniture(const ShownFrame& a, const ShownFrame& b) {
    const qv::client::ScopeSettings& x = a.settings;
    const qv::client::ScopeSettings& y = b.settings;
    for (int c = 0; c < 2; ++c) {
        if (x.on[c] != y.on[c] || x.scale[c].voltsIndex != y.scale[c].voltsIndex ||
            x.scale[c].position != y.scale[c].position || x.scale[c].probeCode != y.scale[c].probeCode) {
            return false;
        }
    }
    const ShownTrace* mathA = a.Trace(kMathTrace);
    const ShownTrace* mathB = b.Trace(kMathTrace);
    // A missing math trace and one without a scale both come out as nullopt, so they compare
    // equal, just as PaintLabels gives neither a label.
    const auto mathScale = [](const ShownTrace* t) { return t != nullptr ? t->math : std::nullopt; };
    return x.timeIndex == y.timeIndex && x.triggerFraction == y.triggerFraction && x.triggerLevel == y.triggerLevel &&
           a.view == b.view && a.notice == b.notice && mathScale(mathA) == mathScale(mathB);
}

QRegion TraceRegion(const ScreenLayout& layout, const ShownFrame& frame) {
    QRegion region;
    const QRect& s = layout.screen;
    // The dots of XY spread over the screen's width and height alike.
    if (frame.view == ScreenView::kXy) return QRegion(s);
    // Four pixels cover a dot's radius of 2.5 and rounding.
    const int margin = SamplesShownAsDots(layout, frame) ? 4 : 1;
    for (const ShownTrace& trace : frame.traces) {
        // The search below would return the end iterator for an empty trace, which must not be
        // dereferenced.
        if (trace.volts.empty()) continue;
        auto [low, high] = std::minmax_element(trace.volts.begin(), trace.volts.end());
        // The envelope's band reaches past the newest trace.
        if (!trace.envelopeLow.empty() && !trace.envelopeHigh.empty()) {
            // The envelope's extremes take the place of the trace's own and are not combined with
            // them, so this relies on the band enclosing the newest trace.
            low = std::min_element(trace.envelopeLow.begin(), trace.envelopeLow.end());
            high = std::max_element(trace.envelopeHigh.begin(), trace.envelopeHigh.end());
        }
        const plot::TraceScale scale = trace.PlotScale();
        double top = s.top() + layout.mapping.YOfCode(scale.CodeOfVolts(*high));
        double bottom = s.top() + layout.mapping.YOfCode(scale.CodeOfVolts(*low));
        // Converting NaN to int is undefined, so a value that cannot be placed makes the whole
        // screen count as painted.
        if (!std::isfinite(top) || !std::isfinite(bottom)) return QRegion(s);
        // Keeps the band the right way up if the scale maps higher volts further down.
        if (top > bottom) std::swap(top, bottom);
        // A pixel of margin each way for the pen and for rounding, and a sample's dot beyond.
        const int from = static_cast<int>(std::floor(std::clamp(top, double(s.top()), double(s.bottom())))) - margin;
        // A trace between rows 100.3 and 180.6 with a margin of 1 gives rows 99 to 182, a band 84
        // high. A trace wholly off the screen is clamped to the nearest edge and still yields a
        // thin band there.
        const int to = static_cast<int>(std::ceil(std::clamp(bottom, double(s.top()), double(s.bottom())))) + margin;
        if (to >= from) region += QRect(s.left(), from, s.width(), to - from + 1);
    }
    return region;
}

}  // namespace qvscope
