// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "frequency_spin_box.h"

#include <cmath>
#include <optional>

#include "qv/client/engineering_value.h"

namespace qvscope {
namespace {

// Lets a frequency be typed and shown with engineering prefixes in a double spin box. Parsing
// drops spaces and turns the parser's exceptions into an empty result, which validate reads as
// unfinished input and valueFromText as a reason to keep the current value.
std::optional<double> ParsedHz(const QString& text) {
    try {
        return qv::client::ParseEngineering(text.trimmed().remove(' ').toStdString(), "Hz", "frequency");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

FrequencySpinBox::FrequencySpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
    setDecimals(3);
    setRange(0.0, 1e9);
    // Holds back value changes until the typing is finished, so half-typed numbers aren't
    // reported.
    setKeyboardTracking(false);
    setAccelerated(true);
}

QString FrequencySpinBox::textFromValue(double value) const {
    if (value == 0.0) return "0 Hz";
    return QString::fromStdString(qv::client::FormatEngineering(value, "Hz", 5));
}

double FrequencySpinBox::valueFromText(const QString& text) const { return ParsedHz(text).value_or(value()); }

QValidator::State FrequencySpinBox::validate(QString& text, int&) const {
    if (text == specialValueText()) return QValidator::Acceptable;
    // Intermediate rather than Invalid, since Invalid would block keystrokes on the way to a full
    // entry.
    return ParsedHz(text) ? QValidator::Acceptable : QValidator::Intermediate;
}

void FrequencySpinBox::stepBy(int steps) {
    // Zero can't be doubled, so stepping starts from 1 Hz: one step up gives 2 Hz.
    const double from = value() > 0.0 ? value() : 1.0;
    setValue(from * std::pow(2.0, steps));
}

}  // namespace qvscope
