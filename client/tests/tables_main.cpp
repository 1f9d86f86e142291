// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Prints the client's tables as one JSON object, so that another language's
// copy of them can be compared with the client's:
//   {"measurements":[{"bit":0,"key":"peak_to_peak","unit":"V"}, ...],
//    "volts_per_div":[...], "seconds_per_div":[...], "probe_factors":{"0":1, ...}}
#include <iostream>
#include <string>

#include "qv/client/json_text.h"
#include "qv/client/measurement_items.h"
#include "qv/client/number_text.h"
#include "qv/client/scope_scales.h"

namespace {

using namespace qv::client;

std::string Number(double value) { return NumberText(value, kValueDigits); }

std::string Measurements() {
    std::string json = "[";
    for (const MeasurementItem& item : MeasurementItems()) {
        if (json.size() > 1) json += ",";
        json += "{\"bit\":" + std::to_string(item.bit) + ",\"key\":" + JsonString(item.key) +
                ",\"unit\":" + JsonString(item.unit) + "}";
    }
    return json + "]";
}

template <typename Scale>
std::string Steps(int highest, Scale scale) {
    std::string json = "[";
    for (int i = 0; i <= highest; ++i) json += (i ? "," : "") + Number(scale(i));
    return json + "]";
}

std::string ProbeFactors() {
    std::string json = "{";
    for (const int code : kProbeCodes) {
        if (json.size() > 1) json += ",";
        json += "\"" + std::to_string(code) + "\":" + Number(ProbeFactor(code));
    }
    return json + "}";
}

}  // namespace

int main() {
    std::cout << "{\"measurements\":" << Measurements()
              << ",\"volts_per_div\":" << Steps(kHighestVoltsIndex, VoltsPerDivision)
              << ",\"seconds_per_div\":" << Steps(kHighestTimeIndex, SecondsPerDivision)
              << ",\"probe_factors\":" << ProbeFactors() << "}\n";
    return 0;
}
