// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "panel_helpers.h"
#include "scope_scales.h"

namespace qvscope {
namespace {

QComboBox* CodeCombo(QWidget* parent, const QString& name, std::initializer_list<std::pair<QString, int>> items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const auto& [text, code] : items) box->addItem(text, code);
    return box;
}

// A spin box repaints on every setValue, changed or not (and the dock and
// group boxes under it with it): read-backs arrive with every frame.
void ShowValue(QSpinBox* box, int value) {
    if (box->value() == value) return;
    const QSignalBlocker block(box);
    box->setValue(value);
}

void ShowChecked(QCheckBox* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
}

}  // namespace

ScopeControls::ScopeControls(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildChannel(0));
    layout->addWidget(BuildChannel(1));
    layout->addWidget(BuildTiming());
    layout->addWidget(BuildTrigger());
    layout->addWidget(BuildAcquisition());
    layout->addStretch();
}

void ScopeControls::Request(Setting setting, int channel, int value) {
    emit changeRequested(SettingChange{setting, channel, value});
}

QWidget* ScopeControls::BuildChannel(int c) {
    auto* group = new QGroupBox(tr("Channel %1").arg(c + 1), this);
    auto* form = new QFormLayout(group);
    ChannelWidgets& w = channels_[c];
    const QString suffix = QString::number(c + 1);
    w.on = new QCheckBox(tr("On"), group);
    w.on->setObjectName("channelOn" + suffix);
    w.volts = new QComboBox(group);
    w.volts->setObjectName("voltsDiv" + suffix);
    for (int i = 0; i <= qvctl::kHighestVoltsIndex; ++i) w.volts->addItem(EngText(qvctl::VoltsPerDivision(i), "V"), i);
    w.coupling = CodeCombo(group, "coupling" + suffix, {{tr("AC"), 0}, {tr("DC"), 1}, {tr("GND"), 2}});
    w.probe = CodeCombo(group, "probe" + suffix, {{"x1", 0}, {"x10", 1}, {"x100", 2}, {"x1000", 3}});
    w.bandwidth = new QCheckBox(tr("Bandwidth limit"), group);
    w.position = new QSpinBox(group);
    w.position->setObjectName("position" + suffix);
    w.position->setRange(0, 255);
    w.position->setKeyboardTracking(false);
    form->addRow(w.on);
    form->addRow(tr("Volts/div"), w.volts);
    form->addRow(tr("Coupling"), w.coupling);
    form->addRow(tr("Probe"), w.probe);
    form->addRow(w.bandwidth);
    form->addRow(tr("Position"), w.position);
    connect(w.on, &QCheckBox::toggled, this, [this, c](bool on) { Request(Setting::kChannelOn, c, on ? 1 : 0); });
    connect(w.volts, &QComboBox::activated, this,
            [this, c](int) { Request(Setting::kVoltsIndex, c, channels_[c].volts->currentData().toInt()); });
    connect(w.coupling, &QComboBox::activated, this,
            [this, c](int) { Request(Setting::kCoupling, c, channels_[c].coupling->currentData().toInt()); });
    connect(w.probe, &QComboBox::activated, this,
            [this, c](int) { Request(Setting::kProbe, c, channels_[c].probe->currentData().toInt()); });
    connect(w.bandwidth, &QCheckBox::toggled, this,
            [this, c](bool on) { Request(Setting::kBandwidthLimit, c, on ? 1 : 0); });
    connect(w.position, &QSpinBox::valueChanged, this, [this, c](int v) { Request(Setting::kPosition, c, v); });
    return group;
}

QWidget* ScopeControls::BuildTiming() {
    auto* group = new QGroupBox(tr("Horizontal"), this);
    auto* form = new QFormLayout(group);
    timeDiv_ = new QComboBox(group);
    timeDiv_->setObjectName("timeDiv");
    for (int i = 0; i <= qvctl::kHighestTimeIndex; ++i) timeDiv_->addItem(EngText(qvctl::SecondsPerDivision(i), "s"), i);
    horizontal_ = new QSpinBox(group);
    horizontal_->setObjectName("horizontalPosition");
    horizontal_->setRange(0, 100);
    horizontal_->setSuffix(" %");
    horizontal_->setKeyboardTracking(false);
    form->addRow(tr("Time/div"), timeDiv_);
    form->addRow(tr("Trigger position"), horizontal_);
    connect(timeDiv_, &QComboBox::activated, this,
            [this](int) { Request(Setting::kTimeIndex, 0, timeDiv_->currentData().toInt()); });
    connect(horizontal_, &QSpinBox::valueChanged, this,
            [this](int v) { Request(Setting::kHorizontalPosition, 0, v); });
    return group;
}

