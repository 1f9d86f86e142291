// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The client's refusals in qvctl's words: the flag that was wrong, its value
// and what it takes ("--slot 40: slots are 0 to 31").
#pragma once

#include <string>

#include "qv/client/errors.h"

namespace qvctl {

std::string FlagText(const qv::client::RequestError& error);

}  // namespace qvctl
