// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "client_texts.h"

#include <QCoreApplication>

#include "panel_helpers.h"
#include "qv/client/generator.h"

namespace qvscope {
namespace {

using qv::client::Field;
using qv::client::MeasurementId;
using qv::client::Problem;

QString Tr(const char* text) { return QCoreApplication::translate("qvscope::ClientTexts", text); }

QString FieldName(Field field) {
    switch (field) {
        case Field::kFrequency: return Tr("frequency");
        case Field::kAmplitude: return Tr("amplitude");
        case Field::kOffset: return Tr("offset");
        case Field::kDuty: return Tr("duty");
        case Field::kTriggerLevel: return Tr("trigger level");
        default: return Tr("value");
    }
}

QString Given(const qv::client::RequestDetails& d) { return QString::fromStdString(d.given); }

QString Span(const qv::client::RequestDetails& d) {
    if (!d.bounds) return QString();
    return Tr("%1 .. %2").arg(EngText(d.bounds->low, d.unit.c_str()), EngText(d.bounds->high, d.unit.c_str()));
}

QString TcpText(const qv::client::RequestDetails& d) {
    switch (d.problem) {
        case Problem::kBadPort: return Tr("%1: the port must be a number from 1 to 65535.").arg(Given(d));
        case Problem::kUnknownHost:
            return Tr("%1: cannot find the IPv4 address of '%2' (%3).")
                .arg(Given(d), QString::fromStdString(d.detail), QString::fromStdString(d.reason));
        default: return Tr("'%1' is not HOST:PORT, e.g. 192.168.1.20:5025.").arg(Given(d));
    }
}

QString WaveformText(const qv::client::RequestDetails& d) {
    switch (d.problem) {
        case Problem::kMalformed: return Tr("Waveform line %1: '%2' is not a number.").arg(d.line).arg(Given(d));
        case Problem::kOutOfRange: return Tr("Waveform line %1: %2 is outside -1..1.").arg(d.line).arg(Given(d));
        case Problem::kTooManyValues: return Tr("Waveform line %1: more than %2 values.").arg(d.line).arg(Given(d));
        default: return Tr("A waveform needs at least 2 values, found %1.").arg(Given(d));
    }
}

}  // namespace

QString MeasurementName(MeasurementId id) {
    switch (id) {
        case MeasurementId::kPeakToPeak: return Tr("peak to peak");
        case MeasurementId::kFrequency: return Tr("frequency");
        case MeasurementId::kMaximum: return Tr("maximum");
        case MeasurementId::kMinimum: return Tr("minimum");
        case MeasurementId::kPeriod: return Tr("period");
        case MeasurementId::kRiseTime: return Tr("rise time");
        case MeasurementId::kFallTime: return Tr("fall time");
        case MeasurementId::kPositiveDuty: return Tr("positive duty");
        case MeasurementId::kNegativeDuty: return Tr("negative duty");
        case MeasurementId::kMiddle: return Tr("middle");
        case MeasurementId::kRms: return Tr("rms");
        case MeasurementId::kValleyPeakRatio: return Tr("valley peak ratio");
        case MeasurementId::kStandardDeviation: return Tr("standard deviation");
    }
    return QString();
}

QString DmmFunctionName(int function) {
    switch (function) {
        case 0: return Tr("DC voltage");
        case 1: return Tr("AC voltage");
        case 2: return Tr("DC current");
        case 3: return Tr("AC current");
        case 4: return Tr("resistance");
        case 5: return Tr("capacitance");
        case 6: return Tr("diode");
        case 7: return Tr("continuity");
        case 8: return Tr("frequency");
        case 9: return Tr("duty cycle");
        case 10: return Tr("temperature");
        default: return Tr("function %1").arg(function);
    }
}

QString WaveName(int waveType) {
    switch (waveType) {
        case qv::client::kSineWave: return Tr("sine");
        case qv::client::kSquareWave: return Tr("square");
        case qv::client::kRampWave: return Tr("ramp");
        case qv::client::kTrapezoidWave: return Tr("trapezoid");
        case qv::client::kArbitraryWave: return Tr("arbitrary");
        default: return Tr("type %1").arg(waveType);
    }
}

QString SettingText(const char* english) { return QCoreApplication::translate("qvscope::ScopeControls", english); }

QString RequestText(const qv::client::RequestDetails& d) {
    switch (d.field) {
        case Field::kSlot: return Tr("There is no slot %1: slots are 0 to %2.").arg(Given(d)).arg(d.bounds->high);
        case Field::kTcpTarget: return TcpText(d);
        case Field::kChannels: return Tr("Both channels are off.");
        case Field::kWaveform: return WaveformText(d);
        case Field::kNumber: return Tr("'%1' is not a number.").arg(Given(d));
        default: break;
    }
    switch (d.problem) {
        case Problem::kOffScreen:
            return Tr("The trigger level %1 is off the screen of CH%2 (%3).").arg(Given(d)).arg(d.channel).arg(Span(d));
        case Problem::kNotForThisWave: {
            const std::optional<int> type = qv::client::WaveTypeOf(d.detail);
            return Tr("A duty applies to the square and ramp waves, not to %1.")
                .arg(type ? WaveName(*type) : QString::fromStdString(d.detail));
        }
        default: return Tr("The %1 %2 is outside %3.").arg(FieldName(d.field), Given(d), Span(d));
    }
}

QString InstrumentText(const qv::client::InstrumentDetails& d) {
    const QString where = QString::fromStdString(d.where);
    const QString call = QString::fromStdString(d.exportName);
    if (d.asked && d.answered) {
        return Tr("The instrument on %1 did not keep %2 = %3 (it answered %4).")
            .arg(where, call)
            .arg(*d.asked)
            .arg(*d.answered);
    }
    if (!d.reason.empty()) return Tr("%1 failed on %2: %3.").arg(call, where, QString::fromStdString(d.reason));
    return Tr("%1 failed on %2.").arg(call, where);
}

QString RefusalText(const Refusal& refusal) {
    if (const auto* request = std::get_if<qv::client::RequestDetails>(&refusal.details)) return RequestText(*request);
    if (const auto* failure = std::get_if<qv::client::InstrumentDetails>(&refusal.details)) {
        return InstrumentText(*failure);
    }
    return QString::fromStdString(refusal.what);
}

}  // namespace qvscope
