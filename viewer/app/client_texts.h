// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The client's items in the window's language: measurement, multimeter
// function and generator wave names keyed by the client's ids, the scope
// setting table's texts, and the client's refusals as sentences.
#pragma once

#include <QString>

#include "qv/client/errors.h"
#include "qv/client/measurement_items.h"
#include "refusal.h"

namespace qvscope {

QString MeasurementName(qv::client::MeasurementId id);
QString DmmFunctionName(int function);
QString WaveName(int waveType);
// A text of the scope setting table (its labels and choices).
QString SettingText(const char* english);

// A measurement's value as the table shows it: the duties, shares of a
// cycle, in percent ("50.0 %"); every other item in its unit.
QString MeasurementValueText(qv::client::MeasurementId id, double value);
// A multimeter reading with the meter's own digits and no more: 0.0123 V
// reads "12.3 mV". The reading arrives as a number, so a trailing zero the
// meter showed (12.30) cannot be told from none.
QString MeterValueText(double value, const char* unit);

QString RequestText(const qv::client::RequestDetails& details);
QString InstrumentText(const qv::client::InstrumentDetails& details);
QString RefusalText(const Refusal& refusal);

}  // namespace qvscope
