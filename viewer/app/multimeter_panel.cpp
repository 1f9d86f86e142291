// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "multimeter_panel.h"

#include <QVHardDll.h>

#include <QComboBox>
#include <QFormLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client_texts.h"
#include "dmm_trend.h"
#include "dmm_trend_chart.h"
#include "panel_helpers.h"

namespace qvscope {

MultimeterPanel::MultimeterPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    function_ = new QComboBox(this);
    // Each entry carries its function number as data, from QV_DMM_DC_VOLTAGE up to but not
    // including kDmmFunctionCount. The choice is sent and the reading's function found by this
    // number, not by the place in the list.
    for (int f = QV_DMM_DC_VOLTAGE; f < qv::client::kDmmFunctionCount; ++f) function_->addItem(DmmFunctionName(f), f);
    form->addRow(tr("Function"), function_);
    layout->addLayout(form);
    reading_ = new QLabel("--", this);
    reading_->setObjectName("multimeterReading");
    QFont big = reading_->font();
    big.setPointSize(28);
    big.setBold(true);
    reading_->setFont(big);
    reading_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    name_ = new QLabel(this);
    name_->setAlignment(Qt::AlignRight);
    layout->addWidget(reading_);
    layout->addWidget(name_);
    chart_ = new DmmTrendChart(this);
    // The chart alone has a stretch factor, so it takes the height left over when the dock grows.
    layout->addWidget(chart_, 1);
    auto* statisticsRow = new QHBoxLayout;
    statistics_ = new QLabel(this);
    statistics_->setObjectName("trendStatistics");
    statistics_->setWordWrap(true);
    auto* reset = new QPushButton(tr("Reset"), this);
    reset->setObjectName("trendReset");
    reset->setToolTip(tr("Start the trend and its minimum, maximum and mean again"));
    statisticsRow->addWidget(statistics_, 1);
    statisticsRow->addWidget(reset);
    layout->addLayout(statisticsRow);
    auto* logRow = new QHBoxLayout;
    log_ = new QPushButton(tr("Log to CSV..."), this);
    log_->setObjectName("dmmLog");
    pause_ = new QPushButton(tr("Pause"), this);
    pause_->setObjectName("dmmLogPause");
    pause_->setCheckable(true);
    stop_ = new QPushButton(tr("Stop"), this);
    stop_->setObjectName("dmmLogStop");
    logRow->addWidget(log_);
    logRow->addWidget(pause_);
    logRow->addWidget(stop_);
    layout->addLayout(logRow);
    logState_ = new QLabel(this);
    logState_->setObjectName("dmmLogState");
    logState_->setWordWrap(true);
    layout->addWidget(logState_);
    // Puts the buttons and the state line into "Not logging". ShowLog writes to pause_, stop_ and
    // logState_, so it can only be called once they exist.
    ShowLog(QString(), false, QString());
    // activated is emitted for the user's choice only, so when ShowReading selects an entry,
    // nothing is sent back to the instrument.
    connect(function_, &QComboBox::activated, this,
            [this](int) { emit functionChosen(function_->currentData().toInt()); });
    connect(reset, &QPushButton::clicked, this, &MultimeterPanel::trendResetRequested);
    connect(log_, &QPushButton::clicked, this, &MultimeterPanel::logRequested);
    // As the button is checkable, clicked carries its new state, which becomes `paused`.
    // setChecked in ShowLog emits no clicked, so showing the state asks for nothing.
    connect(pause_, &QPushButton::clicked, this, &MultimeterPanel::logPauseRequested);
    connect(stop_, &QPushButton::clicked, this, &MultimeterPanel::logStopRequested);
}

void MultimeterPanel::ShowTrend(const DmmTrend& trend) {
    chart_->ShowTrend(&trend);
    const std::optional<TrendStatistics> statistics = trend.statistics();
    // Without statistics the old numbers are replaced by dashes, so a reset trend does not keep
    // showing them.
    if (!statistics) {
        statistics_->setText(tr("min --  max --  mean --"));
        return;
    }
    // A trend without a function takes the unit of function 0. The unit is copied into a string
    // because the text helpers are given a C string.
    const std::string unit(qv::client::DmmFunctionOf(trend.function().value_or(0)).unit);
    // One arg call with all the texts fills the places in a single pass, so a "%" inside a value's
    // text is not taken for a place. This form takes only strings, hence the number made into one.
    statistics_->setText(tr("min %1  max %2  mean %3  n = %4")
                             .arg(MeterValueText(statistics->minimum, unit.c_str()),
                                  MeterValueText(statistics->maximum, unit.c_str()),
                                  EngText(statistics->mean, unit.c_str()), QString::number(statistics->count)));
}

// An empty path alone means no log. With "/data/run1.csv" and `paused` set, the button reads
// "Resume", the state "Paused: run1.csv", and the tooltip gives the whole path.
void MultimeterPanel::ShowLog(const QString& path, bool paused, const QString& note) {
    const bool logging = !path.isEmpty();
    pause_->setEnabled(logging);
    // The click has already switched the button; it is set again from the recorder's state, so
    // that it comes up when a paused log is stopped.
    pause_->setChecked(paused);
    pause_->setText(paused ? tr("Resume") : tr("Pause"));
    stop_->setEnabled(logging);
    QString state = !logging ? tr("Not logging") : paused ? tr("Paused: %1") : tr("Logging to %1");
    // Only the two logging texts have a place for the name. The note is added after this step, so
    // a "%1" in an error text stays as it is.
    if (logging) state = state.arg(QFileInfo(path).fileName());
    if (!note.isEmpty()) state += "\n" + note;
    logState_->setText(state);
    logState_->setToolTip(path);
}

void MultimeterPanel::ShowReading(const std::optional<qv::client::DmmReading>& reading) {
    // Only the digits are cleared; the function's name and the choice stay as the last reading
    // left them.
    if (!reading) {
        reading_->setText("--");
        return;
    }
    const qv::client::DmmFunction function = qv::client::DmmFunctionOf(reading->function);
    // The list follows the function the reading was made with, so a change that did not start in
    // this list still shows here.
    SelectData(function_, reading->function);
    const std::string unit(function.unit);
    reading_->setText(reading->overRange ? tr("OL") : MeterValueText(reading->value, unit.c_str()));
    name_->setText(DmmFunctionName(reading->function));
}

}  // namespace qvscope
