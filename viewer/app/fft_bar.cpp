// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "frequency_spin_box.h"
#include "panel_helpers.h"

namespace qvscope {
namespace {

// Builds the FFT controls in two rows and translates between the widgets and one FftOptions value.
// The widgets are the only store: a change by the user makes the bar read all of them and emit the
// complete options. SetOptions goes the other way with signals blocked, so an owner can show
// options without getting them back as a request. Count boxes have keyboard tracking off, so
// typing 16 sends 16 once, when the entry is finished, and not 1 first.
QSpinBox* CountBox(QWidget* parent, const char* name, int lowest, int highest) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(lowest, highest);
    box->setKeyboardTracking(false);
    return box;
}

void AddLabelled(QHBoxLayout* row, const QString& label, QWidget* field) {
    // The field must already have its parent, because the label is created under the same one.
    auto* text = new QLabel(label, field->parentWidget());
    text->setBuddy(field);
    row->addWidget(text);
    row->addWidget(field);
}

}  // namespace

FftBar::FftBar(QWidget* parent) : QWidget(parent) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);

    const std::array<QString, 3> names{"CH1", "CH2", tr("Math")};
    // The order of the names is that of FftOptions::sources, since Options and SetOptions pair
    // boxes and flags by index. Object names count from 1, so index 0 is "fftSource1".
    for (std::size_t s = 0; s < sources_.size(); ++s) {
        sources_[s] = new QCheckBox(names[s], this);
        sources_[s]->setObjectName(QString("fftSource%1").arg(s + 1));
        first->addWidget(sources_[s]);
    }
    window_ = new QComboBox(this);
    window_->setObjectName("fftWindow");
    // The enum value is stored as item data, here and for the unit, and Options casts it back, so
    // neither item order nor translation matters.
    window_->addItem(tr("Rectangular"), int(FftWindow::kRectangular));
    window_->addItem(tr("Hann"), int(FftWindow::kHann));
    window_->addItem(tr("Hamming"), int(FftWindow::kHamming));
    window_->addItem(tr("Blackman-Harris"), int(FftWindow::kBlackmanHarris));
    window_->addItem(tr("Flat top"), int(FftWindow::kFlatTop));
    window_->setToolTip(tr("Flat top reads a tone's level right wherever it falls between bins; Hann and "
                           "Blackman-Harris tell close tones apart; rectangular suits a tone on a bin."));
    unit_ = new QComboBox(this);
    unit_->setObjectName("fftUnit");
    unit_->addItem("dBV", int(FftLevelUnit::kDbv));
    unit_->addItem(tr("V RMS"), int(FftLevelUnit::kVoltsRms));
    averages_ = CountBox(this, "fftAverages", 1, kMostFftAverages);
    averages_->setToolTip(tr("Power average over this many frames; it starts again when a setting changes."));
    // Zero is allowed here, for no peaks marked, while an average needs at least one frame.
    peaks_ = CountBox(this, "fftPeaks", 0, kMostFftPeaks);
    first->addWidget(window_);
    first->addWidget(unit_);
    AddLabelled(first, tr("Avg"), averages_);
    AddLabelled(first, tr("Peaks"), peaks_);
    first->addStretch();

    centre_ = new FrequencySpinBox(this);
    centre_->setObjectName("fftCentre");
    span_ = new FrequencySpinBox(this);
    span_->setObjectName("fftSpan");
    // Qt shows this text in place of the number while the box is at its minimum.
    span_->setSpecialValueText(tr("Whole"));
    whole_ = new QPushButton(tr("Whole band"), this);
    whole_->setObjectName("fftWholeBand");
    AddLabelled(second, tr("Centre"), centre_);
    AddLabelled(second, tr("Span"), span_);
    second->addWidget(whole_);
    second->addStretch();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Connected last, so filling the combo boxes and setting the ranges above sends nothing out.
    const auto changed = [this] { emit optionsChanged(Options()); };
    for (QCheckBox* source : sources_) connect(source, &QCheckBox::toggled, this, changed);
    // activated reports user choices only, so SetOptions can select an item in code without a
    // blocker; toggled and valueChanged would also fire for changes made in code.
    connect(window_, &QComboBox::activated, this, changed);
    connect(unit_, &QComboBox::activated, this, changed);
    connect(averages_, &QSpinBox::valueChanged, this, changed);
    connect(peaks_, &QSpinBox::valueChanged, this, changed);
    connect(centre_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(span_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(whole_, &QPushButton::clicked, this, [this] {
        // With the span's own signal blocked, a click sends the options exactly once, whether or
        // not the span was already 0. The centre is left as it is.
        const QSignalBlocker block(span_);
        span_->setValue(0.0);
        emit optionsChanged(Options());
    });
}

FftOptions FftBar::Options() const {
    FftOptions options;
    for (std::size_t s = 0; s < sources_.size(); ++s) options.sources[s] = sources_[s]->isChecked();
    options.window = static_cast<FftWindow>(window_->currentData().toInt());
    options.unit = static_cast<FftLevelUnit>(unit_->currentData().toInt());
    options.averages = averages_->value();
    options.peaks = peaks_->value();
    // Read from the boxes, so these are the values after any limiting or rounding by the box,
    // which can differ from those last given to SetOptions.
    options.centreHz = centre_->value();
    options.spanHz = span_->value();
    return options;
}

void FftBar::SetOptions(const FftOptions& options) {
    for (std::size_t s = 0; s < sources_.size(); ++s) {
        // Each blocker lasts for one pass of the loop. Without it, an owner answering
        // optionsChanged by calling SetOptions would be called back from inside, with only some of
        // the widgets updated.
        const QSignalBlocker block(sources_[s]);
        sources_[s]->setChecked(options.sources[s]);
    }
    SelectData(window_, int(options.window));
    SelectData(unit_, int(options.unit));
    // The counts and the frequencies need a loop each, as a braced list takes pairs of one type
    // only: int with QSpinBox here, double with FrequencySpinBox below.
    for (const auto& [box, value] : {std::pair{averages_, options.averages}, std::pair{peaks_, options.peaks}}) {
        const QSignalBlocker block(box);
        box->setValue(value);
    }
    for (const auto& [box, value] : {std::pair{centre_, options.centreHz}, std::pair{span_, options.spanHz}}) {
        const QSignalBlocker block(box);
        box->setValue(value);
    }
}

}  // namespace qvscope
