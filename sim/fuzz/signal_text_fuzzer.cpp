// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Any text as a --ch1 signal description: refused with a reason, or parsed
// into a signal whose written form parses back to the same, and whose serial
// pattern (for the serial lines) is not empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "qv/sim/signal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    qv::sim::SignalSpec spec;
    std::string error;
    if (!qv::sim::ParseSignalSpec(text, &spec, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    qv::sim::SignalSpec again;
    if (!qv::sim::ParseSignalSpec(qv::sim::FormatSignalSpec(spec), &again, &error)) std::abort();
    if (qv::sim::FormatSignalSpec(again) != qv::sim::FormatSignalSpec(spec)) std::abort();
    if (qv::sim::IsSerialLine(spec.wave) && qv::sim::SerialLevels(spec).empty()) std::abort();
    return 0;
}
