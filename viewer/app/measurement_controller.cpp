// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "measurement_controller.h"

#include "display_state.h"
#include "instrument_session.h"
#include "measurement_panel.h"
#include "scope_view.h"

namespace qvscope {

// The signal connections to the panel use it as their context, so they end with the panel and the
// lambdas never run on a deleted one.
MeasurementController::MeasurementController(InstrumentSession* session, MeasurementPanel* panel, ScopeView* view,
                                             QObject* parent)
    : QObject(parent), session_(session), panel_(panel), view_(view) {
    connect(session, &InstrumentSession::frameArrived, panel,
            [panel](const std::shared_ptr<const ShownFrame>& frame) { panel->ShowFrame(*frame); });
    connect(session, &InstrumentSession::acquisitionStateChanged, panel, [panel](AcquisitionState state) {
        panel->ShowStale(state == AcquisitionState::kOffline);
    });
    // The signal reports only changes, so the present state is read once here; otherwise a panel
    // built while offline would not be grey until the next change.
    panel->ShowStale(session->acquisitionState() == AcquisitionState::kOffline);
    connect(panel, &MeasurementPanel::cursorsToggled, this, &MeasurementController::ShowCursors);
    connect(view, &ScopeView::cursorsMoved, this, &MeasurementController::ShowReadout);
    // A panel built anew (in another language) shows the cursors the screen has.
    const DisplayState& display = view->display();
    panel->SetCursorSwitches(display.cursors.timeShown, display.cursors.voltsShown, display.cursorChannel);
    ShowReadout();
}

// The view's display holds the cursors and the controller keeps no copy. Before a first frame
// there are no settings, and null is passed for them.
void MeasurementController::ShowCursors(bool time, bool volts, int channel) {
    const std::shared_ptr<const ShownFrame>& frame = session_->lastFrame();
    view_->SetDisplay(WithCursorsShown(view_->display(), frame ? &frame->settings : nullptr, time, volts, channel));
    // Read out directly, without relying on SetDisplay to lead to a cursorsMoved.
    ShowReadout();
}

void MeasurementController::ShowReadout() {
    const DisplayState& display = view_->display();
    panel_->ShowCursors(display.cursors, display.cursorChannel);
}

}  // namespace qvscope
