// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Which instrument the window shows: opened from the command line, the
// picker or the one remembered from the last run; each one opened is
// remembered for the next.
#pragma once

#include <QObject>

#include <optional>

#include "acquisition_worker.h"

class QWidget;

namespace qvscope {

class InstrumentSession;
class StatusLineController;
class ViewerSettings;

class ConnectionController : public QObject {
    Q_OBJECT
public:
    // The picker opens over `window`.
    ConnectionController(InstrumentSession* session, ViewerSettings* settings, StatusLineController* status,
                         QWidget* window, QObject* parent = nullptr);

    void Open(const InstrumentTarget& target);
    void Close();
    // Closes the instrument shown and opens the one picked, if any.
    void Choose();
    std::optional<InstrumentTarget> Remembered() const;

private:
    InstrumentSession* session_;
    ViewerSettings* settings_;
    StatusLineController* status_;
    QWidget* window_;
};

}  // namespace qvscope
