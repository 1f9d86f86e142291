// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/engineering_value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qv/client/errors.h"

namespace qv::client {
namespace {

struct Prefix {
    std::string_view symbol;
    double factor;
};

// "µ" is two bytes in UTF-8; "u" is the form a keyboard has.
constexpr Prefix kPrefixes[] = {{"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6}, {"\xC2\xB5", 1e-6}, {"m", 1e-3},
                                {"k", 1e3},   {"K", 1e3},  {"M", 1e6},  {"G", 1e9}};

bool EndsWith(std::string_view text, std::string_view tail) {
    return !tail.empty() && text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

[[noreturn]] void Refuse(std::string_view text, std::string_view unit, std::string_view what) {
    throw RequestError(RequestDetails(Field::kNumber, Problem::kMalformed, std::string(text))
                           .InUnit(std::string(unit))
                           .About(std::string(what)));
}

}  // namespace

double ParseEngineering(std::string_view text, std::string_view unit, std::string_view what) {
    std::string_view rest = text;
    if (EndsWith(rest, unit)) rest.remove_suffix(unit.size());
    double factor = 1.0;
    for (const Prefix& p : kPrefixes) {
        if (EndsWith(rest, p.symbol)) {
            factor = p.factor;
            rest.remove_suffix(p.symbol.size());
            break;
        }
    }
    // strtod alone would take "inf", "nan", hex floats and leading blanks:
    // only plain decimal notation is a value here.
    if (rest.empty() || rest.find_first_not_of("0123456789.eE+-") != std::string_view::npos) Refuse(text, unit, what);
    const std::string number(rest);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size() || !std::isfinite(value * factor)) Refuse(text, unit, what);
    return value * factor;
}

namespace {

// The value with `digits` significant digits before any prefix is added.
std::string FixedDigits(double scaled, int digits) {
    const double magnitude = std::fabs(scaled);
    const int integerDigits = magnitude >= 1.0 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
    const int decimals = digits > integerDigits ? digits - integerDigits : 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, scaled);
    return buffer;
}

}  // namespace

std::string FormatEngineering(double value, std::string_view unit, int digits) {
    const std::string unitText(unit);
    if (std::isnan(value)) return "--";
    if (std::isinf(value)) return std::string(value < 0 ? "-inf" : "inf") + (unit.empty() ? "" : " " + unitText);
    static constexpr std::string_view kSymbols[] = {"p", "n", "u", "m", "", "k", "M", "G"};
    constexpr int kLowest = -4;
    constexpr int kHighest = 3;
    int group = 0;
    if (value != 0.0) {
        group = static_cast<int>(std::floor(std::log10(std::fabs(value)) / 3.0));
        group = std::clamp(group, kLowest, kHighest);
    }
    std::string number = FixedDigits(value / std::pow(1000.0, group), digits);
    // Rounding to the digits shown may carry into the next prefix: 999.96 -> 1.000 k.
    if (std::fabs(std::strtod(number.c_str(), nullptr)) >= 1000.0 && group < kHighest) {
        ++group;
        number = FixedDigits(value / std::pow(1000.0, group), digits);
    }
    const std::string prefix(kSymbols[group - kLowest]);
    if (unit.empty()) return number + prefix;
    return number + " " + prefix + unitText;
}

}  // namespace qv::client
