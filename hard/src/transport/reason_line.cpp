// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "transport/reason_line.h"

#include <cstdarg>
#include <cstdio>

#include "qv/platform/debug_output.h"

namespace qv::hard {

void ReasonLine(std::uint16_t dev, Road road, const char* format, ...) {
    char text[900];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    platform::DebugPrintf("QVHardDll: slot %u %s: %s", static_cast<unsigned>(dev), road == Road::Usb ? "USB" : "TCP",
                          text);
}

}  // namespace qv::hard
