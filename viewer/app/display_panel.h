// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The display panel: persistence (off, variable decay with its time,
// infinite; Clear) and the acquisition mode (Normal, Average or Envelope
// over N frames), with how many frames the shown average holds.
#pragma once

#include <QWidget>

#include "frame_averager.h"
#include "persistence_map.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace qvscope {

struct DisplayOptions {
    PersistenceOptions persistence;
    AveragingOptions averaging;

    bool operator==(const DisplayOptions&) const = default;
};

class DisplayPanel : public QWidget {
    Q_OBJECT
public:
    explicit DisplayPanel(QWidget* parent = nullptr);
    DisplayOptions Options() const;
    // Shown without a request going out.
    void SetOptions(const DisplayOptions& options);
    // The frames the shown traces gather (0: none, Normal or another view).
    void ShowGathered(int frames);

signals:
    void optionsChanged(const qvscope::DisplayOptions& options);
    void clearRequested();

private:
    void EnableFields();

    QComboBox* persistence_;
    QDoubleSpinBox* decay_;
    QComboBox* acquisition_;
    QSpinBox* frames_;
    QLabel* gathered_;
};

}  // namespace qvscope
