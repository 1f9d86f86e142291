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

#include "client_texts.h"
#include "panel_helpers.h"

namespace qvscope {
namespace {

// Typed digits not yet entered (the box sends on Enter or on losing focus).
bool BeingTyped(const QSpinBox* box) {
    return box->hasFocus() && box->cleanText() != box->locale().toString(box->value());
}

// A spin box repaints on every setValue, changed or not (and the dock and
// group boxes under it with it): read-backs arrive with every frame.
void ShowValue(QSpinBox* box, int value) {
    if (box->value() == value || BeingTyped(box)) return;
    const QSignalBlocker block(box);
    box->setValue(value);
}

void ShowChecked(QCheckBox* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
}

QString ChoiceText(const ScopeSettingRow& row, const SettingChoice& choice) {
    if (choice.text == nullptr) return EngText(row.Physical(choice.code), row.unit);
    return SettingText(choice.text);
}

}  // namespace

ScopeControls::ScopeControls(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildGroup(SettingGroup::kChannel, 0, tr("Channel %1").arg(1)));
    layout->addWidget(BuildGroup(SettingGroup::kChannel, 1, tr("Channel %1").arg(2)));
    layout->addWidget(BuildGroup(SettingGroup::kHorizontal, 0, tr("Horizontal")));
    layout->addWidget(BuildGroup(SettingGroup::kTrigger, 0, tr("Trigger")));
    layout->addWidget(BuildGroup(SettingGroup::kAcquisition, 0, tr("Acquisition")));
    layout->addStretch();
}

void ScopeControls::Request(const ScopeSettingRow& row, int channel, int value) {
    const SettingChange change{row.setting, channel, value};
    if (pending_.NeedsSending(change)) emit changeRequested(change);
}

void ScopeControls::MarkSent(const SettingChange& change, std::uint64_t number) { pending_.Sent(change, number); }

QWidget* ScopeControls::BuildGroup(SettingGroup group, int channel, const QString& title) {
    auto* box = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(box);
    auto* form = new QFormLayout;
    for (const ScopeSettingRow& row : ScopeSettingTable()) {
        if (row.group != group) continue;
        QWidget* widget = BuildControl(row, channel, box);
        if (row.control == SettingControl::kRunStop) {
            layout->addWidget(BuildAcquisitionButtons(box));
        } else if (row.control == SettingControl::kSwitch) {
            form->addRow(widget);
        } else {
            form->addRow(SettingText(row.label), widget);
        }
        controls_.push_back(Control{&row, channel, widget});
    }
    layout->addLayout(form);
    return box;
}

QWidget* ScopeControls::BuildControl(const ScopeSettingRow& row, int channel, QWidget* parent) {
    const QString name = QString::fromStdString(row.KeyFor(channel));
    switch (row.control) {
        case SettingControl::kSwitch: {
            auto* box = new QCheckBox(SettingText(row.label), parent);
            box->setObjectName(name);
            connect(box, &QCheckBox::toggled, this, [this, &row, channel](bool on) { Request(row, channel, on ? 1 : 0); });
            return box;
        }
        case SettingControl::kChoice: {
            auto* box = new QComboBox(parent);
            box->setObjectName(name);
            for (const SettingChoice& choice : row.choices) box->addItem(ChoiceText(row, choice), choice.code);
            connect(box, &QComboBox::activated, this,
                    [this, &row, channel, box](int) { Request(row, channel, box->currentData().toInt()); });
            return box;
        }
        case SettingControl::kNumber: {
            auto* box = new QSpinBox(parent);
            box->setObjectName(name);
            box->setRange(row.low, row.high);
            if (*row.unit != '\0') box->setSuffix(QString(" ") + row.unit);
            box->setKeyboardTracking(false);
            connect(box, &QSpinBox::valueChanged, this, [this, &row, channel](int v) { Request(row, channel, v); });
            return box;
        }
        case SettingControl::kRunStop: {
            runStop_ = new QPushButton(tr("Stop"), parent);
            runStop_->setObjectName(name);
            connect(runStop_, &QPushButton::clicked, this, [this, &row] { Request(row, 0, running_ ? 0 : 1); });
            return runStop_;
        }
    }
    return nullptr;
}

QWidget* ScopeControls::BuildAcquisitionButtons(QWidget* parent) {
    auto* buttons = new QWidget(parent);
    auto* layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* single = new QPushButton(tr("Single"), buttons);
    auto* autoset = new QPushButton(tr("Autoset"), buttons);
    runStop_->setParent(buttons);
    layout->addWidget(runStop_);
    layout->addWidget(single);
    layout->addWidget(autoset);
    connect(single, &QPushButton::clicked, this, &ScopeControls::singleRequested);
    connect(autoset, &QPushButton::clicked, this, &ScopeControls::autosetRequested);
    return buttons;
}

void ScopeControls::Show(const Control& control, int code) {
    switch (control.row->control) {
        case SettingControl::kSwitch: ShowChecked(static_cast<QCheckBox*>(control.widget), code != 0); break;
        case SettingControl::kChoice: SelectData(static_cast<QComboBox*>(control.widget), code); break;
        case SettingControl::kNumber: ShowValue(static_cast<QSpinBox*>(control.widget), code); break;
        case SettingControl::kRunStop: break;
    }
}

void ScopeControls::ShowSettings(const qv::client::ScopeSettings& settings, std::uint64_t changesRead) {
    for (const Control& control : controls_) {
        const SettingKey key{control.row->setting, control.channel};
        const int code = pending_.Shown(key, control.row->read(settings, control.channel), changesRead);
        if (control.row->control == SettingControl::kRunStop) running_ = code != 0;
        Show(control, code);
    }
    runStop_->setText(running_ ? tr("Stop") : tr("Run"));
}

}  // namespace qvscope
