// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/client/dmm_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "qv/client/number_text.h"
#include "qv/portable/local_time.h"
#include "qv/portable/utf8_path.h"

namespace qv::client {
namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

long long SecondsOfDate(const LocalTimeStamp& stamp) {
    return DaysFromCivil(stamp.year, stamp.month, stamp.day) * 86400 + stamp.hour * 3600 + stamp.minute * 60 +
           stamp.second;
}

// The UTC date of `seconds` since the epoch, for a zone that cannot be read.
LocalTimeStamp UtcStampOf(long long seconds) {
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // The inverse of DaysFromCivil.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    LocalTimeStamp stamp;
    stamp.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    stamp.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    stamp.year = static_cast<int>(yearOfEra + era * 400 + (stamp.month <= 2 ? 1 : 0));
    stamp.hour = static_cast<int>(rest / 3600);
    stamp.minute = static_cast<int>(rest / 60 % 60);
    stamp.second = static_cast<int>(rest % 60);
    return stamp;
}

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
    if (millisecond < 0) {
        millisecond += 1000;
        --seconds;
    }
    LocalTimeStamp stamp = UtcStampOf(seconds);
    if (const std::optional<std::tm> local = portable::LocalTime(static_cast<std::time_t>(seconds))) {
        stamp = LocalTimeStamp{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                               local->tm_min,        local->tm_sec,     0,              0};
        stamp.utcOffsetMinutes = static_cast<int>((SecondsOfDate(stamp) - seconds) / 60);
    }
    stamp.millisecond = millisecond;
    return stamp;
}

std::string IsoTimeText(const LocalTimeStamp& stamp) {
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
    out.flush();
}

DmmLogFile::DmmLogFile(const std::filesystem::path& path, DmmLogExisting existing, SteadyClock::time_point opened)
    : path_(path), opened_(opened) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (exists && existing == DmmLogExisting::kRefuse) {
        throw DmmLogError(PathText(path) + " exists already", true);
    }
    const bool append = exists && existing == DmmLogExisting::kAppend && std::filesystem::file_size(path, error) > 0;
    out_.open(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out_) throw DmmLogError("cannot write " + PathText(path) + ": " + std::strerror(errno), false);
    if (!append) WriteDmmLogHeader(out_);
}

void DmmLogFile::Write(const std::optional<DmmReading>& reading, std::chrono::system_clock::time_point wallTime,
                       SteadyClock::time_point steadyTime) {
    const double elapsed = std::chrono::duration<double>(steadyTime - opened_).count();
    WriteDmmLogEntry(DmmLogEntry{LocalTimeStampOf(wallTime), elapsed, reading}, out_);
    if (!out_) throw DmmLogError("cannot write " + PathText(path_) + ": " + std::strerror(errno), false);
    ++lines_;
}

}  // namespace qv::client
