// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/waveform_csv.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "qv/client/errors.h"

namespace qv::client {
namespace {

// Turns waveform text into one period of ArbitraryWave points. ParseWaveformCsv hands the text to
// ReadValues, which walks it line by line, skips blank and # lines, splits the rest at kSeparators
// and gathers numbers from -1 to 1 in reading order, so one row or one column of values gives the
// same wave. Bad input ends the parse with a RequestError. The gathered values are then fitted to
// the fixed point count by linear interpolation.
constexpr std::string_view kSeparators = ",; \t\r";

// A line of blanks counts as a comment too, so it leaves the header chance in ReadValues unused. A
// line of bare commas does not: it yields no fields and still uses that chance up.
bool IsComment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}

// The fields of one line, empty ones dropped.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(kSeparators, at);
        if (start == std::string_view::npos) break;
        std::size_t end = line.find_first_of(kSeparators, start);
        if (end == std::string_view::npos) end = line.size();
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

bool ToNumber(std::string_view field, double& value) {
    // Keeps out forms strtod would take, such as inf, nan and hex. Text like 1-2 passes here and
    // fails the end check below.
    if (field.empty() || field.size() > 64 || field.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
        return false;
    }
    const std::string text(field);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // 1e999 becomes infinity in strtod, so only the finite check refuses it.
    return end == text.c_str() + text.size() && std::isfinite(value);
}

[[noreturn]] void Refuse(std::size_t lineNumber, Problem problem, std::string given) {
    throw RequestError(RequestDetails(Field::kWaveform, problem, std::move(given))
                           .Within(-1.0, 1.0)
                           .AtLine(static_cast<int>(lineNumber)));
}

std::vector<double> ReadValues(std::string_view text) {
    std::vector<double> values;
    bool headerAllowed = true;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        // On the last line end is text.size(), so this steps past the size and ends the loop.
        at = end + 1;
        ++lineNumber;
        if (IsComment(line)) continue;
        const std::vector<std::string_view> fields = Fields(line);
        double first = 0.0;
        if (headerAllowed && !fields.empty() && !ToNumber(fields.front(), first)) {
            headerAllowed = false;
            continue;
        }
        headerAllowed = false;
        for (std::string_view field : fields) {
            double value = 0.0;
            if (!ToNumber(field, value)) {
                Refuse(lineNumber, Problem::kMalformed, std::string(field.substr(0, 32)));
            }
            if (value < -1.0 || value > 1.0) Refuse(lineNumber, Problem::kOutOfRange, std::string(field));
            // Tested before the push, so exactly kMaxWaveFileValues values are still accepted.
            if (values.size() == kMaxWaveFileValues) {
                Refuse(lineNumber, Problem::kTooManyValues, std::to_string(kMaxWaveFileValues));
            }
            values.push_back(value);
        }
    }
    return values;
}

}  // namespace

ArbitraryWave ParseWaveformCsv(std::string_view text) {
    const std::vector<double> values = ReadValues(text);
    if (values.size() < 2) {
        throw RequestError(RequestDetails(Field::kWaveform, Problem::kTooFewValues, std::to_string(values.size()))
                               .Within(2.0, kMaxWaveFileValues));
    }
    ArbitraryWave wave{};
    const double step = static_cast<double>(values.size()) / kArbitraryWavePoints;
    for (int k = 0; k < kArbitraryWavePoints; ++k) {
        const double position = k * step;
        const std::size_t below = static_cast<std::size_t>(position);
        const double fraction = position - static_cast<double>(below);
        const double a = values[below];
        // The last value joins back to the first, as the wave repeats. With values 0 and 1, three
        // quarters along, position is 1.5, a is 1, b wraps to 0 and the point is 0.5.
        const double b = values[(below + 1) % values.size()];
        wave[k] = static_cast<float>(a + (b - a) * fraction);
    }
    return wave;
}

}  // namespace qv::client
