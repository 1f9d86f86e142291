// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The question the workflow asks about an instrument it meets already in DFU
// mode, where it cannot ask the instrument itself: which of the two kinds is
// it.
#pragma once

#include <QDialog>

#include <cstdint>

class QRadioButton;

namespace qv::updater {

class CDeviceTypeDlg : public QDialog {
    Q_OBJECT

public:
    enum ControlId : int { kDeviceA = 1012, kDeviceB = 1013 };
    // The answers, as the dialog hands them out.
    static constexpr std::int16_t kDeviceTypeA = 2;
    static constexpr std::int16_t kDeviceTypeB = 1;

    explicit CDeviceTypeDlg(QWidget* parent = nullptr);

    // 2 for Device_A (also when nothing was touched), 1 for Device_B. Read it
    // only when the dialog ended with OK.
    std::int16_t deviceType() const { return deviceType_; }

private:
    std::int16_t deviceType_ = kDeviceTypeA;
};

}  // namespace qv::updater
