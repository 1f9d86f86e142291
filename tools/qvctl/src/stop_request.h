// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Ctrl-C (SIGINT) and SIGTERM (on Windows Ctrl+C, Ctrl+Break and the
// console's close) as a request to end a watch after the current reading
// instead of killing the program mid-exchange.
#pragma once

#include <chrono>

namespace qvctl {

void CatchStopSignals();
bool StopRequested();
// Sleeps up to `duration`, returning early (true) when a stop is requested.
bool SleepUnlessStopped(std::chrono::milliseconds duration);

}  // namespace qvctl
