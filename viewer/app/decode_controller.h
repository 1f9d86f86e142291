// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The decode dock's controller: hands each frame the session shows to the
// decode worker while decoding is on, and shows what comes back in the rows
// under the screen and in the panel's table, whose items it saves as CSV.
#pragma once

#include <QJsonObject>
#include <QObject>

#include <memory>

#include "frame_decode_worker.h"

namespace qvscope {

class DecodePanel;
class DecodeRowsView;
class InstrumentSession;

class DecodeController : public QObject {
    Q_OBJECT
public:
    DecodeController(InstrumentSession* session, DecodePanel* panel, DecodeRowsView* rows, QObject* parent = nullptr);
    ~DecodeController() override;

    DecodeViewOptions Options() const { return options_; }
    void SetOptions(const DecodeViewOptions& options);
    // The decode section of a saved setup (decode_setup.h).
    QJsonObject SaveSetup() const;
    void LoadSetup(const QJsonObject& section);

    // Writes the table's items; false (and says why in `error`) when the file cannot be written.
    bool SaveTable(const QString& path, QString* error) const;
    // Asks where, then saves the table.
    void AskSaveTable();

signals:
    // A frame's decoding reached the rows and the table.
    void decodingShown();

private:
    void Submit(const std::shared_ptr<const ShownFrame>& frame);
    void Show(std::shared_ptr<const FrameDecoding> decoding);

    InstrumentSession* session_;
    DecodePanel* panel_;
    DecodeRowsView* rows_;
    DecodeViewOptions options_;
    std::unique_ptr<FrameDecodeWorker> worker_;
};

}  // namespace qvscope
