// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "viewer_settings.h"

#include <QJsonDocument>
#include <QMainWindow>
#include <QSettings>

#include "decode_setup.h"
#include "instrument_picker.h"

namespace qvscope {
namespace {

constexpr const char* kUsbPrefix = "usb:";
constexpr const char* kTcpPrefix = "tcp:";

}  // namespace

ViewerSettings::ViewerSettings() : store_(std::make_unique<QSettings>()) {}

ViewerSettings::ViewerSettings(const QString& iniFile)
    : store_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

ViewerSettings::~ViewerSettings() = default;

QString ViewerSettings::Language() const { return store_->value("language", "system").toString(); }

void ViewerSettings::SetLanguage(const QString& code) { store_->setValue("language", code); }

std::optional<InstrumentTarget> ViewerSettings::Instrument() const {
    const QString key = store_->value("instrument").toString();
    if (key.startsWith(kUsbPrefix)) return InstrumentTarget{std::nullopt, key.mid(4).toInt()};
    if (key.startsWith(kTcpPrefix)) {
        QString error;
        return TcpTargetOf(key.mid(4), error);
    }
    return std::nullopt;
}

void ViewerSettings::SetInstrument(const InstrumentTarget& target) {
    store_->setValue("instrument", target.tcp ? kTcpPrefix + QString::fromStdString(target.tcp->text)
                                              : kUsbPrefix + QString::number(target.slot));
}

ProcessingOptions ViewerSettings::Processing() const {
    ProcessingOptions options;
    options.method =
        static_cast<InterpolationMethod>(store_->value("processing/method", int(options.method)).toInt());
    options.softwareTrigger = store_->value("processing/softwareTrigger", options.softwareTrigger).toBool();
    options.math = static_cast<MathOperation>(store_->value("processing/math", int(options.math)).toInt());
    options.fftChannel = store_->value("processing/fft", options.fftChannel).toInt();
    return options;
}

void ViewerSettings::SetProcessing(const ProcessingOptions& options) {
    store_->setValue("processing/method", int(options.method));
    store_->setValue("processing/softwareTrigger", options.softwareTrigger);
    store_->setValue("processing/math", int(options.math));
    store_->setValue("processing/fft", options.fftChannel);
}

DecodeViewOptions ViewerSettings::Decode(const DecodeViewOptions& defaults) const {
    const QJsonDocument saved = QJsonDocument::fromJson(store_->value("decode/options").toByteArray());
    return DecodeOptionsFromJson(saved.object(), defaults);
}

void ViewerSettings::SetDecode(const DecodeViewOptions& options) {
    store_->setValue("decode/options", QJsonDocument(DecodeOptionsToJson(options)).toJson(QJsonDocument::Compact));
}

void ViewerSettings::RestoreWindow(QMainWindow& window) const {
    window.restoreGeometry(store_->value("geometry").toByteArray());
    window.restoreState(store_->value("windowState").toByteArray());
}

void ViewerSettings::SaveWindow(const QMainWindow& window) {
    store_->setValue("geometry", window.saveGeometry());
    store_->setValue("windowState", window.saveState());
}

GeneratorFields ViewerSettings::Generator(const GeneratorFields& defaults) const {
    GeneratorFields fields;
    fields.wave = store_->value("generator/wave", 0).toInt();
    fields.frequency = store_->value("generator/frequency", defaults.frequency).toDouble();
    fields.amplitude = store_->value("generator/amplitude", defaults.amplitude).toDouble();
    fields.offset = store_->value("generator/offset", defaults.offset).toDouble();
    fields.duty = store_->value("generator/duty", defaults.duty).toDouble();
    return fields;
}

void ViewerSettings::SetGenerator(const GeneratorFields& fields) {
    store_->setValue("generator/wave", fields.wave);
    store_->setValue("generator/frequency", fields.frequency);
    store_->setValue("generator/amplitude", fields.amplitude);
    store_->setValue("generator/offset", fields.offset);
    store_->setValue("generator/duty", fields.duty);
}

}  // namespace qvscope
