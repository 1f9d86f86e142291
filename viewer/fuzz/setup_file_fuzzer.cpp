// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Any bytes as a setup file: refused with a reason or taken, never a crash;
// every section read as the window reads it, and the scope's changes only
// ever codes its table takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "scope_setting_table.h"
#include "setup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qvscope;
    const ParsedSetup parsed =
        ParseSetupFile(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!parsed.refusal.isEmpty()) {
        if (!parsed.sections.isEmpty()) std::abort();
        return 0;
    }
    ProcessingOf(parsed.sections.value("processing").toObject(), {});
    GeneratorOf(parsed.sections.value("generator").toObject(), {});
    LayoutOf(parsed.sections.value("layout").toObject());
    for (const SettingChange& change : ChangesToSetup(SavedCodesOf(parsed.sections.value("scope").toObject()), {})) {
        const ScopeSettingRow& row = RowOf(change.setting);
        if (row.control == SettingControl::kNumber && (change.value < row.low || change.value > row.high)) std::abort();
    }
    return 0;
}
