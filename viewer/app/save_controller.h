// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The File menu's saving: the frame shown as CSV or NPY, the window as PNG,
// each asked for a file name and its outcome noted in the status line.
#pragma once

#include <QObject>
#include <QString>

#include "frame_export.h"

class QWidget;

namespace qvscope {

class InstrumentSession;
class StatusLineController;

class SaveController : public QObject {
    Q_OBJECT
public:
    // `window` is what the PNG shows and what the dialogs belong to.
    SaveController(InstrumentSession* session, QWidget* window, StatusLineController* status,
                   QObject* parent = nullptr);

    // Throws RunError when the file cannot be written or no frame is shown.
    void SaveFrame(const QString& path, FrameFileFormat format) const;
    bool SavePng(const QString& path) const;

    void AskSaveFrame(FrameFileFormat format);
    void AskSavePng();

private:
    InstrumentSession* session_;
    QWidget* window_;
    StatusLineController* status_;
};

}  // namespace qvscope
