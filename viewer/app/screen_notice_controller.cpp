// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "screen_notice_controller.h"

#include <QCoreApplication>

#include "client_texts.h"
#include "instrument_session.h"
#include "scope_view.h"

namespace qvscope {

// Feeds the scope view's notices from the session's signals. Each handler copies the notices now
// on display, edits its own part and passes them to Show, which fills in what follows from the
// session and the view before anything is drawn. One flag, cleared on opening and set by a frame,
// lets ShowLink tell a link that never delivered from one that was lost later. The constructor
// ends by running the same path once, so a view that exists before this object starts out in step.
ScreenNoticeController::ScreenNoticeController(InstrumentSession* session, ScopeView* view, QObject* parent)
    : QObject(parent), session_(session), view_(view) {
    connect(session, &InstrumentSession::opening, this, [this] {
        framesSinceOpening_ = false;
        ScreenNotices notices = view_->display().notices;
        notices.banner.clear();
        Show(notices);
    });
    connect(session, &InstrumentSession::linkChanged, this, &ScreenNoticeController::ShowLink);
    connect(session, &InstrumentSession::acquisitionStateChanged, this, [this](AcquisitionState state) {
        ScreenNotices notices = view_->display().notices;
        notices.state = state;
        Show(notices);
    });
    connect(session, &InstrumentSession::frameArrived, this, [this](const std::shared_ptr<const ShownFrame>& frame) {
        framesSinceOpening_ = true;
        ScreenNotices notices = view_->display().notices;
        notices.banner.clear();
        notices.clipped = frame->clipped;
        Show(notices);
    });
    // Built anew in another language: the banner of a link that is down, in it.
    framesSinceOpening_ = session->lastFrame() != nullptr;
    if (session->isOpen() && session->linkState() != LinkState::kConnecting) {
        ShowLink(session->linkStatus());
    } else {
        Show(view_->display().notices);
    }
}

// A link lost after frames leaves their picture, marked; one that never
// answered leaves an empty screen, which says why.
void ScreenNoticeController::ShowLink(const LinkStatus& status) {
    ScreenNotices notices = view_->display().notices;
    notices.banner.clear();
    if (status.state == LinkState::kDisconnected && !framesSinceOpening_) {
        // The two-string arg replaces both places in one pass, so a percent sign in the address is
        // not taken for a place marker.
        notices.banner = QCoreApplication::translate("qvscope::MainWindow", "No instrument at %1: %2")
                             .arg(session_->Where(), RefusalText(status.why))
                             .toStdString();
    }
    Show(notices);
}

// State and staleness are worked out here for all callers, before the comparison, so a frame that
// changes no notice returns early and spares the full repaint SetDisplay asks for. Copying the
// whole display keeps the zoom, cursors and drag.
void ScreenNoticeController::Show(ScreenNotices notices) {
    notices.state = session_->acquisitionState();
    notices.stale = notices.state == AcquisitionState::kOffline && view_->frame() != nullptr;
    if (notices == view_->display().notices) return;
    DisplayState display = view_->display();
    display.notices = notices;
    view_->SetDisplay(display);
}

}  // namespace qvscope
