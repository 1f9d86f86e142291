// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The multimeter dock's controller: the function chosen goes to the
// instrument, each reading and the trend to the dock, the log's buttons to
// the recorder; the reading is only asked for while the dock is on the
// screen or a log is written.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace qvscope {

class InstrumentSession;
class MultimeterPanel;
class MultimeterRecorder;

// Whether a panel can be seen: shown, and not covered by another dock's tab.
bool PanelOnScreen(const QWidget& panel);

class MultimeterController : public QObject {
    Q_OBJECT
public:
    MultimeterController(InstrumentSession* session, MultimeterRecorder* recorder, MultimeterPanel* panel,
                         QObject* parent = nullptr);

    // Starts a log in `path`, replacing a file there (the file dialog asked);
    // a refusal is shown on the panel. Whether it started.
    bool StartLog(const QString& path);

    // The setup's "multimeter" section: the function chosen (or of the last
    // reading), sent to the instrument on loading or, without one, once an
    // instrument's settings are read.
    QJsonObject SaveSetup() const;
    void LoadSetup(const QJsonObject& section);
    // Whether a function chosen waits for an instrument.
    bool functionPending() const { return pendingFunction_.has_value(); }

private:
    void Choose(int function);
    void AskLog();
    void ShowLog(const QString& note);

    InstrumentSession* session_;
    MultimeterRecorder* recorder_;
    MultimeterPanel* panel_;
    std::optional<int> pendingFunction_;
};

}  // namespace qvscope
