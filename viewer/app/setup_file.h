// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A whole setup as one JSON file: a format name, a version, and one object
// per part of the window under the part's name:
//
//   {"format": "qvscope-setup", "version": 1,
//    "scope": {"channelOn1": 1, "voltsDiv1": 6, ..., "timeDiv": 16, ...},
//    "generator": {...}, "processing": {...}, "layout": {...}, "multimeter": {...}}
//
// A file of a later version, or one that is not a setup, is refused with the
// reason; a section no part here knows is ignored, and so is a key a part
// does not know. The sections of the scope, generator, processing and dock
// layout are read and written here; every other part's section by the part
// (its SaveSetup/LoadSetup).
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

#include "frame_processor.h"
#include "generator_panel.h"
#include "scope_setup.h"

namespace qvscope {

inline constexpr int kSetupVersion = 1;

// The file's bytes of `sections`, with the format name and version.
QByteArray SetupFileBytes(const QJsonObject& sections);

struct ParsedSetup {
    QJsonObject sections;  // only the members that are objects
    QString refusal;       // why the file is not taken; empty when it is
};
ParsedSetup ParseSetupFile(const QByteArray& bytes);

QJsonObject ScopeSection(const qv::client::ScopeSettings& settings);
// The integer members; anything else is left out.
SavedCodes SavedCodesOf(const QJsonObject& section);

QJsonObject ProcessingSection(const ProcessingOptions& options);
// `current` with each member of `section` that is well formed.
ProcessingOptions ProcessingOf(const QJsonObject& section, ProcessingOptions current);

QJsonObject GeneratorSection(const GeneratorFields& fields);
GeneratorFields GeneratorOf(const QJsonObject& section, GeneratorFields current);

// The docks' places as QMainWindow::saveState gives them.
QJsonObject LayoutSection(const QByteArray& state);
std::optional<QByteArray> LayoutOf(const QJsonObject& section);

}  // namespace qvscope
