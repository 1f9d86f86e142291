// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/dmm_log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "qv/client/number_text.h"
#include "qv/portable/local_time.h"
#include "qv/portable/utf8_path.h"

namespace qv::client {
namespace {

// Seconds since the epoch of the calendar time in `stamp`, read as if it were UTC.
long long SecondsOfDate(const LocalTimeStamp& stamp) {
    using namespace std::chrono;
    // Days since 1970-01-01 without any time zone, which is what lets the caller compare local
    // calendar fields with true UTC seconds.
    const sys_days date{year{stamp.year} / stamp.month / stamp.day};
    // The long long factor keeps the product from overflowing a narrower day count. 1970-01-02
    // 01:00:00 gives 86400 + 3600 = 90000.
    return date.time_since_epoch().count() * 86400LL + stamp.hour * 3600 + stamp.minute * 60 + stamp.second;
}

// The UTC date of `seconds` since the epoch, for a zone that cannot be read.
LocalTimeStamp UtcStampOf(long long seconds) {
    using namespace std::chrono;
    const sys_seconds when{std::chrono::seconds{seconds}};
    // Rounds down rather than towards zero, so the time of day is not negative before 1970: -1
    // second becomes 23:59:59 on 1969-12-31.
    const sys_days date = floor<days>(when);
    const year_month_day ymd{date};
    const hh_mm_ss<std::chrono::seconds> time{when - date};
    LocalTimeStamp stamp;
    stamp.year = static_cast<int>(ymd.year());
    stamp.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    stamp.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    stamp.hour = static_cast<int>(time.hours().count());
    stamp.minute = static_cast<int>(time.minutes().count());
    stamp.second = static_cast<int>(time.seconds().count());
    return stamp;
}

// A reading that is absent and one that is over range both leave the value field empty in the log;
// this word tells them apart.
const char* StateName(const std::optional<DmmReading>& reading) {
    if (!reading) return "missing";
    return reading->overRange ? "over_range" : "ok";
}

std::string PathText(const std::filesystem::path& path) { return portable::Utf8OfPath(path); }

}  // namespace

LocalTimeStamp LocalTimeStampOf(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const long long milliseconds = duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    long long seconds = milliseconds / 1000;
    int millisecond = static_cast<int>(milliseconds % 1000);
    // Division and remainder round towards zero, so a time before 1970 gives a negative remainder.
    // Borrowing one second puts it back in 0..999: -1 ms becomes second -1 and millisecond 999.
    if (millisecond < 0) {
        millisecond += 1000;
        --seconds;
    }
    // The UTC date stands if the local time cannot be found; otherwise the fields are replaced
    // below.
    LocalTimeStamp stamp = UtcStampOf(seconds);
    if (const std::optional<std::tm> local = portable::LocalTime(static_cast<std::time_t>(seconds))) {
        // std::tm counts years from 1900 and months from 0. The two trailing zeros are filled in
        // afterwards.
        stamp = LocalTimeStamp{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                               local->tm_min,        local->tm_sec,     0,              0};
        // The local fields read as UTC run ahead of the true seconds by the zone's offset,
        // daylight saving included. Two hours east of UTC the difference is 7200 s, giving 120
        // minutes.
        stamp.utcOffsetMinutes = static_cast<int>((SecondsOfDate(stamp) - seconds) / 60);
    }
    stamp.millisecond = millisecond;
    return stamp;
}

std::string IsoTimeText(const LocalTimeStamp& stamp) {
    // The sign is printed separately, since dividing a negative offset would put a minus into both
    // hours and minutes. An offset of -210 becomes "-03:30".
    const int offset = stamp.utcOffsetMinutes < 0 ? -stamp.utcOffsetMinutes : stamp.utcOffsetMinutes;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", stamp.year, stamp.month,
                  stamp.day, stamp.hour, stamp.minute, stamp.second, stamp.millisecond,
                  stamp.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

void WriteDmmLogHeader(std::ostream& out) {
    out << "time,elapsed_s,function,value,unit,shown,state\n";
    out.flush();
}

// Writes the same seven fields whatever the reading. Over range keeps the function and unit but
// leaves the value empty and shows "OL"; a missing reading leaves all four middle fields empty.
void WriteDmmLogEntry(const DmmLogEntry& entry, std::ostream& out) {
    out << IsoTimeText(entry.time) << ',' << NumberText(entry.elapsedSeconds, 6) << ',';
    if (const std::optional<DmmReading>& reading = entry.reading) {
        const DmmFunction function = DmmFunctionOf(reading->function);
        const bool ok = !reading->overRange;
        out << function.key << ',' << (ok ? NumberText(reading->value, kValueDigits) : "") << ',' << function.unit
            << ',' << (ok ? FormatDmmValue(reading->value, function.unit) : "OL");
    } else {
        out << ",,,";
    }
    out << ',' << StateName(entry.reading) << '\n';
    // Flushing after each line hands it to the system at once, and lets the caller see a write
    // failure in the stream's state for this very entry.
    out.flush();
}

DmmLogFile::DmmLogFile(const std::filesystem::path& path, DmmLogExisting existing, SteadyClock::time_point opened)
    : path_(path), opened_(opened) {
    std::error_code error;
    // The existence check comes before the open, because opening with trunc would already have
    // emptied a file that is to be refused.
    const bool exists = std::filesystem::exists(path, error);
    if (exists && existing == DmmLogExisting::kRefuse) {
        throw DmmLogError(PathText(path) + " exists already", true);
    }
    // An existing but empty file does not count as appending, so it still gets its header. A file
    // with content is continued without a second one.
    const bool append = exists && existing == DmmLogExisting::kAppend && std::filesystem::file_size(path, error) > 0;
    // Binary mode keeps the line ends as a bare line feed on Windows too.
    out_.open(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out_) throw DmmLogError("cannot write " + PathText(path) + ": " + std::strerror(errno), false);
    if (!append) WriteDmmLogHeader(out_);
}

void DmmLogFile::Write(const std::optional<DmmReading>& reading, std::chrono::system_clock::time_point wallTime,
                       SteadyClock::time_point steadyTime) {
    // Elapsed time comes from the steady clock, so setting the computer's clock during a log does
    // not bend it. It counts from this opening, so lines appended to an older file start near zero
    // again.
    const double elapsed = std::chrono::duration<double>(steadyTime - opened_).count();
    WriteDmmLogEntry(DmmLogEntry{LocalTimeStampOf(wallTime), elapsed, reading}, out_);
    if (!out_) throw DmmLogError("cannot write " + PathText(path_) + ": " + std::strerror(errno), false);
    // Reached only after a successful write, so failed entries are not counted, nor is the header.
    ++lines_;
}

}  // namespace qv::client
