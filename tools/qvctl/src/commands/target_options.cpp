// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "target_options.h"

#include "errors.h"

namespace qvctl {

void AddTargetOptions(CLI::App& command, TargetOptions& options) {
    command.add_option("--slot", options.slot, "Library slot 0..31 (USB: the N-th instrument found)")
        ->check(CLI::Range(0, 31));
    command.add_option("--tcp", options.tcp, "Instrument over TCP, HOST:PORT (host names accepted)")
        ->expected(1);
}

Instrument OpenTarget(const TargetOptions& options) {
    if (options.tcp.size() > 1) throw UsageError("--tcp: give one instrument");
    if (!options.tcp.empty()) return Instrument::OnTcp(ResolveTcpTarget(options.tcp.front()), options.slot);
    return Instrument::OnUsb(options.slot);
}

}  // namespace qvctl
