// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "screen_controller.h"

#include "instrument_session.h"
#include "scope_dock_controller.h"
#include "scope_view.h"
#include "step_controller.h"

namespace qvscope {

ScreenController::ScreenController(InstrumentSession* session, ScopeView* view, StepController* steps, QObject* parent)
    : QObject(parent) {
    connect(session, &InstrumentSession::frameArrived, view, &ScopeView::ShowFrame);
    // A new instrument numbers its changes afresh: no let-go marker waits for the last one's.
    connect(session, &InstrumentSession::opening, view, [view] { view->HoldDraggedMarkerUntil(0); });
    // The marker stays where it was let go until the read-back of its change.
    const auto send = [session, view](const SettingChange& change) { view->HoldDraggedMarkerUntil(session->Change(change)); };
    connect(view, &ScopeView::positionDragged, session,
            [session, view](int channel, int position) {
                SendKeepingTrigger(*session, {ScopeSetting::kPosition, channel, position},
                                   [view](const SettingChange& sent, std::uint64_t number) {
                                       if (sent.setting == ScopeSetting::kPosition) view->HoldDraggedMarkerUntil(number);
                                   });
            });
    connect(view, &ScopeView::triggerLevelDragged, session,
            [send](int level) { send({ScopeSetting::kTriggerLevel, 0, level}); });
    connect(view, &ScopeView::horizontalPositionDragged, session,
            [send](int hundredths) { send({ScopeSetting::kHorizontalPosition, 0, hundredths}); });
    connect(view, &ScopeView::timeStepped, steps, &StepController::StepTimeBase);
    connect(view, &ScopeView::voltsStepped, steps, &StepController::StepVoltsPerDiv);
}

}  // namespace qvscope
