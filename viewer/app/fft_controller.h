// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT's controller: holds the FFT options, shows them in the bar and the
// view, shows the view while a source is on, hands each frame to it, and
// reports every change for the processing controller to send to the worker.
#pragma once

#include <QJsonObject>
#include <QObject>

#include "fft_options.h"

namespace qvscope {

class FftBar;
class FftPane;
class InstrumentSession;

class FftController : public QObject {
    Q_OBJECT
public:
    FftController(InstrumentSession* session, FftPane* pane, QObject* parent = nullptr);

    const FftOptions& Options() const { return options_; }
    // Shows `options` without reporting them.
    void SetOptions(const FftOptions& options);

    // The setup file's FFT section; loading keeps the current value of a key
    // missing or malformed, and reports the options.
    QJsonObject SaveSetup() const;
    void LoadSetup(const QJsonObject& section);

signals:
    void optionsChanged(const qvscope::FftOptions& options);

private:
    void Take(const FftOptions& options);

    FftPane* pane_;
    FftBar* bar_;
    FftOptions options_;
};

}  // namespace qvscope
