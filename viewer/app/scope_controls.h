// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The scope's front panel: per channel on/off, volts/div, coupling, probe,
// bandwidth limit and position; time/div and horizontal position; trigger
// source, slope, level and sweep; run/stop, single, autoset and YT format.
// Every control sends its setting and shows the instrument's read-back.
#pragma once

#include <QWidget>

#include <array>

#include "instrument_settings.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace qvscope {

class ScopeControls : public QWidget {
    Q_OBJECT
public:
    explicit ScopeControls(QWidget* parent = nullptr);
    void ShowSettings(const InstrumentSettings& settings);

signals:
    void changeRequested(const qvscope::SettingChange& change);
    void singleRequested();
    void autosetRequested();

private:
    struct ChannelWidgets {
        QCheckBox* on;
        QComboBox* volts;
        QComboBox* coupling;
        QComboBox* probe;
        QCheckBox* bandwidth;
        QSpinBox* position;
    };
    QWidget* BuildChannel(int channel);
    QWidget* BuildTiming();
    QWidget* BuildTrigger();
    QWidget* BuildAcquisition();
    void Request(Setting setting, int channel, int value);

    std::array<ChannelWidgets, 2> channels_{};
    QComboBox* timeDiv_ = nullptr;
    QSpinBox* horizontal_ = nullptr;
    QComboBox* source_ = nullptr;
    QComboBox* slope_ = nullptr;
    QSpinBox* level_ = nullptr;
    QComboBox* sweep_ = nullptr;
    QComboBox* format_ = nullptr;
    QPushButton* runStop_ = nullptr;
    bool running_ = true;
};

}  // namespace qvscope
