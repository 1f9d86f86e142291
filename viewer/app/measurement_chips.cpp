// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "measurement_chips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

#include "client_texts.h"
#include "panel_helpers.h"
#include "trace_colours.h"

namespace qvscope {
namespace {

using qv::client::MeasurementId;

const char* const kContext = "MeasurementChips";

// A bench scope's short names, so eight chips fit a laptop's row.
QString ShortName(MeasurementId id) {
    switch (id) {
        case MeasurementId::kPeakToPeak: return QCoreApplication::translate(kContext, "Vpp");
        case MeasurementId::kFrequency: return QCoreApplication::translate(kContext, "Freq");
        case MeasurementId::kMaximum: return QCoreApplication::translate(kContext, "Max");
        case MeasurementId::kMinimum: return QCoreApplication::translate(kContext, "Min");
        case MeasurementId::kPeriod: return QCoreApplication::translate(kContext, "Period");
        case MeasurementId::kRiseTime: return QCoreApplication::translate(kContext, "Rise");
        case MeasurementId::kFallTime: return QCoreApplication::translate(kContext, "Fall");
        case MeasurementId::kPositiveDuty: return QCoreApplication::translate(kContext, "+Duty");
        case MeasurementId::kNegativeDuty: return QCoreApplication::translate(kContext, "-Duty");
        case MeasurementId::kMiddle: return QCoreApplication::translate(kContext, "Mid");
        case MeasurementId::kRms: return QCoreApplication::translate(kContext, "RMS");
        case MeasurementId::kValleyPeakRatio: return QCoreApplication::translate(kContext, "V/P");
        case MeasurementId::kStandardDeviation: return QCoreApplication::translate(kContext, "StdDev");
    }
    return QString();
}

// The references are drawn in the screen's text colour until they have their own.
QColor SourceColour(MeasuredSource source) {
    switch (source) {
        case MeasuredSource::kChannel1: return TraceColour(1);
        case MeasuredSource::kChannel2: return TraceColour(2);
        case MeasuredSource::kMath: return TraceColour(qv::client::plot::kMathTraceColour);
        default: return WindowPalette().text;
    }
}

QString SourceText(const MeasurementReading& reading) {
    const QString name = QString::fromUtf8(SourceName(reading.chosen.source));
    return reading.clipped ? QCoreApplication::translate(kContext, "%1 clipped").arg(name) : name;
}

QString FirstLine(const MeasurementReading& reading) {
    const QColor colour = reading.clipped ? QColor(Qt::red) : SourceColour(reading.chosen.source);
    return QString("<span style=\"color:%1; font-weight:bold\">%2</span> %3 <b>%4</b>")
        .arg(colour.name(), SourceText(reading).toHtmlEscaped(), ShortName(reading.chosen.item).toHtmlEscaped(),
             ChipValueText(reading, reading.current).toHtmlEscaped());
}

QString SecondLine(const MeasurementReading& reading) {
    const RunningStatistics& s = reading.statistics;
    return QCoreApplication::translate(kContext, "μ %1  σ %2  n %3")
        .arg(ChipValueText(reading, s.mean()), ChipValueText(reading, s.standardDeviation()))
        .arg(s.count());
}

QString ToolTip(const MeasurementReading& reading) {
    const RunningStatistics& s = reading.statistics;
    return QCoreApplication::translate(kContext,
                                       "%1 %2\ncurrent %3\nminimum %4\nmaximum %5\nmean %6\n"
                                       "standard deviation %7\ncount %8 (frames since the last reset)")
        .arg(SourceText(reading), MeasurementName(reading.chosen.item), ChipValueText(reading, reading.current),
             ChipValueText(reading, s.minimum()), ChipValueText(reading, s.maximum()),
             ChipValueText(reading, s.mean()), ChipValueText(reading, s.standardDeviation()))
        .arg(s.count());
}

QFrame* NewChip(const ChosenMeasurement& chosen, QWidget* parent) {
    auto* chip = new QFrame(parent);
    chip->setObjectName(QString("chip_%1").arg(QString::fromStdString(KeyOf(chosen))));
    chip->setProperty("measurementChip", true);
    chip->setStyleSheet(QString("QFrame[measurementChip=\"true\"] { background: %1; border: 1px solid %2; "
                                "border-radius: 3px; } QLabel { color: %3; }")
                            .arg(ScreenBackground().name(), SourceColour(chosen.source).name(),
                                 WindowPalette().text.name()));
    auto* lines = new QVBoxLayout(chip);
    lines->setContentsMargins(6, 2, 6, 2);
    lines->setSpacing(0);
    auto* value = new QLabel(chip);
    value->setObjectName("chipValue");
    value->setTextFormat(Qt::RichText);
    auto* statistics = new QLabel(chip);
    statistics->setObjectName("chipStatistics");
    QFont small = statistics->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    statistics->setFont(small);
    lines->addWidget(value);
    lines->addWidget(statistics);
    return chip;
}

}  // namespace

QString ChipValueText(const MeasurementReading& reading, double value) {
    if (!std::isfinite(value)) return QString::fromUtf8("—");
    const MeasurementId id = reading.chosen.item;
    if (id == MeasurementId::kPositiveDuty || id == MeasurementId::kNegativeDuty) {
        return MeasurementValueText(id, value);
    }
    const std::string_view itemUnit = qv::client::MeasurementItems()[static_cast<std::size_t>(id)].unit;
    // The items in volts are in the source's own unit (V² for a product).
    const std::string unit = itemUnit == "V" ? reading.unit : std::string(itemUnit);
    return EngText(value, unit.c_str());
}

MeasurementChips::MeasurementChips(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea(this);
    area_->setObjectName("measurementChipRow");
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(true);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    row_ = new QWidget(area_);
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(2, 2, 2, 2);
    rowLayout_->setSpacing(4);
    rowLayout_->addStretch(1);
    area_->setWidget(row_);
    reset_ = new QPushButton(tr("Reset statistics"), this);
    reset_->setObjectName("resetStatistics");
    layout->addWidget(area_, 1);
    layout->addWidget(reset_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(reset_, &QPushButton::clicked, this, &MeasurementChips::resetClicked);
    hide();
}

void MeasurementChips::Show(const std::vector<MeasurementReading>& readings) {
    std::vector<ChosenMeasurement> chosen;
    for (const MeasurementReading& reading : readings) chosen.push_back(reading.chosen);
    if (chosen != shown_) BuildChips(readings);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        auto* chip = row_->findChild<QFrame*>(QString("chip_%1").arg(QString::fromStdString(KeyOf(chosen[i]))));
        chip->findChild<QLabel*>("chipValue")->setText(FirstLine(readings[i]));
        chip->findChild<QLabel*>("chipStatistics")->setText(SecondLine(readings[i]));
        chip->setToolTip(ToolTip(readings[i]));
    }
    setVisible(!readings.empty());
    FitHeight();
}

void MeasurementChips::BuildChips(const std::vector<MeasurementReading>& readings) {
    for (QFrame* chip : row_->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) delete chip;
    shown_.clear();
    for (const MeasurementReading& reading : readings) {
        rowLayout_->insertWidget(rowLayout_->count() - 1, NewChip(reading.chosen, row_));
        shown_.push_back(reading.chosen);
    }
}

void MeasurementChips::ShowStale(bool stale) { row_->setEnabled(!stale); }

// One row of chips, and room for the scroll bar only when they need it.
void MeasurementChips::FitHeight() {
    const QSize chips = row_->sizeHint();
    const bool scrolls = chips.width() > area_->width();
    area_->setFixedHeight(chips.height() + (scrolls ? area_->horizontalScrollBar()->sizeHint().height() : 0));
}

void MeasurementChips::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitHeight();
}

void MeasurementChips::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) reset_->setText(tr("Reset statistics"));
}

}  // namespace qvscope
