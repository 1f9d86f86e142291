#include "qv/updater/update_log.h"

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

void UpdateLog::Append(std::string_view text) { sink_.AppendLogLine(FormatLogLine(clock_.Now(), text)); }

}  // namespace qv::updater
