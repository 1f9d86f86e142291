// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "multimeter_recorder.h"

#include "instrument_session.h"
#include "qv/portable/utf8_path.h"

namespace qvscope {
namespace {

// Two clocks: the wall clock gives the time of day, and the steady one is not moved when the
// system's time is set, so spans can be measured with it.
MultimeterRecorder::Instant Now() {
    return MultimeterRecorder::Instant{std::chrono::system_clock::now(), std::chrono::steady_clock::now()};
}

}  // namespace

MultimeterRecorder::MultimeterRecorder(InstrumentSession* session, QObject* parent, Clock clock)
    : QObject(parent), clock_(clock ? std::move(clock) : Clock(Now)) {
    // A past frame shown from the history is older than the trend's last
    // reading and was logged when it came.
    connect(session, &InstrumentSession::liveFrameArrived, this, &MultimeterRecorder::Take);
}

MultimeterRecorder::~MultimeterRecorder() = default;

// Only the trend starts again; the log, the reading feed and lastFunction_ are left alone.
void MultimeterRecorder::ResetTrend() {
    trend_.Reset();
    emit trendChanged();
}

void MultimeterRecorder::StartLog(const QString& path, qv::client::DmmLogExisting existing) {
    // The earlier log is closed before the new one is tried, so after a refusal no log is running,
    // not even the old one.
    log_.reset();
    paused_ = false;
    try {
        log_.emplace(qv::portable::PathFromUtf8(path.toStdString()), existing, clock_().steady);
        // Set only once the file is open, and kept after the log ends: logging() tells whether the
        // path is in use.
        logPath_ = path;
    } catch (const qv::client::DmmLogError&) {
        // Sent before the exception goes on, so the panel first shows the log as ended; the caller
        // then adds the reason, which this empty note would otherwise wipe out.
        emit logChanged(QString());
        throw;
    }
    emit logChanged(QString());
}

void MultimeterRecorder::SetLogPaused(bool paused) {
    if (!log_ || paused_ == paused) return;
    paused_ = paused;
    emit logChanged(QString());
}

void MultimeterRecorder::StopLog() {
    if (!log_) return;
    log_.reset();
    paused_ = false;
    emit logChanged(QString());
}

void MultimeterRecorder::Take(const std::shared_ptr<const ShownFrame>& frame) {
    switch (feed_.Take(frame->multimeter)) {
        case DmmReadingFeed::Kind::kNothingNew:
            return;
        case DmmReadingFeed::Kind::kGap:
            // A gap goes to the log as an empty reading; the trend is not touched, so no
            // trendChanged follows.
            Log(std::nullopt);
            return;
        case DmmReadingFeed::Kind::kReading:
            lastFunction_ = frame->multimeter->function;
            trend_.Add(*frame->multimeter);
            Log(frame->multimeter);
            emit trendChanged();
            return;
    }
}

void MultimeterRecorder::Log(const std::optional<qv::client::DmmReading>& reading) {
    if (!log_ || paused_) return;
    const Instant now = clock_();
    try {
        log_->Write(reading, now.wall, now.steady);
    } catch (const qv::client::DmmLogError& error) {
        // A failed write ends the log. It is cleared before the signal, so that slots asking
        // logging() already see it ended.
        log_.reset();
        paused_ = false;
        emit logChanged(QString::fromStdString(error.what()));
    }
}

}  // namespace qvscope
