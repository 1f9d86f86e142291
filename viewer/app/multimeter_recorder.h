// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the multimeter keeps while the window runs: the trend of its
// readings and the CSV log being written. It belongs to the window, not to
// the dock's controller, so a change of language (which builds the dock
// and its controller again) loses neither, and both go on while the dock is
// hidden: a log keeps the readings asked for with the frames.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

#include "dmm_reading_feed.h"
#include "dmm_trend.h"
#include "qv/client/dmm_log.h"

namespace qvscope {

class InstrumentSession;
struct ShownFrame;

class MultimeterRecorder : public QObject {
    Q_OBJECT
public:
    struct Instant {
        std::chrono::system_clock::time_point wall;
        std::chrono::steady_clock::time_point steady;
    };
    using Clock = std::function<Instant()>;

    explicit MultimeterRecorder(InstrumentSession* session, QObject* parent = nullptr, Clock clock = {});
    ~MultimeterRecorder() override;

    const DmmTrend& trend() const { return trend_; }
    void ResetTrend();
    // The function of the last reading, or chosen since, kept through a
    // reset of the trend; it outlives the controllers a language rebuilds.
    std::optional<int> lastFunction() const { return lastFunction_; }
    void Choose(int function) { lastFunction_ = function; }

    // Starts a log in `path` (an earlier log ends first); throws
    // qv::client::DmmLogError when the file is refused or cannot be opened.
    void StartLog(const QString& path, qv::client::DmmLogExisting existing);
    // A paused log writes nothing until resumed; the trend goes on.
    void SetLogPaused(bool paused);
    void StopLog();
    bool logging() const { return log_.has_value(); }
    bool logPaused() const { return paused_; }
    QString logPath() const { return logPath_; }
    int linesLogged() const { return log_ ? log_->linesWritten() : 0; }
    // Whether readings must come with the frames whether the dock is seen or not.
    bool needsReadings() const { return logging() && !paused_; }

signals:
    void trendChanged();
    // A log started, paused, resumed or ended; `failure` says why it ended
    // on its own (a full disk), empty otherwise.
    void logChanged(const QString& failure);

private:
    void Take(const std::shared_ptr<const ShownFrame>& frame);
    void Log(const std::optional<qv::client::DmmReading>& reading);

    Clock clock_;
    DmmReadingFeed feed_;
    DmmTrend trend_;
    std::optional<qv::client::DmmLogFile> log_;
    QString logPath_;
    bool paused_ = false;
    std::optional<int> lastFunction_;
};

}  // namespace qvscope
