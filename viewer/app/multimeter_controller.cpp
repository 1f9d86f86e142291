// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "multimeter_controller.h"

#include "instrument_session.h"
#include "multimeter_panel.h"

namespace qvscope {

// A dock behind another tab still counts as visible: only the part of it
// actually drawn tells whether it is on the screen.
bool PanelOnScreen(const QWidget& panel) { return !panel.visibleRegion().isEmpty(); }

MultimeterController::MultimeterController(InstrumentSession* session, MultimeterPanel* panel, QObject* parent)
    : QObject(parent) {
    connect(panel, &MultimeterPanel::functionChosen, session, [session](int function) {
        session->Post([function](const qv::client::Instrument& i) { qv::client::SelectDmmFunction(i, function); });
    });
    // Each reading takes the link's time from the scope: only a dock on the
    // screen is read.
    connect(session, &InstrumentSession::frameArrived, panel,
            [session, panel](const std::shared_ptr<const ShownFrame>& frame) {
                if (frame->multimeter) panel->ShowReading(frame->multimeter);
                session->SetMultimeterShown(PanelOnScreen(*panel));
            });
}

}  // namespace qvscope
