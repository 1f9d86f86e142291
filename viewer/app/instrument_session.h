// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The open instrument as the window sees it: owns the acquisition worker,
// brings its callbacks over to the window's thread, keeps the link state and
// the frame rate and the acquisition state, and hands each frame to whoever
// shows it. The controllers
// send their requests through it; without an instrument they are dropped.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "acquisition_state.h"
#include "acquisition_worker.h"
#include "frame_rate_meter.h"
#include "qv/client/generator.h"
#include "shown_frame.h"

namespace qvscope {

class InstrumentSession : public QObject {
    Q_OBJECT
public:
    // Milliseconds on a steady clock: what the frame rate is measured with.
    using Clock = std::function<std::int64_t()>;

    explicit InstrumentSession(QObject* parent = nullptr, Clock clock = {});
    ~InstrumentSession() override;

    void Open(const InstrumentTarget& target);
    void Close();
    bool isOpen() const { return worker_ != nullptr; }
    // "USB slot 0" or "HOST:PORT"; empty when none is open.
    QString Where() const;

    LinkState linkState() const { return linkState_; }
    // The last report of the link; its state is linkState() but while connecting.
    const LinkStatus& linkStatus() const { return linkStatus_; }
    AcquisitionState acquisitionState() const { return state_; }
    // Whether a frame has brought the instrument's settings since the link
    // came up: until then the controls have nothing true to show.
    bool settingsRead() const { return settingsRead_; }
    const std::shared_ptr<const ShownFrame>& lastFrame() const { return lastFrame_; }
    std::uint64_t framesShown() const { return framesShown_; }
    // Frames the worker has read from the instrument since Open.
    std::uint64_t framesRead() const { return worker_ ? worker_->framesRead() : 0; }
    double framesPerSecond() const { return frameRate_.perSecond(); }

    // The change's number for the frames' changesRead; 0 when none is open.
    std::uint64_t Change(const SettingChange& change);
    void Single();
    void Post(AcquisitionWorker::Command command, ScopeReadBack readBack = ScopeReadBack::kEverything);
    void ArmPassFail(float hTolerance, float vTolerance);
    void ClearPassFail();
    // Kept for the instruments opened later.
    // The averaging stays the display panel's (SetAveraging) whatever `options` holds.
    void SetProcessing(const ProcessingOptions& options);
    void SetAveraging(const AveragingOptions& averaging);
    const ProcessingOptions& processing() const { return processing_; }
    // Whether the multimeter's reading is wanted with the frames; each
    // reading takes the link's time from the scope.
    void SetMultimeterShown(bool shown);
    bool multimeterShown() const { return multimeterShown_; }

    // Shows one frame: counts it and hands it on. The worker's frames come
    // this way.
    void Show(std::shared_ptr<const ShownFrame> frame);
    // Hands the last frame again to whoever listens, counting nothing: for
    // parts of the window built anew, which read the link's state from the
    // session as they are built. Neither an opening nor a change of the link
    // is announced again: what outlives the rebuild saw them already.
    void Replay();
    // Shows a frame the window showed before in place of the live ones:
    // handed on as a frame is, but not counted and not the last frame; the
    // live frames meanwhile are taken (the link, the acquisition state, the
    // rate) but handed on only once one ends the look back
    // (EndsLookingBack), or at ReturnToLive, which hands on the last again.
    void ShowPast(std::shared_ptr<const ShownFrame> frame);
    void ReturnToLive();
    // The frame of the past shown; empty while live.
    const std::shared_ptr<const ShownFrame>& pastFrame() const { return past_; }
    // The frame on the screen: the past one while it is shown, else the last.
    const std::shared_ptr<const ShownFrame>& shownFrame() const { return past_ ? past_ : lastFrame_; }
    // Takes a report of the link: the worker's come this way.
    void ShowLink(const LinkStatus& status);
    // Takes the generator's read-back on any thread, the worker's among them,
    // and hands it on from this object's thread: to the panel shown by then,
    // which a change of language may have built anew since it was asked for.
    void ShowGenerator(const qv::client::GeneratorState& state);

signals:
    void opening(const QString& where);
    // Each frame, to everything that shows a part of it; frameShown follows
    // once all of them have.
    void frameArrived(const std::shared_ptr<const qvscope::ShownFrame>& frame);
    void frameShown();
    // Each live frame, whether shown or not (a frame of the past is shown
    // instead), before frameArrived.
    void liveFrameArrived(const std::shared_ptr<const qvscope::ShownFrame>& frame);
    // The look back through the history began or ended.
    void pastShownChanged(bool shown);
    void linkChanged(const qvscope::LinkStatus& status);
    void acquisitionStateChanged(qvscope::AcquisitionState state);
    void settingsReadChanged(bool read);
    // A request the instrument did not take, and why.
    void refused(const QString& why);
    void generatorRead(const qv::client::GeneratorState& state);

private:
    void TakeFrame();
    void SetSettingsRead(bool read);
    void UpdateState();

    Clock clock_;
    std::unique_ptr<AcquisitionWorker> worker_;
    LinkState linkState_ = LinkState::kConnecting;
    LinkStatus linkStatus_;
    AcquisitionState state_ = AcquisitionState::kOffline;
    bool settingsRead_ = false;
    bool singleAsked_ = false;  // until a frame says where the single acquisition stands
    ProcessingOptions processing_;
    bool multimeterShown_ = false;
    std::shared_ptr<const ShownFrame> lastFrame_;
    std::shared_ptr<const ShownFrame> past_;
    std::uint64_t changesReadBeforePast_ = 0;
    std::uint64_t framesShown_ = 0;
    FrameRateMeter frameRate_;
};

}  // namespace qvscope
