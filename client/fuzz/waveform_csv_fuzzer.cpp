// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Any bytes as an arbitrary-waveform file: parsed or refused with a
// UsageError, never a crash, and a parsed wave stays within -1..1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "qv/client/errors.h"
#include "qv/client/waveform_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const qv::client::ArbitraryWave wave =
            qv::client::ParseWaveformCsv(std::string_view(reinterpret_cast<const char*>(data), size));
        for (float value : wave) {
            if (!(value >= -1.0f && value <= 1.0f)) std::abort();
        }
    } catch (const qv::client::RequestError&) {
    }
    return 0;
}
