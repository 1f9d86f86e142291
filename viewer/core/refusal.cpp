// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "refusal.h"

namespace qvscope {

// Keeps the exception's text and adds the details of a RequestError or an InstrumentError, told
// apart by dynamic_cast; any other exception leaves details at std::monostate.
Refusal RefusalOf(const std::exception& error) {
    Refusal refusal{std::monostate{}, error.what()};
    if (const auto* request = dynamic_cast<const qv::client::RequestError*>(&error)) {
        refusal.details = request->details();
    } else if (const auto* failure = dynamic_cast<const qv::client::InstrumentError*>(&error)) {
        refusal.details = failure->details();
    }
    return refusal;
}

}  // namespace qvscope
