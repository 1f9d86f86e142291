// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "instrument_session.h"

#include <QVHardDll.h>

#include <QPointer>

#include <chrono>
#include <utility>

#include "client_texts.h"
#include "frame_history.h"

namespace qvscope {
namespace {

std::int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

InstrumentSession::InstrumentSession(QObject* parent, Clock clock)
    : QObject(parent), clock_(clock ? std::move(clock) : Clock(SteadyMilliseconds)) {
    frameRate_.Restart(clock_());
}

InstrumentSession::~InstrumentSession() { worker_.reset(); }

// The worker calls back on its own threads: each call is carried over to
// this object's thread, and dropped when the session is gone by then.
void InstrumentSession::Open(const InstrumentTarget& target) {
    Close();
    // The last instrument's frame speaks for its settings, not this one's:
    // a marker dragged before the first frame goes alone, as after start-up.
    // The screen keeps its picture, marked stale, until a frame comes.
    lastFrame_.reset();
    if (past_) {
        past_.reset();
        emit pastShownChanged(false);
    }
    emit opening(QString::fromStdString(target.Describe()));
    const QPointer<InstrumentSession> self = this;
    AcquisitionWorker::Callbacks callbacks;
    callbacks.frameReady = [self] {
        QMetaObject::invokeMethod(self, [self] {
            if (self) self->TakeFrame();
        }, Qt::QueuedConnection);
    };
    callbacks.linkChanged = [self](const LinkStatus& status) {
        QMetaObject::invokeMethod(self, [self, status] {
            if (self) self->ShowLink(status);
        }, Qt::QueuedConnection);
    };
    callbacks.refused = [self](const Refusal& why) {
        QMetaObject::invokeMethod(self, [self, why] {
            if (self) emit self->refused(RefusalText(why));
        }, Qt::QueuedConnection);
    };
    multimeterShown_ = false;
    worker_ = std::make_unique<AcquisitionWorker>(target, std::move(callbacks));
    linkState_ = LinkState::kConnecting;
    SetSettingsRead(false);
    UpdateState();
    worker_->SetProcessing(processing_);
    frameRate_.Restart(clock_());
}

void InstrumentSession::Close() {
    worker_.reset();
    linkState_ = LinkState::kConnecting;
    singleAsked_ = false;
    SetSettingsRead(false);
    UpdateState();
}

QString InstrumentSession::Where() const {
    return worker_ ? QString::fromStdString(worker_->target().Describe()) : QString();
}

std::uint64_t InstrumentSession::Change(const SettingChange& change) {
    return worker_ ? worker_->Change(change) : 0;
}

void InstrumentSession::Single() {
    if (!worker_) return;
    worker_->Single();
    singleAsked_ = true;
    UpdateState();
}

void InstrumentSession::Post(AcquisitionWorker::Command command, ScopeReadBack readBack) {
    if (worker_) worker_->Post(std::move(command), readBack);
}

void InstrumentSession::ArmPassFail(float hTolerance, float vTolerance) {
    if (worker_) worker_->ArmPassFail(hTolerance, vTolerance);
}

void InstrumentSession::ClearPassFail() {
    if (worker_) worker_->ClearPassFail();
}

void InstrumentSession::SetProcessing(const ProcessingOptions& options) {
    const AveragingOptions averaging = processing_.averaging;
    processing_ = options;
    processing_.averaging = averaging;
    if (worker_) worker_->SetProcessing(processing_);
}

void InstrumentSession::SetAveraging(const AveragingOptions& averaging) {
    processing_.averaging = averaging;
    if (worker_) worker_->SetProcessing(processing_);
}

void InstrumentSession::SetMultimeterShown(bool shown) {
    multimeterShown_ = shown;
    if (worker_) worker_->SetMultimeterShown(shown);
}

void InstrumentSession::TakeFrame() {
    if (!worker_) return;
    std::shared_ptr<const ShownFrame> frame = worker_->frames().Take();
    if (frame) Show(std::move(frame));
}

void InstrumentSession::Show(std::shared_ptr<const ShownFrame> frame) {
    if (!frame) return;
    lastFrame_ = std::move(frame);
    ++framesShown_;
    frameRate_.Count(clock_());
    if (lastFrame_->single != SingleShot::kNone) singleAsked_ = false;
    // A frame processed as the link went down speaks for settings now out of reach.
    SetSettingsRead(linkState_ == LinkState::kConnected);
    UpdateState();
    const std::shared_ptr<const ShownFrame> shown = lastFrame_;  // a receiver may show another before the last returns
    emit liveFrameArrived(shown);
    if (past_) {
        if (!EndsLookingBack(*shown, changesReadBeforePast_)) return;
        past_.reset();
        emit pastShownChanged(false);
    }
    emit frameArrived(shown);
    emit frameShown();
}

void InstrumentSession::ShowPast(std::shared_ptr<const ShownFrame> frame) {
    if (!frame) return;
    const bool began = !past_;
    past_ = std::move(frame);
    if (began) {
        changesReadBeforePast_ = lastFrame_ ? lastFrame_->changesRead : 0;
        emit pastShownChanged(true);
    }
    const std::shared_ptr<const ShownFrame> shown = past_;
    emit frameArrived(shown);
}

void InstrumentSession::ReturnToLive() {
    if (!past_) return;
    past_.reset();
    emit pastShownChanged(false);
    if (lastFrame_) emit frameArrived(lastFrame_);
}

void InstrumentSession::Replay() {
    if (worker_ && (past_ || lastFrame_)) emit frameArrived(past_ ? past_ : lastFrame_);
}

void InstrumentSession::ShowLink(const LinkStatus& status) {
    linkState_ = status.state;
    linkStatus_ = status;
    if (status.state != LinkState::kConnected) {
        singleAsked_ = false;
        SetSettingsRead(false);
    }
    emit linkChanged(status);
    UpdateState();
}

// Queued to this object, the call is dropped with it: the session outlives
// the worker whose commands call this.
void InstrumentSession::ShowGenerator(const qv::client::GeneratorState& state) {
    QMetaObject::invokeMethod(this, [this, state] { emit generatorRead(state); }, Qt::QueuedConnection);
}

void InstrumentSession::SetSettingsRead(bool read) {
    if (read == settingsRead_) return;
    settingsRead_ = read;
    emit settingsReadChanged(read);
}

// The frame's part of the state only once a frame came over the link as it
// is now: an older one speaks for settings that may be gone.
void InstrumentSession::UpdateState() {
    AcquisitionInputs inputs;
    inputs.linked = linkState_ == LinkState::kConnected;
    const ShownFrame* frame = settingsRead_ ? lastFrame_.get() : nullptr;
    if (frame != nullptr) {
        inputs.running = frame->settings.running;
        inputs.normalSweep = frame->settings.sweep != QV_SWEEP_AUTO;
        inputs.single = frame->single;
        inputs.triggered = frame->triggered;
    }
    if (singleAsked_) inputs.single = SingleShot::kArmed;
    const AcquisitionState state = StateOf(inputs);
    if (state == state_) return;
    state_ = state;
    emit acquisitionStateChanged(state);
}

}  // namespace qvscope
