// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT options kept between runs (the settings' "fft" group) and in a
// setup file (a JSON section): the same keys, the window and the unit by
// name. Reading keeps the value in `current` for a key that is missing or
// malformed.
#pragma once

#include <QJsonObject>

#include "fft_options.h"

class QSettings;

namespace qvscope {

FftOptions ReadFftOptions(const QSettings& store, FftOptions current);
void WriteFftOptions(QSettings& store, const FftOptions& options);

QJsonObject FftOptionsToJson(const FftOptions& options);
FftOptions FftOptionsFromJson(const QJsonObject& section, FftOptions current);

}  // namespace qvscope
