// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The multimeter log qvctl dmm --log and qvscope's "Log to CSV..." write: a
// CSV file with a header line and one line per reading,
//
//   time,elapsed_s,function,value,unit,shown,state
//   2027-01-04T03:35:26.123+01:00,0.25,dcv,-0.001234,V,-1.234 mV,ok
//
// time       the local time of the reading, ISO 8601 with milliseconds and
//            the UTC offset
// elapsed_s  seconds since the log started (a steady clock: a change of the
//            system's time moves `time`, not this)
// function   the function's key (FindDmmFunction); empty when missing
// value      the reading in the function's SI unit; empty unless state is ok
// unit       the function's unit
// shown      the meter's text: the value as FormatDmmValue gives it, "OL"
//            when over range, empty when missing
// state      ok, over_range, or missing (no reading came: the meter did not
//            answer)
//
// Each line is flushed as it is written, so a program that dies loses none.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "qv/client/multimeter.h"

namespace qv::client {

// A wall-clock instant as the log writes it.
struct LocalTimeStamp {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int utcOffsetMinutes = 0;  // east of UTC positive
};

// `when` in the local time zone; the UTC time when the zone cannot be read.
LocalTimeStamp LocalTimeStampOf(std::chrono::system_clock::time_point when);
// "2027-01-04T03:35:26.123+01:00"
std::string IsoTimeText(const LocalTimeStamp& stamp);

struct DmmLogEntry {
    LocalTimeStamp time;
    double elapsedSeconds = 0.0;
    std::optional<DmmReading> reading;  // nullopt: missing
};

void WriteDmmLogHeader(std::ostream& out);
// One line, flushed.
void WriteDmmLogEntry(const DmmLogEntry& entry, std::ostream& out);

// What to do with a file that is there already.
enum class DmmLogExisting {
    kRefuse,   // throw DmmLogError with exists() true
    kAppend,   // add lines after its own, without a second header
    kReplace,  // start it again
};

class DmmLogError : public std::runtime_error {
public:
    DmmLogError(const std::string& sentence, bool exists) : std::runtime_error(sentence), exists_(exists) {}
    // Whether the file was refused because it is there already.
    bool exists() const { return exists_; }

private:
    bool exists_;
};

// A log being written: elapsed_s counts from the opening.
class DmmLogFile {
public:
    using SteadyClock = std::chrono::steady_clock;

    // Throws DmmLogError when the file is refused or cannot be opened.
    DmmLogFile(const std::filesystem::path& path, DmmLogExisting existing,
               SteadyClock::time_point opened = SteadyClock::now());

    // Throws DmmLogError when the line cannot be written (a full disk).
    void Write(const std::optional<DmmReading>& reading, std::chrono::system_clock::time_point wallTime,
               SteadyClock::time_point steadyTime);
    void Write(const std::optional<DmmReading>& reading) {
        Write(reading, std::chrono::system_clock::now(), SteadyClock::now());
    }
    int linesWritten() const { return lines_; }

private:
    std::filesystem::path path_;
    std::ofstream out_;
    SteadyClock::time_point opened_;
    int lines_ = 0;
};

}  // namespace qv::client
