// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "history_controller.h"

#include <QAction>
#include <QDateTime>
#include <QJsonValue>
#include <QMenu>
#include <QWidget>

#include <chrono>
#include <cmath>

#include "history_bounds_dialog.h"
#include "history_strip.h"
#include "instrument_session.h"
#include "overview_strip.h"
#include "panel_helpers.h"
#include "scope_painter.h"
#include "scope_view.h"
#include "shortcuts.h"
#include "viewer_settings.h"

namespace qvscope {
namespace {

// Records new acquisitions as they arrive and, while the instrument is stopped, shows a chosen one
// through the session. shown_ is the index of the past frame on the screen, counted from the
// oldest, and is empty while live; steps, strip and bounds all go by it. The session also tells
// when the past is left, and shown_ follows. The overview strip depends on the view's frame and
// zoom alone, so it is updated on a new frame or a changed zoom.
QString TimeOfDay(std::chrono::system_clock::time_point at) {
    using namespace std::chrono;
    // Cut to whole milliseconds, then shown in local time.
    const qint64 ms = duration_cast<milliseconds>(at.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toString("HH:mm:ss.zzz");
}

double SecondsBetween(std::chrono::system_clock::time_point from, std::chrono::system_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// A number of the section within [low, high], or `current`.
double NumberOr(const QJsonObject& section, const char* key, double low, double high, double current) {
    const QJsonValue value = section.value(key);
    // A missing key or a value of another type, such as the text "50", keeps the current number.
    if (!value.isDouble()) return current;
    const double number = value.toDouble();
    // The limits themselves are accepted. When low lies above high no number passes, and the
    // current one is kept.
    return std::isfinite(number) && number >= low && number <= high ? number : current;
}

}  // namespace

HistoryController::HistoryController(InstrumentSession* session, ScopeView* view, HistoryStrip* strip,
                                     OverviewStrip* overview, ViewerSettings* settings, QWidget* window, QObject* parent)
    : QObject(parent),
      session_(session),
      view_(view),
      strip_(strip),
      overview_(overview),
      settings_(settings),
      window_(window),
      history_(settings->History()) {
    connect(session, &InstrumentSession::liveFrameArrived, this, &HistoryController::Record);
    // Frames of the connection before do not mix with those of the one being opened.
    connect(session, &InstrumentSession::opening, this, [this] {
        history_.Clear();
        shown_.reset();
        UpdateHistoryStrip();
    });
    // The session can leave the past without ShowLive being called here, and a stale index would
    // then label a live screen as an old frame.
    connect(session, &InstrumentSession::pastShownChanged, this, [this](bool shown) {
        if (!shown) shown_.reset();
        UpdateHistoryStrip();
    });
    connect(session, &InstrumentSession::acquisitionStateChanged, this, [this] {
        // Any state other than stopped ends the look at the past.
        if (!Stopped()) session_->ReturnToLive();
        UpdateHistoryStrip();
    });
    connect(session, &InstrumentSession::frameArrived, this, &HistoryController::UpdateOverview);
    connect(view, &ScopeView::zoomChanged, this, &HistoryController::UpdateOverview);
    connect(strip, &HistoryStrip::stepped, this, [this](int frames) { Step(frames); });
    connect(strip, &HistoryStrip::chosen, this, [this](int index) { ShowIndex(static_cast<std::size_t>(index)); });
    connect(strip, &HistoryStrip::liveAsked, this, &HistoryController::ShowLive);
    connect(overview, &OverviewStrip::centreDragged, this,
            [view](double centre) { view->SetZoom(CentredAcross(view->display().zoom, centre)); });
    // Ctrl+Left and Right are the time base's; Alt with an arrow steps frames.
    connect(AddShortcut("shortcutHistoryBack", tr("Frame before (stopped)"), QKeySequence(Qt::ALT | Qt::Key_Left)),
            &QAction::triggered, this, [this] { Step(-1); });
    connect(AddShortcut("shortcutHistoryForward", tr("Frame after (stopped)"), QKeySequence(Qt::ALT | Qt::Key_Right)),
            &QAction::triggered, this, [this] { Step(1); });
    resetZoom_ = AddShortcut("shortcutResetZoom", tr("Reset zoom"), QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(resetZoom_, &QAction::triggered, view, &ScopeView::ResetZoom);
    // No signal has come yet, so both strips get their first visibility here.
    UpdateHistoryStrip();
    UpdateOverview();
}

QAction* HistoryController::AddShortcut(const QString& name, const QString& text, const QKeySequence& keys) {
    QAction* action = AddWindowShortcut(window_, this, name, text, keys);
    // Actions are listed in the order they are made, so the order of the calls in the constructor
    // is the order in the Help menu.
    actions_.push_back(action);
    return action;
}

// Moves the frames out, so this controller's history is not to be relied on afterwards; the State
// goes to Adopt of the controller that follows.
HistoryController::State HistoryController::Release() { return State{std::move(history_), shown_}; }

void HistoryController::Adopt(State state) {
    history_ = std::move(state.history);
    // The index counts only while the session still shows a past frame; otherwise the screen is
    // live and an index would contradict it.
    shown_ = session_->pastFrame() ? state.shown : std::nullopt;
    UpdateHistoryStrip();
    UpdateOverview();
}

// The history keeps acquisitions: a stopped instrument's record read again
// and Normal sweep's held picture repeat a frame kept already.
void HistoryController::Record(const std::shared_ptr<const ShownFrame>& frame) {
    if (!frame || !IsNewAcquisition(*frame)) return;
    // Compares the pointers, not the contents: the same frame sent twice is kept once.
    if (!history_.empty() && history_.newest().frame == frame) return;
    history_.Record(frame);
    UpdateHistoryStrip();
}

bool HistoryController::Stopped() const {
    const AcquisitionState state = session_->acquisitionState();
    // A finished single sweep counts as stopped, so its frames can be stepped through too.
    return state == AcquisitionState::kStop || state == AcquisitionState::kSingleDone;
}

void HistoryController::Step(long frames) {
    // Live shows the newest already: only a step back leaves it.
    if (!Stopped() || history_.empty() || (!shown_ && frames >= 0)) return;
    // From live, the newest is the starting point: with ten frames kept, a first step back starts
    // from index 9.
    const std::size_t from = shown_ ? *shown_ : history_.size() - 1;
    ShowIndex(SteppedIndex(from, frames, history_.size()));
}

void HistoryController::ShowIndex(std::size_t index) {
    // Empty is ruled out before size() - 1 is taken, which would wrap round for a size of zero.
    if (!Stopped() || history_.empty()) return;
    // Set before ShowPast, so that a slot run during that call already finds the new index. An
    // index past the end gives the newest: 12 with ten frames becomes 9.
    shown_ = std::min(index, history_.size() - 1);
    session_->ShowPast(history_.at(*shown_).frame);
    UpdateHistoryStrip();
}

void HistoryController::ShowLive() {
    shown_.reset();
    session_->ReturnToLive();
    UpdateHistoryStrip();
}

void HistoryController::SetBounds(const HistoryBounds& bounds) {
    // The new bounds take hold in the history first, so the search below runs over the frames that
    // are left.
    history_.SetBounds(bounds);
    settings_->SetHistory(bounds);
    if (shown_) {
        // The frame shown may be gone: the oldest kept then, or live.
        std::optional<std::size_t> found;
        // The frame is looked for by its pointer because its index moves when older ones go: if
        // the five oldest of ten are dropped, the frame at 7 is found at 2.
        for (std::size_t i = 0; i < history_.size(); ++i) {
            if (history_.at(i).frame == session_->pastFrame()) found = i;
        }
        if (found) {
            shown_ = found;
        } else if (history_.empty()) {
            ShowLive();
        } else {
            ShowIndex(0);
        }
    }
    UpdateHistoryStrip();
}

void HistoryController::AskBounds() {
    HistoryBoundsDialog dialog(history_.bounds(), window_);
    // Cancel leaves both the history and the settings untouched.
    if (dialog.exec() == QDialog::Accepted) SetBounds(dialog.Bounds());
}

void HistoryController::AddToViewMenu(QMenu* menu) {
    // The same action as the shortcut, so the menu entry and the keys cannot drift apart.
    menu->addAction(resetZoom_);
    QAction* bounds = menu->addAction(tr("Frame &history..."), this, &HistoryController::AskBounds);
    bounds->setObjectName("historyBounds");
}

// The strip takes no height from the running screen: it shows only while
// stopped with frames to step through.
void HistoryController::UpdateHistoryStrip() {
    const bool shown = Stopped() && !history_.empty();
    strip_->setVisible(shown);
    if (!shown) return;
    // While live the strip stands at the newest frame, the place a step back starts from.
    const std::size_t index = shown_ ? *shown_ : history_.size() - 1;
    const HistoryEntry& entry = history_.at(index);
    // Positions read from one: index 2 of ten frames is "Frame 3 of 10", with its age measured
    // against the newest kept.
    const QString where =
        shown_ ? tr("Frame %1 of %2   %3   %4 before the newest")
                     .arg(index + 1)
                     .arg(history_.size())
                     .arg(TimeOfDay(entry.shownAt), EngText(SecondsBetween(entry.shownAt, history_.newest().shownAt), "s"))
               : tr("Live   %1 frames kept, %2").arg(history_.size()).arg(EngText(double(history_.bytes()), "B"));
    strip_->ShowPosition(static_cast<int>(index), static_cast<int>(history_.size()), where);
}

void HistoryController::UpdateOverview() {
    const std::shared_ptr<const ShownFrame>& frame = view_->frame();
    const ViewWindow& zoom = view_->display().zoom;
    // A zoom can be set while the frame shown is one it does not apply to; the strip then stays
    // hidden.
    const bool shown = zoom.Zoomed() && ZoomApplies(frame.get());
    overview_->setVisible(shown);
    if (shown) overview_->Show(frame, zoom);
}

QJsonObject HistoryController::SaveSetup() const {
    const ViewWindow& zoom = view_->display().zoom;
    return QJsonObject{{"frames", double(history_.bounds().frames)},
                       {"bytes", double(history_.bounds().bytes)},
                       {"zoom", QJsonObject{{"left", zoom.left}, {"width", zoom.width}, {"bottom", zoom.bottom},
                                            {"top", zoom.top}}}};
}

void HistoryController::LoadSetup(const QJsonObject& section) {
    HistoryBounds bounds = history_.bounds();
    // The limits are the dialog's own, so a setup file cannot ask for more than a user can. A
    // number outside them is passed over, not clamped.
    bounds.frames = static_cast<std::size_t>(
        NumberOr(section, "frames", 0, HistoryBoundsDialog::kMostFrames, static_cast<double>(bounds.frames)));
    bounds.bytes = static_cast<std::size_t>(NumberOr(section, "bytes", 1 << 20,
                                                     double(HistoryBoundsDialog::kMostMegabytes) * (1 << 20),
                                                     static_cast<double>(bounds.bytes)));
    // Also stores the bounds in the settings, and may move the screen to another frame if the one
    // shown is dropped.
    SetBounds(bounds);
    const QJsonObject saved = section.value("zoom").toObject();
    const ViewWindow current = view_->display().zoom;
    // Width is read before left because it limits it: a width of 0.25 allows a left edge up to
    // 0.75, so the window stays inside the record.
    const double width = NumberOr(saved, "width", 1.0 / kMostHorizontalZoom, 1.0, current.width);
    const double left = NumberOr(saved, "left", 0.0, 1.0 - width, current.left);
    const double bottom = NumberOr(saved, "bottom", 0.0, 255.0, current.bottom);
    // The lowest top follows from the bottom just read, which keeps the window at least as high as
    // the strongest vertical zoom allows.
    const double top = NumberOr(saved, "top", bottom + 255.0 / kMostVerticalZoom, 255.0, current.top);
    ViewWindow zoom{left, width, bottom, top};
    // A pair that does not hold together (a top under the bottom kept) keeps the zoom as it is.
    if (!(zoom.top - zoom.bottom >= 255.0 / kMostVerticalZoom) || zoom.left + zoom.width > 1.0) zoom = current;
    view_->SetZoom(zoom);
}

}  // namespace qvscope
