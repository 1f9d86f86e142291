// The thin layer between the C exports and the library's C++ code.
//
// Every export body runs inside one of these: the device index is checked
// (only its low 16 bits reach the export; 32 to 65535 give the failure value)
// and no exception leaves the library.
//
//   extern "C" QVHARD_API int16_t dsoSomething(uint16_t dev, ...) {
//       return qv::hard::DeviceExport<int16_t>(dev, 0, [&] { ...; return value; });
//   }
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/device_table.h"
#include "qv/common/guarded_call.h"

namespace qv::hard {

using common::GuardedCall;

// As GuardedCall, and an index outside the table gives `failure` untouched.
template <typename Result, typename Body>
Result DeviceExport(std::uint16_t dev, Result failure, Body&& body) noexcept {
    if (!ValidDevice(dev)) {
        return failure;
    }
    return GuardedCall<Result>(failure, static_cast<Body&&>(body));
}

// For exports that return nothing.
template <typename Body>
void DeviceExportVoid(std::uint16_t dev, Body&& body) noexcept {
    if (!ValidDevice(dev)) {
        return;
    }
    common::GuardedCallVoid(static_cast<Body&&>(body));
}

}  // namespace qv::hard
