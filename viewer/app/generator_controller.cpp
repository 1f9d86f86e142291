// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "generator_controller.h"

#include "generator_panel.h"
#include "instrument_session.h"

namespace qvscope {

// Turns the panel's signals into jobs for the session, and brings the instrument's answer back to
// the panel by way of the session. A job that changes something ends by reading the generator, so
// the panel shows what the instrument holds and not what was asked for. No connection names this
// controller as sender or receiver; they last as long as the session and the panel do.
GeneratorController::GeneratorController(InstrumentSession* session, GeneratorPanel* panel, QObject* parent)
    : QObject(parent) {
    // The read-back is taken on the worker's thread and comes back through
    // the session, which outlives this panel.
    connect(session, &InstrumentSession::generatorRead, panel, &GeneratorPanel::ShowState);
    const auto showGenerator = [session](const qv::client::GeneratorState& state) { session->ShowGenerator(state); };
    connect(panel, &GeneratorPanel::applyRequested, session, [session, showGenerator](const qv::client::GeneratorRequest& r) {
        // The request is captured by value because the job can run after the signal's argument is
        // gone. It is checked before it is applied, and read back last.
        session->Post([r, showGenerator](const qv::client::Instrument& i) {
            qv::client::CheckGeneratorRequest(r);
            qv::client::ApplyGeneratorRequest(i, r);
            showGenerator(qv::client::ReadGenerator(i));
        }, ScopeReadBack::kNothing);
    });
    connect(panel, &GeneratorPanel::arbitraryLoaded, session, [session, showGenerator](const qv::client::ArbitraryWave& w) {
        session->Post([w, showGenerator](const qv::client::Instrument& i) {
            qv::client::DownloadArbitraryWave(i, 0, w);
            showGenerator(qv::client::ReadGenerator(i));
        }, ScopeReadBack::kNothing);
    });
    connect(panel, &GeneratorPanel::readBackRequested, session, [session, showGenerator] {
        session->Post([showGenerator](const qv::client::Instrument& i) { showGenerator(qv::client::ReadGenerator(i)); },
                      ScopeReadBack::kNothing);
    });
}

}  // namespace qvscope
