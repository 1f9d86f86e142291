// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The window's part in a headless run: log lines on standard output, the
// option boxes fixed by the command line, the device-type question answered by
// --device-type or on the terminal.
#pragma once

#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>

#include "../updater_options.h"
#include "qv/updater/workflow_view.h"
#include "run_events.h"
#include "terminal_progress.h"

namespace qv::updater {

struct CommandLineIo {
    int input = STDIN_FILENO;  // the terminal the device-type question is asked on, if it is one
    std::FILE* out = stdout;   // log lines
    std::FILE* err = stderr;   // prompts and the program's own messages
    TerminalProgress* progress = nullptr;  // a bar on the terminal, erased before each log line
};

class CommandLineView final : public WorkflowView {
public:
    // `notify` receives Finished and Halted when the worker pauses, and
    // DeviceTypeUnknown (once) when the question cannot be asked. Called on
    // the worker thread.
    CommandLineView(const UpdaterOptions& options, CommandLineIo io, std::function<void(RunEvent)> notify);

    // The line as it stands (a text holding '\n' prints as is), then a line
    // feed; flushed at once so that a reader sees every line as it happens.
    void AppendLogLine(const std::string& line) override;
    OptionBoxes Options() override;
    void EnableOptions(bool) override {}
    void EnableStart(bool) override {}
    // --device-type answers. Else, on a terminal, the question is asked in
    // the current language (an empty answer is A, end of input is no answer).
    // With no terminal: a message on `err` and DeviceTypeUnknown, once; the
    // worker is then held in the question (at most kQuestionHoldMs) until
    // ReleaseQuestion, so that it cannot go round and ask again before the
    // run has ended it. No answer.
    DeviceTypeAnswer AskDeviceType() override;
    void WorkflowPaused(PauseReason reason) override;

    // Lets a worker held in the unanswerable question go (after End).
    void ReleaseQuestion();

    static constexpr unsigned kQuestionHoldMs = 10000;

private:
    DeviceTypeAnswer AskOnTerminal();

    OptionBoxes boxes_;
    std::optional<DeviceTypeAnswer> deviceType_;
    CommandLineIo io_;
    std::function<void(RunEvent)> notify_;
    bool unknownTypeReported_ = false;  // worker thread only
    std::mutex releaseMutex_;
    std::condition_variable releaseChanged_;
    bool released_ = false;
};

}  // namespace qv::updater
