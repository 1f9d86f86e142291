// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Requests from outside to end a program in order: Ctrl+C (SIGINT), SIGTERM
// and, for a waiting program, SIGHUP on POSIX; Ctrl+C, Ctrl+Break, the
// console's close and the session's end through a console control handler on
// Windows. SIGUSR1, where it exists, is a waiting program's "do the one extra
// thing" request.
//
// Two ways to take them, one per program: a flag the program polls between
// steps (CatchStopRequests), or a wait in the main thread while other
// threads work (TakeProgramSignals, then WaitForProgramSignal).
#pragma once

namespace qv::portable {

// From now on a stop request sets the flag StopRequested reads instead of
// ending the program.
void CatchStopRequests();
bool StopRequested();

enum class ProgramSignal { kStop, kUser };

// Asks the program `processId` to stop as a stop request from outside does:
// SIGTERM on POSIX; on Windows, which has no such signal, through an event
// of that program's own (Local\qv-stop-request-PID) that a program taking
// its stop requests here listens to beside its console. False when the
// program takes none this way (or is gone).
bool RequestStop(int processId);

// Call in the main thread before any other thread starts: the requests are
// then held for WaitForProgramSignal (threads started later inherit that).
void TakeProgramSignals();
// Waits for the next request. kUser only where SIGUSR1 exists.
ProgramSignal WaitForProgramSignal();

}  // namespace qv::portable
