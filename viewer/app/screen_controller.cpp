// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "screen_controller.h"

#include "instrument_session.h"
#include "scope_dock_controller.h"
#include "scope_view.h"

namespace qvscope {

ScreenController::ScreenController(InstrumentSession* session, ScopeView* view, QObject* parent) : QObject(parent) {
    connect(session, &InstrumentSession::frameArrived, view, &ScopeView::ShowFrame);
    connect(view, &ScopeView::positionDragged, session,
            [session](int channel, int position) { SendKeepingTrigger(*session, {ScopeSetting::kPosition, channel, position}); });
    connect(view, &ScopeView::triggerLevelDragged, session,
            [session](int level) { session->Change({ScopeSetting::kTriggerLevel, 0, level}); });
    connect(view, &ScopeView::horizontalPositionDragged, session,
            [session](int hundredths) { session->Change({ScopeSetting::kHorizontalPosition, 0, hundredths}); });
}

}  // namespace qvscope
