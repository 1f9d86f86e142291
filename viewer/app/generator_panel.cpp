// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "generator_panel.h"

#include <cmath>
#include <cstdlib>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client_texts.h"
#include "qv/client/errors.h"
#include "panel_helpers.h"

namespace qvscope {
namespace {

// Holds the generator's form and words the instrument's answer. Apply gathers the fields into a
// request and remembers the offset sent, since a later read-back carries the offset without its
// sign and takes the sign from there. The read-back line holds either a state or a message, and
// shownState_ is set only for a state. That lets a replacement panel word a state anew and copy a
// message as it stands.
QDoubleSpinBox* Spin(QWidget* parent, const QString& name, double low, double high, double value, const QString& suffix) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    // Range and decimals go in before the value: a new box spans 0 to 99.99 with two decimals, so
    // a start value of 1000 would be cut to 99.99.
    box->setRange(low, high);
    box->setDecimals(3);
    box->setValue(value);
    box->setSuffix(suffix);
    return box;
}

// A value and its unit kept on one line where the read-back line wraps.
QString Unbroken(QString value) { return value.replace(' ', QChar::Nbsp); }

}  // namespace

// Sent -1.5 V and a magnitude of 1500 give -1500; sent 1.2 V and the same 1500 give nullopt, as
// the offset in the instrument is then not the one sent from here.
std::optional<int> SignedOffsetMilliVolts(int magnitude, std::optional<double> sentVolts) {
    // Zero needs no sign, so it is known even when nothing was sent.
    if (magnitude == 0) return 0;
    if (!sentVolts) return std::nullopt;
    // Rounded, not truncated: 1.001 * 1000.0 comes out just below 1001, and truncation to 1000
    // would miss a magnitude of 1001.
    const long sent = std::lround(*sentVolts * 1000.0);
    if (std::labs(sent) != std::labs(magnitude)) return std::nullopt;
    return sent < 0 ? -std::abs(magnitude) : std::abs(magnitude);
}

// Builds the form and wires the buttons. The read-back line stays empty until a state or a message
// is shown.
GeneratorPanel::GeneratorPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    wave_ = new QComboBox(this);
    wave_->setObjectName("generatorWave");
    // Each entry carries its wave type as data, and Request and Fields read that data, not the
    // translated text or the row.
    for (int type = 0; type < qv::client::kWaveTypeCount; ++type) wave_->addItem(WaveName(type), type);
    frequency_ = Spin(this, "generatorFrequency", 0.001, 25e6, 1000.0, " Hz");
    // Frequency is entered in whole hertz, in place of the three decimals Spin sets.
    frequency_->setDecimals(0);
    amplitude_ = Spin(this, "generatorAmplitude", 0.0, 10.0, 1.0, " Vpp");
    offset_ = Spin(this, "generatorOffset", -5.0, 5.0, 0.0, " V");
    duty_ = Spin(this, "generatorDuty", 0.0, 100.0, 50.0, " %");
    output_ = new QCheckBox(tr("Output on"), this);
    form->addRow(tr("Wave"), wave_);
    form->addRow(tr("Frequency"), frequency_);
    form->addRow(tr("Amplitude"), amplitude_);
    form->addRow(tr("Offset"), offset_);
    form->addRow(tr("Duty"), duty_);
    form->addRow(output_);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton(tr("Apply"), this);
    auto* load = new QPushButton(tr("Load arbitrary CSV..."), this);
    auto* read = new QPushButton(tr("Read back"), this);
    buttons->addWidget(apply);
    buttons->addWidget(load);
    buttons->addWidget(read);
    layout->addLayout(buttons);
    readBack_ = new QLabel(this);
    readBack_->setWordWrap(true);
    readBack_->setObjectName("generatorReadBack");
    layout->addWidget(readBack_);
    layout->addStretch();
    connect(apply, &QPushButton::clicked, this, [this] {
        const qv::client::GeneratorRequest request = Request();
        // Kept before the signal goes out, so that the sign is at hand whenever the read-back
        // arrives.
        offsetSentVolts_ = request.offsetVolts;
        emit applyRequested(request);
    });
    connect(load, &QPushButton::clicked, this, &GeneratorPanel::LoadArbitrary);
    connect(read, &QPushButton::clicked, this, &GeneratorPanel::readBackRequested);
}

