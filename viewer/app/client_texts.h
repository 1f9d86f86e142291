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

QString RequestText(const qv::client::RequestDetails& details);
QString InstrumentText(const qv::client::InstrumentDetails& details);
QString RefusalText(const Refusal& refusal);

}  // namespace qvscope