QWidget* ScopeControls::BuildTrigger() {
    auto* group = new QGroupBox(tr("Trigger"), this);
    auto* form = new QFormLayout(group);
    source_ = CodeCombo(group, "triggerSource", {{"CH1", 0}, {"CH2", 1}});
    slope_ = CodeCombo(group, "triggerSlope", {{tr("Rising"), 0}, {tr("Falling"), 1}});
    sweep_ = CodeCombo(group, "triggerSweep", {{tr("Auto"), 0}, {tr("Normal"), 1}});
    level_ = new QSpinBox(group);
    level_->setObjectName("triggerLevel");
    level_->setRange(0, 255);
    level_->setKeyboardTracking(false);
    form->addRow(tr("Source"), source_);
    form->addRow(tr("Slope"), slope_);
    form->addRow(tr("Level"), level_);
    form->addRow(tr("Sweep"), sweep_);
    connect(source_, &QComboBox::activated, this,
            [this](int) { Request(Setting::kTriggerSource, 0, source_->currentData().toInt()); });
    connect(slope_, &QComboBox::activated, this,
            [this](int) { Request(Setting::kTriggerSlope, 0, slope_->currentData().toInt()); });
    connect(sweep_, &QComboBox::activated, this,
            [this](int) { Request(Setting::kSweep, 0, sweep_->currentData().toInt()); });
    connect(level_, &QSpinBox::valueChanged, this, [this](int v) { Request(Setting::kTriggerLevel, 0, v); });
    return group;
}

QWidget* ScopeControls::BuildAcquisition() {
    auto* group = new QGroupBox(tr("Acquisition"), this);
    auto* layout = new QVBoxLayout(group);
    auto* buttons = new QHBoxLayout;
    runStop_ = new QPushButton(tr("Stop"), group);
    runStop_->setObjectName("runStop");
    auto* single = new QPushButton(tr("Single"), group);
    auto* autoset = new QPushButton(tr("Autoset"), group);
    buttons->addWidget(runStop_);
    buttons->addWidget(single);
    buttons->addWidget(autoset);
    layout->addLayout(buttons);
    auto* form = new QFormLayout;
    format_ = CodeCombo(group, "ytFormat", {{"YT", 0}, {"XY", 1}, {tr("Roll"), 2}});
    form->addRow(tr("Format"), format_);
    layout->addLayout(form);
    connect(runStop_, &QPushButton::clicked, this, [this] { Request(Setting::kRunning, 0, running_ ? 0 : 1); });
    connect(single, &QPushButton::clicked, this, &ScopeControls::singleRequested);
    connect(autoset, &QPushButton::clicked, this, &ScopeControls::autosetRequested);
    connect(format_, &QComboBox::activated, this,
            [this](int) { Request(Setting::kYtFormat, 0, format_->currentData().toInt()); });
    return group;
}

void ScopeControls::ShowSettings(const InstrumentSettings& settings) {
    const qvctl::ScopeState& scope = settings.scope;
    for (int c = 0; c < 2; ++c) {
        ChannelWidgets& w = channels_[c];
        ShowChecked(w.on, scope.on[c]);
        SelectData(w.volts, scope.scale[c].voltsIndex);
        SelectData(w.coupling, settings.coupling[c]);
        SelectData(w.probe, scope.scale[c].probeCode);
        ShowChecked(w.bandwidth, settings.bandwidthLimit[c]);
        if (!w.position->hasFocus()) ShowValue(w.position, scope.scale[c].position);
    }
    SelectData(timeDiv_, scope.timeIndex);
    if (!horizontal_->hasFocus()) ShowValue(horizontal_, static_cast<int>(scope.triggerFraction * 100 + 0.5));
    SelectData(source_, scope.triggerChannel - 1);
    SelectData(slope_, scope.fallingSlope ? 1 : 0);
    if (!level_->hasFocus()) ShowValue(level_, scope.triggerLevel);
    SelectData(sweep_, settings.sweep);
    SelectData(format_, settings.ytFormat);
    running_ = settings.running;
    runStop_->setText(running_ ? tr("Stop") : tr("Run"));
}

}  // namespace qvscope
