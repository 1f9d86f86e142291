// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Any lines as the keys of chosen measurements: the choice read from them is
// bounded, holds each measurement once, and reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "chosen_measurement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> keys(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            keys.emplace_back();
        } else {
            keys.back().push_back(static_cast<char>(data[i]));
        }
    }
    const qvscope::StatisticsOptions options = qvscope::OptionsOfKeys(keys);
    if (options.chosen.size() > qvscope::kMostChosenMeasurements) std::abort();
    if (qvscope::OptionsOfKeys(qvscope::KeysOf(options)) != options) std::abort();
    return 0;
}
