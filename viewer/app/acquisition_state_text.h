// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The acquisition state's name as the status line and the screen show it.
#pragma once

#include <QString>

#include "acquisition_state.h"

namespace qvscope {

QString AcquisitionStateText(AcquisitionState state);

}  // namespace qvscope
