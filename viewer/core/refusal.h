// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Why something asked of the instrument did not happen, as the client told
// it: a request refused before sending, an export that failed, or another
// failure with only its English text. The window words it in its language.
#pragma once

#include <exception>
#include <string>
#include <variant>

#include "qv/client/errors.h"

namespace qvscope {

struct Refusal {
    std::variant<std::monostate, qv::client::RequestDetails, qv::client::InstrumentDetails> details;
    std::string what;  // English
};

Refusal RefusalOf(const std::exception& error);

}  // namespace qvscope
