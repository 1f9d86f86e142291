// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Reason lines: why a transfer or a connect failed, written to the debug
// output beside the transports' own lines, so that a failure seen by a caller
// as a bare 0 or -5 can be traced to its slot, its road and the platform's
// words for it.
#pragma once

#include <cstdint>

namespace qv::hard {

enum class Road { Usb, Tcp };

// Writes "QVHardDll: slot <dev> <USB|TCP>: <text>" as one debug line.
void ReasonLine(std::uint16_t dev, Road road, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace qv::hard
