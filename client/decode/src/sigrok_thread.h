// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The one thread of the process that calls libsigrokdecode: it initialises
// the library (and its Python) when it starts and runs the jobs handed to
// it one after the other. It is never stopped: ending the embedded Python
// at exit, with decoder threads it may still know, is what sigrok's own
// programs avoid as well.
#pragma once

#include <functional>
#include <string>

namespace qv::decode::detail {

// Runs `job` on the libsigrokdecode thread and waits for it. `job` gets the
// library's start-up error (empty when it is ready).
void RunOnSigrokThread(const std::function<void(const std::string& startError)>& job);

}  // namespace qv::decode::detail