qv::client::GeneratorRequest GeneratorPanel::Request() const {
    qv::client::GeneratorRequest request;
    request.waveType = wave_->currentData().toInt();
    request.frequencyHz = frequency_->value();
    request.amplitudeVpp = amplitude_->value();
    request.offsetVolts = offset_->value();
    // Duty goes into the request only for a square or a ramp; for other waves the field's number
    // stays on the form and dutyPercent keeps its default.
    if (*request.waveType == qv::client::kSquareWave || *request.waveType == qv::client::kRampWave) {
        request.dutyPercent = duty_->value();
    }
    request.outputOn = output_->isChecked();
    return request;
}

// Keeps the state as well as its text, since TakeOver needs the values to word the line again in
// another language.
void GeneratorPanel::ShowState(const qv::client::GeneratorState& state) {
    shownState_ = state;
    const std::optional<int> offset = SignedOffsetMilliVolts(state.offsetMilliVolts, offsetSentVolts_);
    // The sign is unknown when the offset was set from elsewhere.
    const QString offsetText = offset ? QString::number(*offset) : QString("±%1").arg(std::abs(state.offsetMilliVolts));
    QString duty;
    // Only %1 is a place marker here; the percent sign after it has no digit and stays in the
    // text.
    if (state.waveType == qv::client::kSquareWave) duty = Unbroken(QString("%1 %").arg(state.squareDutyPercent));
    if (state.waveType == qv::client::kRampWave) duty = Unbroken(QString("%1 %").arg(state.rampDutyPercent));
    // The comma belongs to the duty text, so a wave without duty leaves nothing between the offset
    // and the output.
    if (!duty.isEmpty()) duty = tr(", duty %1").arg(duty);
    readBack_->setText(tr("Instrument: %1, %2, %3, offset %4%5, output %6")
                           .arg(WaveName(state.waveType))
                           .arg(Unbroken(EngText(state.frequencyHz, "Hz")))
                           .arg(Unbroken(QString("%1 Vpp").arg(state.amplitudeMilliVpp / 1000.0)))
                           .arg(Unbroken(offsetText + " mV"))
                           .arg(duty)
                           .arg(state.outputOn ? tr("on") : tr("off")));
}

GeneratorFields GeneratorPanel::Fields() const {
    return {wave_->currentData().toInt(), frequency_->value(), amplitude_->value(), offset_->value(), duty_->value()};
}

// The boxes clamp a value outside their range. The output switch is not among the fields, so
// restoring them leaves it as it is.
void GeneratorPanel::SetFields(const GeneratorFields& fields) {
    SelectData(wave_, fields.wave);
    frequency_->setValue(fields.frequency);
    amplitude_->setValue(fields.amplitude);
    offset_->setValue(fields.offset);
    duty_->setValue(fields.duty);
}

void GeneratorPanel::TakeOver(const GeneratorPanel& earlier) {
    SetFields(earlier.Fields());
    output_->setChecked(earlier.output_->isChecked());
    // Must come before ShowState below, which takes the offset's sign from it; otherwise a known
    // -300 would turn into ±300.
    offsetSentVolts_ = earlier.offsetSentVolts_;
    // A message is in the words it was given in; a read-back is worded anew.
    if (earlier.shownState_) {
        ShowState(*earlier.shownState_);
    } else {
        ShowMessage(earlier.readBack_->text());
    }
}

void GeneratorPanel::ShowMessage(const QString& text) {
    // Forgets the state the message replaces, or a later TakeOver would bring back the old reading
    // instead of the message.
    shownState_.reset();
    readBack_->setText(text);
}

void GeneratorPanel::LoadArbitrary() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Arbitrary wave"), QString(), tr("CSV files (*.csv);;All files (*)"));
    // An empty path means the dialog was cancelled; the line keeps what it showed.
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(tr("Cannot read %1").arg(path));
        return;
    }
    // At most 16 MiB is taken into memory, however large the chosen file is.
    const QByteArray text = file.read(16 * 1024 * 1024);
    try {
        // Parsing finishes before the signal is sent, so a file that fails to parse starts no
        // download and only changes the line. The view points into `text`, which lives past the
        // call.
        emit arbitraryLoaded(qv::client::ParseWaveformCsv(std::string_view(text.constData(), size_t(text.size()))));
    } catch (const qv::client::RequestError& error) {
        ShowMessage(RequestText(error.details()));
    }
}

}  // namespace qvscope
