// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "device_type_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dialog_controls.h"

namespace qv::updater {

// Lays out a fixed-size question with two radio buttons and OK, and records each click on a radio
// button in deviceType_. OK accepts the dialog; closing it does not, and the caller then
// disregards the recorded type.
CDeviceTypeDlg::CDeviceTypeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Dialog"));
    QFont dialogFont = QApplication::font();
    dialogFont.setPointSize(10);
    // Set before the base units are taken, because every position and the window size below are
    // scaled from this font.
    setFont(dialogFont);
    const DialogBaseUnits base = BaseUnitsOf(font());

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    PlaceControl(ok, 1, {30, 58, 57, 14}, base);
    ok->setDefault(true);

    auto* deviceA = new QRadioButton(QStringLiteral("Device_A"), this);
    PlaceControl(deviceA, kDeviceA, {8, 39, 47, 10}, base);
    auto* deviceB = new QRadioButton(QStringLiteral("Device_B"), this);
    PlaceControl(deviceB, kDeviceB, {65, 39, 48, 10}, base);

    auto* aModels = new QLabel(QStringLiteral("Device_A:7K10,7K20,7J10,7J20;"), this);
    PlaceControl(aModels, 0, {7, 7, 123, 8}, base);
    auto* bModels = new QLabel(QStringLiteral("Device_B:7K50;"), this);
    PlaceControl(bModels, 0, {7, 22, 102, 8}, base);
    for (QLabel* label : {aModels, bModels})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    setFixedSize(HorizontalPixels(141, base), VerticalPixels(92, base));
    // Checking from code emits toggled but not clicked, so the handlers below do not run for it.
    // OK without a click therefore reports the initial value of deviceType_.
    deviceA->setChecked(true);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(deviceA, &QRadioButton::clicked, this, [this] { deviceType_ = kDeviceTypeA; });
    connect(deviceB, &QRadioButton::clicked, this, [this] { deviceType_ = kDeviceTypeB; });
}

}  // namespace qv::updater
