// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/updater/update_log.h"

#include <algorithm>
#include <cstdio>

namespace qv::updater {

std::string FormatLogLine(TimeOfDay time, std::string_view text) {
    // Room for three fields of any int value (11 characters each).
    char stamp[48];
    const int length = std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d  ", time.hour, time.minute, time.second);
    std::string line(stamp, length > 0 ? static_cast<std::size_t>(length) : 0);
    line.append(text);  // appended whole: tabs, line feeds and zero bytes stay
    return line;
}

std::vector<std::string> DisplayLines(std::string_view line) {
    // FormatLogLine ends the stamp with the first two spaces.
    const std::size_t gap = line.find("  ");
    const std::size_t textStart = gap == std::string_view::npos ? 0 : gap + 2;
    const std::string_view stamp = line.substr(0, textStart);
    std::vector<std::string> lines;
    std::string_view rest = line.substr(textStart);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        if (end > 0) lines.push_back(std::string(stamp).append(rest.substr(0, end)));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (lines.empty()) lines.emplace_back(stamp.substr(0, stamp.find_last_not_of(' ') + 1));
    return lines;
}

void UpdateLog::Append(std::string_view text) { sink_.AppendLogLine(FormatLogLine(clock_.Now(), text)); }

}  // namespace qv::updater
