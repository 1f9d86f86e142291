// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "client_texts.h"

#include <QVHardDll.h>

#include <QCoreApplication>

#include <cmath>
#include <string>

#include "panel_helpers.h"
#include "qv/client/generator.h"
#include "qv/client/multimeter.h"

namespace qvscope {

// The context the catalogue keeps these texts under.
class ClientTexts {
    // Turns the client's ids, values and refusal details into text in the window's language. This
    // class holds no data and only gives the free functions below a shared translation context. A
    // refusal enters at RefusalText(), which goes by the kind of details it carries to
    // RequestText() or InstrumentText(), or falls back to the plain message. RequestText() sorts
    // by field first and by problem second.
    Q_DECLARE_TR_FUNCTIONS(qvscope::ClientTexts)
};

namespace {

using qv::client::Field;
using qv::client::MeasurementId;
using qv::client::Problem;

// The client's units are plain ASCII for files and terminals; the window
// writes their symbols, the same in every language.
std::string_view MeterUnitSymbol(std::string_view unit) {
    // Other units pass through unchanged. The result may be a view of the caller's characters, so
    // these must outlive it.
    if (unit == "Ohm") return "Ω";
    if (unit == "degC") return "°C";
    return unit;
}

QString FieldName(Field field) {
    switch (field) {
        case Field::kFrequency: return ClientTexts::tr("frequency");
        case Field::kAmplitude: return ClientTexts::tr("amplitude");
        case Field::kOffset: return ClientTexts::tr("offset");
        case Field::kDuty: return ClientTexts::tr("duty");
        case Field::kTriggerLevel: return ClientTexts::tr("trigger level");
        // A field without a name of its own still gives RequestText() a noun for its sentence.
        default: return ClientTexts::tr("value");
    }
}

QString Given(const qv::client::RequestDetails& d) { return QString::fromStdString(d.given); }

QString Span(const qv::client::RequestDetails& d) {
    // Bounds are optional, and without them there are no numbers to format.
    if (!d.bounds) return QString();
    return ClientTexts::tr("%1 .. %2").arg(EngText(d.bounds->low, d.unit.c_str()), EngText(d.bounds->high, d.unit.c_str()));
}

QString TcpText(const qv::client::RequestDetails& d) {
    switch (d.problem) {
        case Problem::kBadPort: return ClientTexts::tr("%1: the port must be a number from 1 to 65535.").arg(Given(d));
        case Problem::kUnknownHost:
            // All three texts go into one arg() call, so a percent sign and digit inside a host
            // name or reason is not taken for a placeholder.
            return ClientTexts::tr("%1: cannot find the IPv4 address of '%2' (%3).")
                .arg(Given(d), QString::fromStdString(d.detail), QString::fromStdString(d.reason));
        default: return ClientTexts::tr("'%1' is not HOST:PORT, e.g. 192.168.1.20:5025.").arg(Given(d));
    }
}

QString WaveformText(const qv::client::RequestDetails& d) {
    switch (d.problem) {
        // The line number goes in first and the given text last, so no later arg() can fill in a
        // "%1" that the text itself contains.
        case Problem::kMalformed: return ClientTexts::tr("Waveform line %1: '%2' is not a number.").arg(d.line).arg(Given(d));
        case Problem::kOutOfRange: return ClientTexts::tr("Waveform line %1: %2 is outside -1..1.").arg(d.line).arg(Given(d));
        // Here the given text is the limit on the number of values, and in the default case below
        // it is the number found, not a value from the waveform.
        case Problem::kTooManyValues: return ClientTexts::tr("Waveform line %1: more than %2 values.").arg(d.line).arg(Given(d));
        default: return ClientTexts::tr("A waveform needs at least 2 values, found %1.").arg(Given(d));
    }
}

}  // namespace

QString MeasurementName(MeasurementId id) {
    switch (id) {
        case MeasurementId::kPeakToPeak: return ClientTexts::tr("peak to peak");
        case MeasurementId::kFrequency: return ClientTexts::tr("frequency");
        case MeasurementId::kMaximum: return ClientTexts::tr("maximum");
        case MeasurementId::kMinimum: return ClientTexts::tr("minimum");
        case MeasurementId::kPeriod: return ClientTexts::tr("period");
        case MeasurementId::kRiseTime: return ClientTexts::tr("rise time");
        case MeasurementId::kFallTime: return ClientTexts::tr("fall time");
        case MeasurementId::kPositiveDuty: return ClientTexts::tr("positive duty");
        case MeasurementId::kNegativeDuty: return ClientTexts::tr("negative duty");
        case MeasurementId::kMiddle: return ClientTexts::tr("middle");
        case MeasurementId::kRms: return ClientTexts::tr("rms");
        case MeasurementId::kValleyPeakRatio: return ClientTexts::tr("valley peak ratio");
        case MeasurementId::kStandardDeviation: return ClientTexts::tr("standard deviation");
    }
    // Only an id that matches no case gets here, and its name is a null string.
    return QString();
}

QString DmmFunctionName(int function) {
    switch (function) {
        case QV_DMM_DC_VOLTAGE: return ClientTexts::tr("DC voltage");
        case QV_DMM_AC_VOLTAGE: return ClientTexts::tr("AC voltage");
        case QV_DMM_DC_CURRENT: return ClientTexts::tr("DC current");
        case QV_DMM_AC_CURRENT: return ClientTexts::tr("AC current");
        case QV_DMM_RESISTANCE: return ClientTexts::tr("resistance");
        case QV_DMM_CAPACITANCE: return ClientTexts::tr("capacitance");
        case QV_DMM_DIODE: return ClientTexts::tr("diode");
        case QV_DMM_CONTINUITY: return ClientTexts::tr("continuity");
        case QV_DMM_FREQUENCY: return ClientTexts::tr("frequency");
        case QV_DMM_DUTY: return ClientTexts::tr("duty cycle");
        case QV_DMM_TEMPERATURE: return ClientTexts::tr("temperature");
        // An unlisted code keeps its number in the text, so the user can still tell which one it
        // was.
        default: return ClientTexts::tr("function %1").arg(function);
    }
}

QString WaveName(int waveType) {
    switch (waveType) {
        case qv::client::kSineWave: return ClientTexts::tr("sine");
        case qv::client::kSquareWave: return ClientTexts::tr("square");
        case qv::client::kRampWave: return ClientTexts::tr("ramp");
        case qv::client::kTrapezoidWave: return ClientTexts::tr("trapezoid");
        case qv::client::kArbitraryWave: return ClientTexts::tr("arbitrary");
        default: return ClientTexts::tr("type %1").arg(waveType);
    }
}

// The lookup key is the English text itself, so it must match the catalogue entry under this other
// context exactly; otherwise it comes back untranslated.
QString SettingText(const char* english) { return QCoreApplication::translate("qvscope::ScopeControls", english); }

QString MeasurementValueText(MeasurementId id, double value) {
    if (id == MeasurementId::kPositiveDuty || id == MeasurementId::kNegativeDuty) {
        // Duties arrive as fractions of one: 0.5 becomes 50.0 and reads "50.0 %". A value that is
        // not finite has no share to show and reads "--".
        return std::isfinite(value) ? QString("%1 %").arg(value * 100.0, 0, 'f', 1) : QString("--");
    }
    // The id's number is the index into the item table, so the table must keep the order of the
    // enum. The string is a named local so that its c_str() stays valid through the call below.
    const std::string unit(qv::client::MeasurementItems()[static_cast<std::size_t>(id)].unit);
    return EngText(value, unit.c_str());
}

QString MeterValueText(double value, const char* unit) {
    return QString::fromStdString(qv::client::FormatDmmValue(value, MeterUnitSymbol(unit)));
}

QString RequestText(const qv::client::RequestDetails& d) {
    // These fields have sentences of their own whatever the problem, or choose by problem in their
    // helper, so they return before the general wording below.
    switch (d.field) {
        case Field::kSlot: return ClientTexts::tr("There is no slot %1: slots are 0 to %2.").arg(Given(d)).arg(d.bounds->high);
        case Field::kTcpTarget: return TcpText(d);
        case Field::kChannels: return ClientTexts::tr("Both channels are off.");
        case Field::kWaveform: return WaveformText(d);
        case Field::kNumber: return ClientTexts::tr("'%1' is not a number.").arg(Given(d));
        default: break;
    }
    switch (d.problem) {
        case Problem::kOffScreen:
            return ClientTexts::tr("The trigger level %1 is off the screen of CH%2 (%3).").arg(Given(d)).arg(d.channel).arg(Span(d));
        case Problem::kNotForThisWave: {
            // The detail holds the client's name for the wave. Turning it into a type lets
            // WaveName() supply the translated name; a name the client does not know is shown as
            // it came.
            const std::optional<int> type = qv::client::WaveTypeOf(d.detail);
            return ClientTexts::tr("A duty applies to the square and ramp waves, not to %1.")
                .arg(type ? WaveName(*type) : QString::fromStdString(d.detail));
        }
        // For example, the duty field with "120" given starts "The duty 120 is outside" and ends
        // with the span.
        default: return ClientTexts::tr("The %1 %2 is outside %3.").arg(FieldName(d.field), Given(d), Span(d));
    }
}

// In the user's words: what they asked of which instrument, and why it
// failed; the export's name stays in the log.
QString InstrumentText(const qv::client::InstrumentDetails& d) {
    // The key is only known at run time, so the translation tools cannot collect it from this
    // call. The action texts must reach the catalogue another way, or they stay English inside a
    // translated sentence.
    const QString action = ClientTexts::tr(std::string(qv::client::ActionOf(d.exportName)).c_str());
    const QString place = QString::fromStdString(d.place.empty() ? d.where : d.place);
    // The sent and kept values explain the failure only when no reason came with it; any reason
    // takes precedence and is worded below.
    if (d.asked && d.answered && d.reason.empty() && d.libraryReason.empty()) {
        return ClientTexts::tr("Could not %1 %2: it was sent %3 and kept %4.")
            .arg(action, place)
            .arg(*d.asked)
            .arg(*d.answered);
    }
    // The client's words first, then the library's own reason line.
    QString detail = QString::fromStdString(d.reason.empty() ? d.libraryReason : d.reason);
    // With reason "A" and library reason "B" the detail reads "A (B)"; with only one of them, that
    // one stands alone.
    if (!d.reason.empty() && !d.libraryReason.empty()) detail += QString(" (%1)").arg(QString::fromStdString(d.libraryReason));
    if (!detail.isEmpty()) return ClientTexts::tr("Could not %1 %2: %3.").arg(action, place, detail);
    return ClientTexts::tr("Could not %1 %2.").arg(action, place);
}

QString RefusalText(const Refusal& refusal) {
    if (const auto* request = std::get_if<qv::client::RequestDetails>(&refusal.details)) return RequestText(*request);
    if (const auto* failure = std::get_if<qv::client::InstrumentDetails>(&refusal.details)) {
        return InstrumentText(*failure);
    }
    // Neither kind of details is held, so the message is shown as it is, untranslated.
    return QString::fromStdString(refusal.what);
}

}  // namespace qvscope
