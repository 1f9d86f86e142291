// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The frame history and the zoom: keeps each new acquisition shown in the
// history ring, and while the instrument is stopped steps the screen (and
// all that shows a frame) through it from the strip under the screen or
// the keys, back to live at Run; shows the overview strip while the screen
// is zoomed and moves the zoom from it; the View menu's zoom reset and the
// history's bounds.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

#include "frame_history.h"

class QAction;
class QMenu;
class QWidget;

namespace qvscope {

class HistoryStrip;
class InstrumentSession;
class OverviewStrip;
class ScopeView;
class ViewerSettings;
struct ShownFrame;

class HistoryController : public QObject {
    Q_OBJECT
public:
    // The shortcuts go on `window`; the bounds are read from `settings` and
    // kept there as they change.
    HistoryController(InstrumentSession* session, ScopeView* view, HistoryStrip* strip, OverviewStrip* overview,
                      ViewerSettings* settings, QWidget* window, QObject* parent = nullptr);

    // What outlives a rebuild of the window's parts: the frames kept and
    // which is shown.
    struct State {
        FrameHistory history;
        std::optional<std::size_t> shown;
    };
    State Release();
    void Adopt(State state);

    const FrameHistory& history() const { return history_; }
    // The index of the frame of the past shown; empty while live.
    std::optional<std::size_t> shownIndex() const { return shown_; }
    // Only while the acquisition is stopped; from the newest when live.
    void Step(long frames);
    void ShowIndex(std::size_t index);
    void ShowLive();
    void SetBounds(const HistoryBounds& bounds);
    void AskBounds();

    // In the order the Help menu lists them.
    const QList<QAction*>& actions() const { return actions_; }
    // "Reset zoom" and "Frame history...".
    void AddToViewMenu(QMenu* menu);

    // The bounds and the zoom, for a setup file: keys "frames", "bytes" and
    // "zoom" (left, width, bottom, top); a key missing or out of its range
    // keeps the value it has.
    QJsonObject SaveSetup() const;
    void LoadSetup(const QJsonObject& section);

private:
    QAction* AddShortcut(const QString& name, const QString& text, const QKeySequence& keys);
    void Record(const std::shared_ptr<const ShownFrame>& frame);
    bool Stopped() const;
    void UpdateHistoryStrip();
    void UpdateOverview();

    InstrumentSession* session_;
    ScopeView* view_;
    HistoryStrip* strip_;
    OverviewStrip* overview_;
    ViewerSettings* settings_;
    QWidget* window_;
    FrameHistory history_;
    std::optional<std::size_t> shown_;
    QList<QAction*> actions_;
    QAction* resetZoom_ = nullptr;
};

}  // namespace qvscope
