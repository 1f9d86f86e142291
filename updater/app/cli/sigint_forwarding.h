// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// While one of these lives, SIGINT no longer ends the process: it posts
// RunEvent::Interrupted to the pipe, and the headless run decides what an
// interrupt means (Stop in batch mode, the end otherwise).
#pragma once

#include <signal.h>

#include "run_events.h"

namespace qv::updater {

class SigintForwarding {
public:
    explicit SigintForwarding(const RunEventPipe& events);
    // The previous SIGINT action comes back.
    ~SigintForwarding();
    SigintForwarding(const SigintForwarding&) = delete;
    SigintForwarding& operator=(const SigintForwarding&) = delete;

private:
    struct sigaction previous_ {};
};

}  // namespace qv::updater
