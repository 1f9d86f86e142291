// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The question which Windows release a DFU driver package is installed for.
// Linux has a single driver (a udev rule), so the program does not ask it
// there; the dialog stays for the Windows road, whose plan it feeds
// (windows::PlanWindowsDriverInstall).
#pragma once

#include <QDialog>

#include "../windows_driver_install.h"

namespace qv::updater {

// Shown when the dialog ended without a system chosen.
inline constexpr const Bilingual& kSelectOperatingSystem = windows::kSelectSystemMessage;

class COSChoiceDlg : public QDialog {
    Q_OBJECT

public:
    enum ControlId : int { kWin7 = 1010, kWin8 = 1011, kWin10 = 1012 };

    explicit COSChoiceDlg(QWidget* parent = nullptr);

    // The system last clicked (windows::kWin7, kWin8, kWin10), or
    // windows::kNoSystemChosen; kept whether the dialog ended with OK or
    // Cancel.
    int choice() const { return choice_; }

private:
    int choice_ = windows::kNoSystemChosen;
};

}  // namespace qv::updater
