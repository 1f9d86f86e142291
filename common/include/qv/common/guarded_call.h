// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The guard every exported C function of both libraries runs its body in:
// no exception (an allocation failure, a table lookup's last line of defence)
// ever crosses the C boundary; it becomes the export's failure value instead.
#pragma once

namespace qv::common {

template <typename Result, typename Body>
Result GuardedCall(Result failure, Body&& body) noexcept {
    try {
        return static_cast<Result>(body());
    } catch (...) {
        return failure;
    }
}

template <typename Body>
void GuardedCallVoid(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace qv::common
