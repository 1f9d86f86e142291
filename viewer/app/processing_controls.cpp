// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "processing_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "panel_helpers.h"

namespace qvscope {

// Builds the dock's widgets and turns what the user does in them into signals; nothing is
// processed here. Options() reads the choices from the widgets themselves, so there is no second
// copy to keep in step, and SetOptions() writes them back. The pass/fail tolerances stay outside
// the options: they leave with passFailArmed alone and are carried to a replacing panel by
// TakeOver().
ProcessingControls::ProcessingControls(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* display = new QGroupBox(tr("Display"), this);
    auto* form = new QFormLayout(display);
    method_ = new QComboBox(display);
    method_->setObjectName("interpolation");
    // Each item carries its method's code as data, which Options() reads and SelectData() searches
    // for, so items may be reordered or translated freely.
    method_->addItem(tr("Step"), int(InterpolationMethod::kStep));
    method_->addItem(tr("Linear"), int(InterpolationMethod::kLinear));
    method_->addItem(tr("sin(x)/x"), int(InterpolationMethod::kSinc));
    method_->setToolTip(tr("How the points between the ADC's samples are drawn where the instrument sends a frame "
                           "as sampled: at 200 ns/div and faster with the trigger's channel off. Elsewhere the "
                           "instrument interpolates (sin(x)/x) itself and the choice changes nothing."));
    softwareTrigger_ = new QCheckBox(tr("Software trigger"), display);
    math_ = new QComboBox(display);
    math_->setObjectName("math");
    math_->addItem(tr("Off"), int(MathOperation::kNone));
    math_->addItem("CH1 + CH2", int(MathOperation::kAdd));
    math_->addItem("CH1 - CH2", int(MathOperation::kSubtract));
    math_->addItem("CH1 x CH2", int(MathOperation::kMultiply));
    math_->addItem("CH1 / CH2", int(MathOperation::kDivide));
    form->addRow(tr("Interpolation"), method_);
    form->addRow(softwareTrigger_);
    form->addRow(tr("Math"), math_);
    layout->addWidget(display);

    auto* mask = new QGroupBox(tr("Pass/fail mask"), this);
    auto* maskForm = new QFormLayout(mask);
    hTolerance_ = new QDoubleSpinBox(mask);
    hTolerance_->setObjectName("passFailTimeTolerance");
    hTolerance_->setRange(0.0, 1.0);
    hTolerance_->setSingleStep(0.01);
    hTolerance_->setValue(0.02);
    hTolerance_->setSuffix(tr(" div"));
    vTolerance_ = new QDoubleSpinBox(mask);
    vTolerance_->setObjectName("passFailVoltageTolerance");
    vTolerance_->setRange(0.0, 4.0);
    vTolerance_->setSingleStep(0.1);
    vTolerance_->setValue(0.2);
    vTolerance_->setSuffix(tr(" div"));
    auto* buttons = new QHBoxLayout;
    auto* arm = new QPushButton(tr("Take reference"), mask);
    auto* clear = new QPushButton(tr("Clear"), mask);
    buttons->addWidget(arm);
    buttons->addWidget(clear);
    counts_ = new QLabel(tr("No mask"), mask);
    maskForm->addRow(tr("Time tolerance"), hTolerance_);
    maskForm->addRow(tr("Voltage tolerance"), vTolerance_);
    maskForm->addRow(buttons);
    maskForm->addRow(counts_);
    layout->addWidget(mask);
    layout->addStretch();

    // Whichever widget changed, the whole set is sent.
    const auto changed = [this] { emit optionsChanged(Options()); };
    // Unlike currentIndexChanged, activated comes only from the user's choice, so a box set by the
    // program sends nothing back.
    connect(method_, &QComboBox::activated, this, changed);
    connect(softwareTrigger_, &QCheckBox::toggled, this, changed);
    connect(math_, &QComboBox::activated, this, changed);
    // The tolerances are read at the click: turning a spin box later sends nothing until a
    // reference is taken again.
    connect(arm, &QPushButton::clicked, this, [this] {
        emit passFailArmed(static_cast<float>(hTolerance_->value()), static_cast<float>(vTolerance_->value()));
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        // Set here because ShowCounts() skips frames without counts and would leave the last
        // numbers standing.
        counts_->setText(tr("No mask"));
        emit passFailCleared();
    });
}

ProcessingOptions ProcessingControls::Options() const {
    ProcessingOptions options;
    options.method = static_cast<InterpolationMethod>(method_->currentData().toInt());
    options.softwareTrigger = softwareTrigger_->isChecked();
    options.math = static_cast<MathOperation>(math_->currentData().toInt());
    return options;
}

void ProcessingControls::SetOptions(const ProcessingOptions& options) {
    // A code no item carries leaves the box at its present choice.
    SelectData(method_, int(options.method));
    // When this alters the tick, toggled fires and optionsChanged goes out before the math box
    // below is set.
    softwareTrigger_->setChecked(options.softwareTrigger);
    SelectData(math_, int(options.math));
}

void ProcessingControls::TakeOver(const ProcessingControls& earlier) {
    hTolerance_->setValue(earlier.hTolerance_->value());
    vTolerance_->setValue(earlier.vTolerance_->value());
}

void ProcessingControls::ShowCounts(const std::optional<PassFailCounts>& counts) {
    // A frame without counts leaves the text as it is, be it "No mask" or the last counts.
    if (!counts) return;
    counts_->setText(tr("Passed %1, failed %2").arg(counts->passed).arg(counts->failed));
}

}  // namespace qvscope
