// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The update run's log: every line of the workflow, the service client and the
// DFU engine goes through here, stamped "%02d:%02d:%02d  %s" with the local
// time of day, and reaches the window's list (or standard output) whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qv/updater/workflow_clock.h"

namespace qv::updater {

// "HH:MM:SS  text": two-digit fields, two spaces. Control characters inside
// the text are kept as they are.
std::string FormatLogLine(TimeOfDay time, std::string_view text);

// How a finished log line is shown where a line break or a carriage return
// would garble it (a terminal, a list of items): each line of its text, split
// at line feeds and carriage returns with the empty ones dropped, behind the
// line's own time stamp. A text with no line at all gives the stamp alone.
std::vector<std::string> DisplayLines(std::string_view line);

// Receives finished log lines; may be called from the worker thread.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void AppendLogLine(const std::string& line) = 0;
};

class UpdateLog {
public:
    UpdateLog(LogSink& sink, WorkflowClock& clock) : sink_(sink), clock_(clock) {}
    // Stamps `text` with the time of day and hands the line to the sink.
    void Append(std::string_view text);

private:
    LogSink& sink_;
    WorkflowClock& clock_;
};

}  // namespace qv::updater
