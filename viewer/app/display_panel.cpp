// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "display_panel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "panel_helpers.h"

namespace qvscope {

// Builds the persistence and acquisition controls and keeps the display options in the widgets
// themselves: Options reads them out, SetOptions writes them in. A user's change runs one shared
// handler that first updates which fields are enabled and then emits the whole set of options, not
// just the changed one. Signals are connected after the defaults are in place, so construction
// emits none. SetOptions is silent, so a caller that needs the options acted on must do that
// itself.
DisplayPanel::DisplayPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* persistenceBox = new QGroupBox(tr("Persistence"), this);
    auto* persistenceForm = new QFormLayout(persistenceBox);
    persistence_ = new QComboBox(persistenceBox);
    persistence_->setObjectName("persistence");
    // The enum value travels as the item's data, and Options casts it back, so the order and the
    // translated text of the items can change freely.
    persistence_->addItem(tr("Off"), int(PersistenceMode::kOff));
    persistence_->addItem(tr("Variable decay"), int(PersistenceMode::kDecay));
    persistence_->addItem(tr("Infinite"), int(PersistenceMode::kInfinite));
    persistence_->setToolTip(tr("Every trace leaves its path on the screen, brighter where it passes more often. "
                                "Any setting change starts it afresh."));
    decay_ = new QDoubleSpinBox(persistenceBox);
    decay_->setObjectName("persistenceDecay");
    decay_->setRange(kShortestDecaySeconds, kLongestDecaySeconds);
    decay_->setDecimals(1);
    decay_->setSingleStep(0.1);
    decay_->setSuffix(tr(" s"));
    decay_->setValue(PersistenceOptions{}.decaySeconds);
    decay_->setToolTip(tr("The time in which a path fades to 1/e (about a third) of its brightness."));
    auto* clear = new QPushButton(tr("Clear"), persistenceBox);
    clear->setObjectName("clearPersistence");
    persistenceForm->addRow(tr("Mode"), persistence_);
    persistenceForm->addRow(tr("Decay"), decay_);
    persistenceForm->addRow(clear);
    layout->addWidget(persistenceBox);

    auto* acquisitionBox = new QGroupBox(tr("Acquisition"), this);
    auto* acquisitionForm = new QFormLayout(acquisitionBox);
    acquisition_ = new QComboBox(acquisitionBox);
    acquisition_->setObjectName("acquisitionMode");
    acquisition_->addItem(tr("Normal"), int(AcquisitionMode::kNormal));
    acquisition_->addItem(tr("Average"), int(AcquisitionMode::kAverage));
    acquisition_->addItem(tr("Envelope"), int(AcquisitionMode::kEnvelope));
    acquisition_->setToolTip(tr("Average: the mean of each point over the last N frames, which the screen shows and "
                                "the saved frame holds. Envelope: the newest frame over a band from the lowest to "
                                "the highest of the last N. Against time only; any setting change starts again."));
    frames_ = new QSpinBox(acquisitionBox);
    frames_->setObjectName("averagedFrames");
    frames_->setRange(kFewestAveraged, kMostAveraged);
    frames_->setValue(AveragingOptions{}.frames);
    frames_->setSuffix(tr(" frames"));
    gathered_ = new QLabel(acquisitionBox);
    gathered_->setObjectName("gatheredFrames");
    acquisitionForm->addRow(tr("Mode"), acquisition_);
    acquisitionForm->addRow(tr("Over"), frames_);
    acquisitionForm->addRow(gathered_);
    layout->addWidget(acquisitionBox);
    layout->addStretch();
    // Run once by hand, as the handler that normally does it is not connected yet.
    EnableFields();

    const auto changed = [this] {
        EnableFields();
        emit optionsChanged(Options());
    };
    // activated fires for a user's choice only, even when the same item is chosen again, and not
    // when code changes the current item. The spin boxes' valueChanged fires for both, which is
    // why SetOptions blocks those two alone.
    connect(persistence_, &QComboBox::activated, this, changed);
    // Keyboard tracking is left at Qt's default, on, so typing a number can send options at each
    // digit that makes a valid value.
    connect(decay_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(acquisition_, &QComboBox::activated, this, changed);
    connect(frames_, &QSpinBox::valueChanged, this, changed);
    connect(clear, &QPushButton::clicked, this, &DisplayPanel::clearRequested);
}

DisplayOptions DisplayPanel::Options() const {
    DisplayOptions options;
    options.persistence.mode = static_cast<PersistenceMode>(persistence_->currentData().toInt());
    options.persistence.decaySeconds = decay_->value();
    options.averaging.mode = static_cast<AcquisitionMode>(acquisition_->currentData().toInt());
    options.averaging.frames = frames_->value();
    return options;
}

void DisplayPanel::SetOptions(const DisplayOptions& options) {
    SelectData(persistence_, int(options.persistence.mode));
    SelectData(acquisition_, int(options.averaging.mode));
    {
        // Without the blockers each setValue would run the handler and emit optionsChanged, the
        // first time with the new decay beside the old frame count. The inner scope ends the
        // blocking as soon as both values are in.
        const QSignalBlocker blockDecay(decay_);
        const QSignalBlocker blockFrames(frames_);
        decay_->setValue(options.persistence.decaySeconds);
        frames_->setValue(options.averaging.frames);
    }
    // The blocked signals did not reach the handler, so the enabled state is brought in line here.
    EnableFields();
}

void DisplayPanel::ShowGathered(int frames) {
    // The total is the spin box's present value, not one that came with the frame: 3 gathered with
    // the box at 16 reads "Gathered 3 of 16 frames". Zero or less empties the label. A changed
    // total shows at the next call.
    const QString text = frames > 0 ? tr("Gathered %1 of %2 frames").arg(frames).arg(frames_->value()) : QString();
    if (gathered_->text() != text) gathered_->setText(text);
}

void DisplayPanel::EnableFields() {
    // The decay time matters in the decay mode alone; the frame count below matters in both modes
    // other than Normal.
    decay_->setEnabled(persistence_->currentData().toInt() == int(PersistenceMode::kDecay));
    frames_->setEnabled(acquisition_->currentData().toInt() != int(AcquisitionMode::kNormal));
}

}  // namespace qvscope
