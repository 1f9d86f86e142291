// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/multimeter.h"

#include <QVHardDll.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "qv/client/engineering_value.h"
#include "qv/client/number_text.h"

namespace qv::client {
namespace {

// The meter's display has four digits; a reading never carries more.
constexpr int kMeterDigits = 4;

// Whether `digits` significant digits give `value` back.
bool HoldsWithDigits(double value, int digits) {
    // With %e the precision counts the digits after the point, hence digits - 1. For 1.23, two
    // digits give 1.2 and fail, three give it back. The relative tolerance absorbs binary
    // rounding, and 0 holds with one digit.
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    return std::abs(std::strtod(text, nullptr) - value) <= std::abs(value) * 1e-9;
}

// Lookups go by number or key, so the order only affects the list of keys. The keys are also
// written to CSV and JSON, so changing one changes the output.
constexpr DmmFunction kFunctions[kDmmFunctionCount] = {
    {QV_DMM_DC_VOLTAGE, "DC voltage", "dcv", "V"},
    {QV_DMM_AC_VOLTAGE, "AC voltage", "acv", "V"},
    {QV_DMM_DC_CURRENT, "DC current", "dca", "A"},
    {QV_DMM_AC_CURRENT, "AC current", "aca", "A"},
    {QV_DMM_RESISTANCE, "resistance", "ohm", "Ohm"},
    {QV_DMM_CAPACITANCE, "capacitance", "cap", "F"},
    {QV_DMM_DIODE, "diode", "diode", "V"},
    {QV_DMM_CONTINUITY, "continuity", "cont", "Ohm"},
    {QV_DMM_FREQUENCY, "frequency", "freq", "Hz"},
    {QV_DMM_DUTY, "duty cycle", "duty", "%"},
    {QV_DMM_TEMPERATURE, "temperature", "temp", "degC"},
};

}  // namespace

DmmFunction DmmFunctionOf(int number) {
    for (const DmmFunction& f : kFunctions) {
        if (f.number == number) return f;
    }
    // An unknown number keeps its value under the key "function", which WriteDmmReading recognises
    // to add the number to the name.
    return DmmFunction{number, "function", "function", ""};
}

// Keys are tried first, then a number. A number without a table entry is accepted, so functions
// not named here can still be selected.
std::optional<DmmFunction> FindDmmFunction(std::string_view text) {
    for (const DmmFunction& f : kFunctions) {
        if (f.key == text) return f;
    }
    int number = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "12x" stops early and is refused, as are an empty text, -1
    // and 256.
    if (error == std::errc() && end == text.data() + text.size() && number >= 0 && number <= 255) {
        return DmmFunctionOf(number);
    }
    return std::nullopt;
}

std::string DmmFunctionKeys() {
    std::string keys;
    for (const DmmFunction& f : kFunctions) keys += (keys.empty() ? "" : ", ") + std::string(f.key);
    return keys + " or a number 0..255";
}

std::string FormatDmmValue(double value, std::string_view unit) {
    // Finds the fewest digits that give the value back, up to the display's four: 1.5 needs two,
    // 1.23456 stops at four. NaN and infinity leave the loop at once.
    int digits = 1;
    while (digits < kMeterDigits && std::isfinite(value) && !HoldsWithDigits(value, digits)) ++digits;
    return FormatEngineering(value, unit, digits);
}

void WriteDmmHeader(DmmFormat format, std::ostream& out) {
    // Only CSV has a header; the column order must match the kCsv case in WriteDmmReading.
    if (format == DmmFormat::kCsv) out << "time_s,function,name,value,unit,over_range\n";
}

void WriteDmmReading(const DmmReading& reading, DmmFormat format, std::ostream& out) {
    const DmmFunction function = DmmFunctionOf(reading.function);
    switch (format) {
        case DmmFormat::kText: {
            std::string name(function.name);
            if (function.key == "function") name.append(" ").append(std::to_string(reading.function));
            out << name << "  " << (reading.overRange ? "OL " + std::string(function.unit)
                                                       : FormatDmmValue(reading.value, function.unit))
                << '\n';
            break;
        }
        // Over range leaves the value column empty and sets the last one to 1, so the number of
        // columns stays the same.
        case DmmFormat::kCsv:
            out << NumberText(reading.secondsSinceStart, 6) << ',' << reading.function << ',' << function.key << ','
                << (reading.overRange ? "" : NumberText(reading.value, kValueDigits)) << ',' << function.unit << ','
                << (reading.overRange ? 1 : 0) << '\n';
            break;
        case DmmFormat::kJson:
            // Writes one complete object per line; an over-range value is null, and the flag tells
            // why.
            out << "{\"time_s\":" << NumberText(reading.secondsSinceStart, 6) << ",\"function\":" << reading.function
                << ",\"name\":\"" << function.key << "\",\"value\":"
                << (reading.overRange ? "null" : NumberText(reading.value, kValueDigits)) << ",\"unit\":\""
                << function.unit << "\",\"over_range\":" << (reading.overRange ? "true" : "false") << "}\n";
            break;
    }
    // Lets a reader of a pipe or file see each reading as it is taken.
    out.flush();
}

void SelectDmmFunction(const Instrument& instrument, int function) {
    instrument.Check(dsoSetDMMType(instrument.slot(), static_cast<uint16_t>(function)), "dsoSetDMMType");
}

// The function comes from the meter's own answer, not from the last selection, so value and unit
// belong together even after a change at the instrument.
DmmReading ReadDmm(const Instrument& instrument, double secondsSinceStart) {
    double value = 0.0;
    int16_t function = 0;
    int16_t overRange = 0;
    instrument.Check(dsoGetDMMData(instrument.slot(), &value, &function, &overRange), "dsoGetDMMData");
    return DmmReading{secondsSinceStart, function, value, overRange != 0};
}

}  // namespace qv::client
