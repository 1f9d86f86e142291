// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "generator_controller.h"

#include <QPointer>

#include "generator_panel.h"
#include "instrument_session.h"

namespace qvscope {

GeneratorController::GeneratorController(InstrumentSession* session, GeneratorPanel* panel, QObject* parent)
    : QObject(parent) {
    // The read-back is taken on the worker's thread and shown on the panel's.
    const QPointer<GeneratorPanel> shownOn = panel;
    const auto showGenerator = [shownOn](const qvctl::GeneratorState& state) {
        QMetaObject::invokeMethod(shownOn, [shownOn, state] {
            if (shownOn) shownOn->ShowState(state);
        }, Qt::QueuedConnection);
    };
    connect(panel, &GeneratorPanel::applyRequested, session, [session, showGenerator](const qvctl::GeneratorRequest& r) {
        session->Post([r, showGenerator](const qvctl::Instrument& i) {
            qvctl::CheckGeneratorRequest(r);
            qvctl::ApplyGeneratorRequest(i, r);
            showGenerator(qvctl::ReadGenerator(i));
        });
    });
    connect(panel, &GeneratorPanel::arbitraryLoaded, session, [session, showGenerator](const qvctl::ArbitraryWave& w) {
        session->Post([w, showGenerator](const qvctl::Instrument& i) {
            qvctl::DownloadArbitraryWave(i, 0, w);
            showGenerator(qvctl::ReadGenerator(i));
        });
    });
    connect(panel, &GeneratorPanel::readBackRequested, session, [session, showGenerator] {
        session->Post([showGenerator](const qvctl::Instrument& i) { showGenerator(qvctl::ReadGenerator(i)); });
    });
}

}  // namespace qvscope
