// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What a service hands back to the export shim: a status and, for calls that
// produce one, the value the export returns when the status is Ok.
//
//   Outcome<std::int16_t> FpgaVersion(Device& d) {
//       ...
//       if (status != Status::Ok) return Failed(status);
//       return version;
//   }
//
// Only the shims (exports/export_shim.h) turn an outcome into the ABI's
// numbers: the value on success, the export's failure value otherwise.
#pragma once

#include "qv/platform/status.h"

namespace qv::hard {

using platform::Status;

// A failure of any value type.
struct Failed {
    explicit constexpr Failed(Status why) : status(why) {}
    Status status;
};

template <typename T>
struct Outcome {
    constexpr Outcome(T result) : value(result) {}
    constexpr Outcome(Failed failure) : status(failure.status) {}
    // A failed call that still computed a value for the caches (the shims
    // return the failure value all the same).
    constexpr Outcome(Status why, T result) : status(why), value(result) {}

    bool ok() const { return status == Status::Ok; }

    Status status = Status::Ok;
    T value{};
};

}  // namespace qv::hard
