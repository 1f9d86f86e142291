// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The status line's controller: where the link stands, the acquisition
// state (always in sight, at the line's right end), the frame's scales, the
// instrument's sample rate and the interpolation apart, the frame rate
// while frames come, and short notes (a refused request, a file saved).
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace qvscope {

class InstrumentSession;
struct LinkStatus;
struct ShownFrame;

class StatusLineController : public QObject {
    Q_OBJECT
public:
    // How long a note stays.
    static constexpr int kNoteShownMs = 5000;

    StatusLineController(InstrumentSession* session, QStatusBar* bar, QLabel* link, QLabel* scales,
                         QObject* parent = nullptr);

    void ShowNoInstrument();
    void ShowNote(const QString& text);

private:
    void ShowOpening(const QString& where);
    void ShowLink(const LinkStatus& status);
    void ShowScales(const ShownFrame& frame);
    void ShowState();

    InstrumentSession* session_;
    QStatusBar* bar_;
    QLabel* link_;
    QLabel* scales_;
    QLabel* state_;
};

}  // namespace qvscope
