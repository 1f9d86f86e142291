// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "display_controller.h"

#include <QJsonValue>

#include <algorithm>
#include <array>
#include <utility>

#include "enum_names.h"
#include "instrument_session.h"
#include "scope_view.h"

namespace qvscope {
namespace {

// Carries the display choices from the panel to the two places that act on them: persistence to
// the view's layer, averaging to the session. No copy of the options is kept here; the panel's
// widgets hold them. A user's change arrives through optionsChanged, while SetOptions and
// LoadSetup write the panel first and then run Apply themselves. Saving reads the panel back and
// turns the modes into words with these tables.
constexpr std::array kPersistenceNames = {std::pair{PersistenceMode::kOff, "off"},
                                          std::pair{PersistenceMode::kDecay, "decay"},
                                          std::pair{PersistenceMode::kInfinite, "infinite"}};
constexpr std::array kAcquisitionNames = {std::pair{AcquisitionMode::kNormal, "normal"},
                                          std::pair{AcquisitionMode::kAverage, "average"},
                                          std::pair{AcquisitionMode::kEnvelope, "envelope"}};

}  // namespace

DisplayController::DisplayController(InstrumentSession* session, DisplayPanel* panel, ScopeView* view, Clock clock,
                                     QObject* parent)
    : QObject(parent), session_(session), panel_(panel), view_(view) {
    connect(panel, &DisplayPanel::optionsChanged, this, &DisplayController::Apply);
    connect(panel, &DisplayPanel::clearRequested, this, [this] {
        view_->persistence().Clear();
        view_->update();
    });
    view_->persistence().SetClock(std::move(clock));
    // The count comes with the frame itself, so the label tells what the newest arrived frame
    // holds.
    connect(session, &InstrumentSession::frameArrived, this, [this](const std::shared_ptr<const ShownFrame>& frame) {
        panel_->ShowGathered(frame->averagedFrames);
    });
}

void DisplayController::SetOptions(const DisplayOptions& options) {
    panel_->SetOptions(options);
    // Read back from the panel rather than taken from the argument, so the view and the session
    // get the values as the spin boxes limited and rounded them. The call is needed because the
    // panel sends no signal when set from code.
    Apply(panel_->Options());
}

DisplayOptions DisplayController::Options() const { return panel_->Options(); }

void DisplayController::Apply(const DisplayOptions& options) {
    view_->persistence().SetOptions(options.persistence);
    view_->update();
    session_->SetAveraging(options.averaging);
}

QJsonObject DisplayController::SaveSetup() const {
    const DisplayOptions options = Options();
    return QJsonObject{
        {"persistence", NameOf(kPersistenceNames, options.persistence.mode)},
        {"decaySeconds", options.persistence.decaySeconds},
        {"acquisition", NameOf(kAcquisitionNames, options.averaging.mode)},
        {"frames", options.averaging.frames},
    };
}

void DisplayController::LoadSetup(const QJsonObject& section) {
    DisplayOptions options = Options();
    // A missing key or one that is not text reads as an empty string, which no table name matches,
    // so value_or keeps the present mode.
    options.persistence.mode =
        ValueOf(kPersistenceNames, section.value("persistence").toString()).value_or(options.persistence.mode);
    options.averaging.mode =
        ValueOf(kAcquisitionNames, section.value("acquisition").toString()).value_or(options.averaging.mode);
    const QJsonValue decay = section.value("decaySeconds");
    if (decay.isDouble() && decay.toDouble() >= kShortestDecaySeconds && decay.toDouble() <= kLongestDecaySeconds) {
        options.persistence.decaySeconds = decay.toDouble();
    }
    const QJsonValue frames = section.value("frames");
    // toInt gives 0 for a number that is not whole, so 8.5 fails the comparison (8.5 against 0)
    // and the present count stays, while 8 passes on to the range check.
    if (frames.isDouble() && frames.toDouble() == frames.toInt() && frames.toInt() >= kFewestAveraged &&
        frames.toInt() <= kMostAveraged) {
        options.averaging.frames = frames.toInt();
    }
    SetOptions(options);
}

}  // namespace qvscope
