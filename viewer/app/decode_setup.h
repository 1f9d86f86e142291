// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The decode options as one JSON object: the section of a saved setup, and
// what the settings keep between runs.
#pragma once

#include <QJsonObject>

#include "frame_decode_worker.h"

namespace qvscope {

QJsonObject DecodeOptionsToJson(const DecodeViewOptions& options);
// `section` over `current`: unknown keys are ignored, and a key that is
// missing or holds what the option cannot be keeps the current value.
DecodeViewOptions DecodeOptionsFromJson(const QJsonObject& section, const DecodeViewOptions& current);

}  // namespace qvscope
