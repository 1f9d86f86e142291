// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The generator dock's controller: applies the dock's request, downloads an
// arbitrary wave, and shows what the instrument reads back after each.
#pragma once

#include <QObject>

namespace qvscope {

class GeneratorPanel;
class InstrumentSession;

class GeneratorController : public QObject {
    Q_OBJECT
public:
    GeneratorController(InstrumentSession* session, GeneratorPanel* panel, QObject* parent = nullptr);
};

}  // namespace qvscope
