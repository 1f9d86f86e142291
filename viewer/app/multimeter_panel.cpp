// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "multimeter_panel.h"

#include <QVHardDll.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client_texts.h"
#include "panel_helpers.h"

namespace qvscope {

MultimeterPanel::MultimeterPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    function_ = new QComboBox(this);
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
    layout->addStretch();
    connect(function_, &QComboBox::activated, this,
            [this](int) { emit functionChosen(function_->currentData().toInt()); });
}

void MultimeterPanel::ShowReading(const std::optional<qv::client::DmmReading>& reading) {
    if (!reading) {
        reading_->setText("--");
        return;
    }
    const qv::client::DmmFunction function = qv::client::DmmFunctionOf(reading->function);
    SelectData(function_, reading->function);
    const std::string unit(function.unit);
    reading_->setText(reading->overRange ? tr("OL") : MeterValueText(reading->value, unit.c_str()));
    name_->setText(DmmFunctionName(reading->function));
}

}  // namespace qvscope
