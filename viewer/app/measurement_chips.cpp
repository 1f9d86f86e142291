// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "measurement_chips.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

#include "client_texts.h"
#include "panel_helpers.h"
#include "trace_colours.h"

namespace qvscope {
namespace {

using qv::client::MeasurementId;

// A bench scope's short names, so eight chips fit a laptop's row.
QString ShortName(MeasurementId id) {
    switch (id) {
        case MeasurementId::kPeakToPeak: return MeasurementChips::tr("Vpp");
        case MeasurementId::kFrequency: return MeasurementChips::tr("Freq");
        case MeasurementId::kMaximum: return MeasurementChips::tr("Max");
        case MeasurementId::kMinimum: return MeasurementChips::tr("Min");
        case MeasurementId::kPeriod: return MeasurementChips::tr("Period");
        case MeasurementId::kRiseTime: return MeasurementChips::tr("Rise");
        case MeasurementId::kFallTime: return MeasurementChips::tr("Fall");
        case MeasurementId::kPositiveDuty: return MeasurementChips::tr("+Duty");
        case MeasurementId::kNegativeDuty: return MeasurementChips::tr("-Duty");
        case MeasurementId::kMiddle: return MeasurementChips::tr("Mid");
        case MeasurementId::kRms: return MeasurementChips::tr("RMS");
        case MeasurementId::kValleyPeakRatio: return MeasurementChips::tr("V/P");
        case MeasurementId::kStandardDeviation: return MeasurementChips::tr("StdDev");
    }
    return QString();
}

QColor SourceColour(MeasuredSource source) {
    switch (source) {
        case MeasuredSource::kChannel1: return TraceColour(1);
        case MeasuredSource::kChannel2: return TraceColour(2);
        case MeasuredSource::kMath: return TraceColour(qv::client::plot::kMathTraceColour);
        default: return ReferenceColour(ReferenceSlotOf(source).value_or(0));
    }
}

QString SourceText(const MeasurementReading& reading) {
    const QString name = QString::fromUtf8(SourceName(reading.chosen.source));
    return reading.clipped ? MeasurementChips::tr("%1 clipped").arg(name) : name;
}

QString SecondLine(const MeasurementReading& reading) {
    const RunningStatistics& s = reading.statistics;
    return MeasurementChips::tr("μ %1  σ %2  n %3")
        .arg(ChipValueText(reading, s.mean()), ChipValueText(reading, s.standardDeviation()))
        .arg(s.count());
}

QString ToolTip(const MeasurementReading& reading) {
    const RunningStatistics& s = reading.statistics;
    return MeasurementChips::tr("%1 %2\ncurrent %3\nminimum %4\nmaximum %5\nmean %6\n"
                                "standard deviation %7\ncount %8 (frames since the last reset)")
        .arg(SourceText(reading), MeasurementName(reading.chosen.item), ChipValueText(reading, reading.current),
             ChipValueText(reading, s.minimum()), ChipValueText(reading, s.maximum()),
             ChipValueText(reading, s.mean()), ChipValueText(reading, s.standardDeviation()))
        .arg(s.count());
}

// The source in its colour (red when clipped), the item's short name and
// the value in bold; the statistics under them in a smaller font. Plain
// labels: a rich text's layout cost a chip ten times as much per frame.
QFrame* NewChip(const ChosenMeasurement& chosen, QWidget* parent) {
    auto* chip = new QFrame(parent);
    chip->setObjectName(QString("chip_%1").arg(QString::fromStdString(KeyOf(chosen))));
    chip->setProperty("measurementChip", true);
    chip->setStyleSheet(QString("QFrame[measurementChip=\"true\"] { background: %1; border: 1px solid %2; "
                                "border-radius: 3px; } QLabel { color: %3; } QLabel#chipSource { color: %2; } "
                                "QLabel#chipSource[clipped=\"true\"] { color: red; } "
                                "QLabel:disabled, QLabel#chipSource:disabled { color: %4; }")
                            .arg(ScreenBackground().name(), SourceColour(chosen.source).name(),
                                 WindowPalette().text.name(), GridColour().name()));
    auto* lines = new QVBoxLayout(chip);
    lines->setContentsMargins(6, 2, 6, 2);
    lines->setSpacing(0);
    auto* first = new QHBoxLayout;
    first->setSpacing(4);
    QFont bold = chip->font();
    bold.setBold(true);
    auto* source = new QLabel(chip);
    source->setObjectName("chipSource");
    source->setFont(bold);
    auto* name = new QLabel(ShortName(chosen.item), chip);
    name->setObjectName("chipName");
    auto* value = new QLabel(chip);
    value->setObjectName("chipValue");
    value->setFont(bold);
    first->addWidget(source);
    first->addWidget(name);
    first->addWidget(value);
    first->addStretch(1);
    auto* statistics = new QLabel(chip);
    statistics->setObjectName("chipStatistics");
    QFont small = statistics->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    statistics->setFont(small);
    lines->addLayout(first);
    lines->addWidget(statistics);
    for (QLabel* label : {source, name, value, statistics}) label->setTextFormat(Qt::PlainText);
    return chip;
}

// Whether the label's text changed: only then can the chip's size have.
bool SetChanged(QLabel* label, const QString& text) {
    if (label->text() == text) return false;
    label->setText(text);
    return true;
}

// Whether any of the chip's texts or its look changed.
bool ShowInChip(QFrame* chip, const MeasurementReading& reading) {
    auto* source = chip->findChild<QLabel*>("chipSource");
    bool changed = false;
    if (source->property("clipped").toBool() != reading.clipped) {
        source->setProperty("clipped", reading.clipped);
        source->style()->unpolish(source);
        source->style()->polish(source);
        changed = true;
    }
    changed |= SetChanged(source, SourceText(reading));
    changed |= SetChanged(chip->findChild<QLabel*>("chipName"), ShortName(reading.chosen.item));
    changed |= SetChanged(chip->findChild<QLabel*>("chipValue"), ChipValueText(reading, reading.current));
    changed |= SetChanged(chip->findChild<QLabel*>("chipStatistics"), SecondLine(reading));
    chip->setToolTip(ToolTip(reading));
    // The row's layout keeps the chip's size until told: the row's height
    // and whether it scrolls are judged from it at once.
    if (changed) chip->updateGeometry();
    return changed;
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
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->installEventFilter(this);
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
    bool changed = chosen != shown_;
    if (changed) BuildChips(readings);
    for (std::size_t i = 0; i < readings.size(); ++i) {
        changed |= ShowInChip(chips_[i], readings[i]);
    }
    setVisible(!readings.empty());
    // The row laid out again only when a chip's text changed: the same
    // readings, shown again, leave every size as it was.
    if (changed) FitHeight();
}

void MeasurementChips::BuildChips(const std::vector<MeasurementReading>& readings) {
    for (QFrame* chip : chips_) delete chip;
    chips_.clear();
    shown_.clear();
    for (const MeasurementReading& reading : readings) {
        chips_.push_back(NewChip(reading.chosen, row_));
        rowLayout_->insertWidget(rowLayout_->count() - 1, chips_.back());
        // Now, not when the layout's queued call comes: the row's height is taken from it at once.
        chips_.back()->show();
        shown_.push_back(reading.chosen);
    }
}

void MeasurementChips::ShowStale(bool stale) { row_->setEnabled(!stale); }

// One row of chips, and room for the scroll bar only when they need it: the
// row decides, not the scroll area, whose own choice can take the bar's
// height out of the chips.
void MeasurementChips::FitHeight() {
    const QSize chips = row_->sizeHint();
    const bool scrolls = chips.width() > area_->width();
    area_->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    area_->setFixedHeight(chips.height() + (scrolls ? area_->horizontalScrollBar()->sizeHint().height() : 0));
}

bool MeasurementChips::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && event->type() == QEvent::Resize) FitHeight();
    return QWidget::eventFilter(watched, event);
}

void MeasurementChips::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) reset_->setText(tr("Reset statistics"));
}

}  // namespace qvscope
