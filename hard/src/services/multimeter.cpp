// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "services/multimeter.h"

#include "services/command.h"
#include "services/dmm_codec.h"

namespace qv::hard {

Status SetDmmType(Device& device, std::uint16_t function) {
    Request r = dmm::EncodeSelect(function);
    return SendCommand(device, r);
}

Status GetDmmData(Device& device, double* value, std::int16_t* function, std::int16_t* overRange) {
    if (value == nullptr || function == nullptr || overRange == nullptr) return Status::BadArgument;
    Request r = dmm::EncodeReadingQuery();
    Reply reply;
    if (const Status s = QueryCommand(device, r, reply, dmm::kReadingMinReply); s != Status::Ok) return s;
    // The three outputs are written only after the query returned Ok, so a failure leaves the
    // caller's variables untouched.
    const dmm::Reading reading = dmm::DecodeReading(reply);
    *function = reading.function;
    *overRange = reading.overRange;
    *value = reading.value;
    return Status::Ok;
}

}  // namespace qv::hard
