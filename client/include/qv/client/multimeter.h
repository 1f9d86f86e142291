// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Multimeter readings: the instrument's function numbers with their names and
// units, and the three ways a reading is printed.
#pragma once

#include <QVHardDll.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "qv/client/instrument.h"

namespace qv::client {

struct DmmFunction {
    int number;
    std::string_view name;  // for people
    std::string_view key;   // for --function and machine output
    std::string_view unit;
};

// The functions the instrument names, numbered QV_DMM_DC_VOLTAGE (0) .. kDmmFunctionCount - 1.
inline constexpr int kDmmFunctionCount = QV_DMM_TEMPERATURE + 1;

// The function of `number`; numbers outside the table get a generic entry
// without a unit.
DmmFunction DmmFunctionOf(int number);
// By key ("dcv") or number ("4"); nullopt when neither.
std::optional<DmmFunction> FindDmmFunction(std::string_view text);
std::string DmmFunctionKeys();

struct DmmReading {
    double secondsSinceStart = 0.0;
    int function = 0;
    double value = 0.0;
    bool overRange = false;
};

// A reading with the meter's own digits and no more: 0.0123 V reads
// "12.3 mV", never "12.30 mV". The meter's display has four digits; the
// reading arrives as a number, so a trailing zero it showed (12.30) cannot be
// told from none, and the fewest digits that give the number back are used.
std::string FormatDmmValue(double value, std::string_view unit);

enum class DmmFormat { kText, kCsv, kJson };

void WriteDmmHeader(DmmFormat format, std::ostream& out);
// One line per reading: "DC voltage  -1.234 mV" (the value as
// FormatDmmValue gives it), a csv row, or a JSON object.
void WriteDmmReading(const DmmReading& reading, DmmFormat format, std::ostream& out);

void SelectDmmFunction(const Instrument& instrument, int function);
DmmReading ReadDmm(const Instrument& instrument, double secondsSinceStart);

}  // namespace qv::client
