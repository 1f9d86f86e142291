// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The thin layer between the C exports and the library's C++ code.
//
// Every export body runs inside DeviceExport: the index is turned into its
// device once (only its low 16 bits reach the export; 32 to 65535 give the
// failure value and touch nothing), the body gets the device, and what the
// body gives back is turned into the ABI's number here and nowhere else:
//
//   an Outcome<T>  its value when Ok, else `failure`
//   a Status       1 when Ok, else `failure`
//   a plain value  as it is
//
// and how it ended is recorded in the device (core/last_error.h) with the
// first reason line written meanwhile (transport/reason_line.h): once, here,
// for every export. No exception leaves the library.
//
//   extern "C" QVHARD_API int16_t dsoSomething(uint16_t dev, ...) {
//       return qv::hard::DeviceExport<int16_t>(dev, 0, [&](Device& d) { return Something(d, ...); });
//   }
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/device_table.h"
#include "core/last_error.h"
#include "core/outcome.h"
#include "qv/common/guarded_call.h"
#include "transport/reason_line.h"

namespace qv::hard {

template <typename Result, typename T>
Result ToAbi(const Outcome<T>& outcome, Result failure) {
    return outcome.ok() ? static_cast<Result>(outcome.value) : failure;
}

template <typename Result>
Result ToAbi(Status status, Result failure) {
    return status == Status::Ok ? static_cast<Result>(1) : failure;
}

template <typename Result, typename T>
    requires std::is_arithmetic_v<T>
Result ToAbi(T value, Result) {
    return static_cast<Result>(value);
}

template <typename T>
Status StatusOf(const Outcome<T>& outcome) {
    return outcome.status;
}

inline Status StatusOf(Status status) { return status; }

// A plain value is the export's answer: it cannot fail.
template <typename T>
    requires std::is_arithmetic_v<T>
Status StatusOf(T) {
    return Status::Ok;
}

// The reason lines the body writes become the device's last error; a body
// that throws (an allocation) counts as TransferFailed.
template <typename Result, typename Body>
Result DeviceExport(std::uint16_t dev, Result failure, Body&& body) noexcept {
    Device* device = FindDevice(dev);
    if (device == nullptr) {
        return failure;
    }
    ReasonCapture reasons;
    Status status = Status::TransferFailed;
    const Result result = common::GuardedCall<Result>(failure, [&] {
        const auto outcome = body(*device);
        status = StatusOf(outcome);
        return ToAbi<Result>(outcome, failure);
    });
    RecordLastError(device->lastError, status, reasons.text());
    return result;
}

// For exports that return nothing: they cannot fail, and clear the record.
template <typename Body>
void DeviceExportVoid(std::uint16_t dev, Body&& body) noexcept {
    Device* device = FindDevice(dev);
    if (device == nullptr) {
        return;
    }
    common::GuardedCallVoid([&] { body(*device); });
    RecordLastError(device->lastError, Status::Ok, nullptr);
}

}  // namespace qv::hard
