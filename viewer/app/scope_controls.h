// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope's front panel, built from the display model's setting table:
// per channel on/off, volts/div, coupling, probe, bandwidth limit and
// position; time/div and horizontal position; trigger source, slope, level
// and sweep; run/stop and YT format, with single and autoset beside them.
// Values read in the units of the screen: volts/div at the probe tip, the
// position in divisions with its offset in volts, the trigger level in volts
// of its channel, the horizontal position in seconds from the trigger.
// Every control sends its setting and shows the instrument's read-back, or
// the value asked for while its read-back is still to come.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "pending_settings.h"
#include "scope_setting_table.h"

class QLabel;
class QPushButton;

namespace qvscope {

class ScopeControls : public QWidget {
    Q_OBJECT
public:
    explicit ScopeControls(QWidget* parent = nullptr);
    // Settings that hold the read-backs of the changes up to `changesRead`.
    void ShowSettings(const qv::client::ScopeSettings& settings, std::uint64_t changesRead);
    // A requested change went out as the worker's `number` (0: it went nowhere).
    void MarkSent(const SettingChange& change, std::uint64_t number);
    // A new instrument: nothing asked of the last one is still to come.
    void ForgetPending();
    // The last read-back with the values still to come in their places;
    // none before this instrument's settings have been read.
    std::optional<qv::client::ScopeSettings> Asked() const;

signals:
    void changeRequested(const qvscope::SettingChange& change);
    void singleRequested();
    void autosetRequested();

private:
    // One row's control for one channel (channel 0 for a setting of the scope).
    struct Control {
        const ScopeSettingRow* row;
        int channel;
        QWidget* widget = nullptr;
        QLabel* beside = nullptr;   // a kNumber row's second reading
        double labelledFor = -1.0;  // a kChoice row's: what its texts were made for
    };
    QWidget* BuildGroup(SettingGroup group, int channel, const QString& title);
    // The control's widget (with its reading beside it), to lay out.
    QWidget* BuildControl(Control& control, QWidget* parent);
    QWidget* BuildWidget(const ScopeSettingRow& row, int channel, const QString& name, QWidget* parent);
    QWidget* BuildAcquisitionButtons(QWidget* parent);
    void Request(const ScopeSettingRow& row, int channel, int value);
    static void Show(Control& control, int code, const qv::client::ScopeSettings& shown);

    std::vector<Control> controls_;
    std::optional<qv::client::ScopeSettings> readBack_;
    qv::client::ScopeSettings shown_;  // what the controls show: the read-back or the values asked for
    PendingSettings pending_;
    QPushButton* runStop_ = nullptr;
    bool running_ = true;
};

}  // namespace qvscope
