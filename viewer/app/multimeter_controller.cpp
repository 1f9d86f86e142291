// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "multimeter_controller.h"

#include <QFileDialog>

#include "instrument_session.h"
#include "multimeter_panel.h"
#include "multimeter_recorder.h"

namespace qvscope {
namespace {

constexpr const char* kFunctionKey = "function";

void SelectFunction(InstrumentSession& session, int function) {
    session.Post([function](const qv::client::Instrument& i) { qv::client::SelectDmmFunction(i, function); });
}

}  // namespace

// A dock behind another tab still counts as visible: only the part of it
// actually drawn tells whether it is on the screen.
bool PanelOnScreen(const QWidget& panel) { return !panel.visibleRegion().isEmpty(); }

MultimeterController::MultimeterController(InstrumentSession* session, MultimeterRecorder* recorder,
                                           MultimeterPanel* panel, QObject* parent)
    : QObject(parent), session_(session), recorder_(recorder), panel_(panel) {
    connect(panel, &MultimeterPanel::functionChosen, this, &MultimeterController::Choose);
    // Without an instrument whose settings are read, a command is dropped:
    // the function waits for one, as a setup's scope section does.
    connect(session, &InstrumentSession::settingsReadChanged, this, [this](bool read) {
        if (!read || !pendingFunction_) return;
        SelectFunction(*session_, *pendingFunction_);
        pendingFunction_.reset();
    });
    // Each reading takes the link's time from the scope: only a dock on the
    // screen, or a log, is read. While the history shows a past frame, live
    // frames still come and keep asking.
    connect(session, &InstrumentSession::frameArrived, panel, [panel](const std::shared_ptr<const ShownFrame>& frame) {
        if (frame->multimeter) panel->ShowReading(frame->multimeter);
    });
    connect(session, &InstrumentSession::liveFrameArrived, panel, [session, recorder, panel] {
        session->SetMultimeterShown(PanelOnScreen(*panel) || recorder->needsReadings());
    });
    connect(recorder, &MultimeterRecorder::trendChanged, panel, [recorder, panel] { panel->ShowTrend(recorder->trend()); });
    connect(recorder, &MultimeterRecorder::logChanged, this, &MultimeterController::ShowLog);
    connect(panel, &MultimeterPanel::trendResetRequested, recorder, &MultimeterRecorder::ResetTrend);
    connect(panel, &MultimeterPanel::logRequested, this, &MultimeterController::AskLog);
    connect(panel, &MultimeterPanel::logPauseRequested, recorder, &MultimeterRecorder::SetLogPaused);
    connect(panel, &MultimeterPanel::logStopRequested, recorder, &MultimeterRecorder::StopLog);
    panel->ShowTrend(recorder->trend());
    ShowLog(QString());
}

bool MultimeterController::StartLog(const QString& path) {
    try {
        recorder_->StartLog(path, qv::client::DmmLogExisting::kReplace);
    } catch (const qv::client::DmmLogError& error) {
        ShowLog(QString::fromStdString(error.what()));
        return false;
    }
    // A hidden dock asks for no readings until the next frame says otherwise.
    session_->SetMultimeterShown(true);
    return true;
}

void MultimeterController::AskLog() {
    const QString path = QFileDialog::getSaveFileName(panel_, tr("Log the multimeter to CSV"), QString(),
                                                      tr("CSV files (*.csv);;All files (*)"));
    if (!path.isEmpty()) StartLog(path);
}

void MultimeterController::ShowLog(const QString& note) {
    panel_->ShowLog(recorder_->logging() ? recorder_->logPath() : QString(), recorder_->logPaused(), note);
}

void MultimeterController::Choose(int function) {
    recorder_->Choose(function);
    if (session_->settingsRead()) {
        pendingFunction_.reset();
        SelectFunction(*session_, function);
    } else {
        pendingFunction_ = function;
    }
}

QJsonObject MultimeterController::SaveSetup() const {
    QJsonObject section;
    if (const std::optional<int> function = recorder_->lastFunction()) {
        const std::string_view key = qv::client::DmmFunctionOf(*function).key;
        section[kFunctionKey] = QString::fromUtf8(key.data(), qsizetype(key.size()));
    }
    return section;
}

void MultimeterController::LoadSetup(const QJsonObject& section) {
    const std::optional<qv::client::DmmFunction> function =
        qv::client::FindDmmFunction(section.value(kFunctionKey).toString().toStdString());
    if (function && section.value(kFunctionKey).isString()) Choose(function->number);
}

}  // namespace qvscope
