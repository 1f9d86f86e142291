// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the headless run's main thread waits for. Everything that can end the
// run reaches it through one pipe: the SIGINT handler, which may do nothing
// but write(), and the worker thread, which reports its pauses.
#pragma once

#include <optional>

namespace qv::updater {

enum class RunEvent : char {
    Interrupted = 'I',        // SIGINT
    Finished = 'F',           // paused after "Upgrade completed"
    Halted = 'H',             // paused after a halt
    DeviceTypeUnknown = 'D',  // an instrument waits in DFU mode and its type cannot be asked
};

class RunEventPipe {
public:
    RunEventPipe();
    ~RunEventPipe();
    RunEventPipe(const RunEventPipe&) = delete;
    RunEventPipe& operator=(const RunEventPipe&) = delete;

    // False when the pipe could not be made.
    bool ok() const { return readFd_ >= 0; }
    // Async-signal-safe: one write() on a non-blocking pipe.
    void Post(RunEvent event) const noexcept;
    // The next event, or nullopt when none came within `timeoutMs`.
    std::optional<RunEvent> Wait(int timeoutMs) const;
    int writeFd() const { return writeFd_; }

private:
    int readFd_ = -1;
    int writeFd_ = -1;
};

}  // namespace qv::updater
