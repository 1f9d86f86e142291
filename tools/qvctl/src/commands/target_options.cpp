// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "target_options.h"

#include <QVHardDll.h>

#include "errors.h"

namespace qvctl {

void AddTargetOptions(CLI::App& command, TargetOptions& options) {
    command.add_option("--slot", options.slot,
                       "Library slot 0.." + std::to_string(QV_SLOT_COUNT - 1) + " (USB: the N-th instrument found)")
        ->check(CLI::Range(0, QV_SLOT_COUNT - 1));
    command.add_option("--tcp", options.tcp, "Instrument over TCP, HOST:PORT (host names accepted)")
        ->expected(1);
}

Instrument OpenTarget(const TargetOptions& options) {
    if (options.tcp.size() > 1) throw UsageError("--tcp: give one instrument");
    InstrumentTarget target{std::nullopt, options.slot};
    if (!options.tcp.empty()) target.tcp = ResolveTcpTarget(options.tcp.front());
    return Instrument::Open(target);
}

}  // namespace qvctl
