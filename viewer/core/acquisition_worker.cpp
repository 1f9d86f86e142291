// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "acquisition_worker.h"

#include <QVHardDll.h>
#include <pthread.h>

#include "clipped_channels.h"
#include "qv/client/scope_control.h"
#include "scope_setting_table.h"
#include "trigger_detection.h"

namespace qvscope {
namespace {

// One failed read can be a frame the instrument was not ready with; two in a
// row are a lost link.
constexpr int kFailedReadsForLoss = 2;
// At most four multimeter readings a second, as each one takes link time away from the frames.
constexpr auto kMultimeterInterval = std::chrono::milliseconds(250);
// With both channels off this paces the reader at about ten passes a second instead of a busy
// loop.
constexpr auto kIdleWait = std::chrono::milliseconds(100);

}  // namespace

// Both threads start inside the initialiser list, so a callback can arrive before the constructor
// has returned to its caller. Whatever the callbacks use must be ready beforehand.
AcquisitionWorker::AcquisitionWorker(InstrumentTarget target, Callbacks callbacks,
                                     std::chrono::milliseconds retryInterval)
    : target_(std::move(target)), callbacks_(std::move(callbacks)), retryInterval_(retryInterval),
      processorThread_([this] { Process(); }), readerThread_([this] { Run(); }) {}

// The flag is set under the mutex so that a thread about to wait cannot miss it. The joins last
// until a running instrument call or frame has finished. Changes still queued are not sent, and a
// frame still waiting is dropped.
AcquisitionWorker::~AcquisitionWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    frameWaiting_.notify_all();
    readerThread_.join();
    processorThread_.join();
}

// Takes mutex_ itself, so it must not be called with that mutex held. The reader thread calls it
// too, from TakeSingle.
std::uint64_t AcquisitionWorker::Change(const SettingChange& change) {
    std::uint64_t number = 0;
    {
        std::lock_guard lock(mutex_);
        number = queue_.Add(change);
    }
    wake_.notify_all();
    return number;
}

void AcquisitionWorker::Post(Command command, ScopeReadBack readBack) {
    if (readBack == ScopeReadBack::kEverything) {
        // Runs on the reader thread, whose flag it sets.
        command = [this, command = std::move(command)](const qv::client::Instrument& instrument) {
            // Set before the command runs, so the settings are read back even when the command
            // throws halfway.
            readAllAfterCommands_ = true;
            command(instrument);
        };
    }
    {
        std::lock_guard lock(mutex_);
        queue_.Add(std::move(command));
    }
    wake_.notify_all();
}

// Only leaves a request; RunCommands turns it into a queued start on the reader thread. Two calls
// before that happens make one acquisition.
void AcquisitionWorker::Single() {
    {
        std::lock_guard lock(mutex_);
        single_ = true;
    }
    wake_.notify_all();
}

void AcquisitionWorker::SetProcessing(const ProcessingOptions& options) {
    std::lock_guard lock(mutex_);
    options_ = options;
}

// Applied by the processor thread just before its next frame. A second call before then replaces
// the tolerances of the first.
void AcquisitionWorker::ArmPassFail(float hTolerance, float vTolerance) {
    std::lock_guard lock(mutex_);
    passFailArm_ = std::make_pair(hTolerance, vTolerance);
}

void AcquisitionWorker::ClearPassFail() {
    std::lock_guard lock(mutex_);
    passFailClear_ = true;
    // Drops an arming asked for earlier but not yet applied, so the later call wins.
    passFailArm_.reset();
}

void AcquisitionWorker::Run() {
    // Named so that top -H, perf and a debugger tell the two apart.
    pthread_setname_np(pthread_self(), kReaderThreadName);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        // Without an instrument no commands are taken, so changes made meanwhile stay queued until
        // the link is up.
        if (!instrument_ && !Connect()) {
            WaitForRetry();
            continue;
        }
        // False means the read-back lost the link, and the next pass goes straight to Connect.
        if (!RunCommands()) continue;
        if (!ReadFrame()) {
            // Only failures in a row count: fail, success, fail leaves the counter at 1, while
            // fail, fail reaches 2 and gives the link up.
            if (++failedReads_ >= kFailedReadsForLoss) Lose(Refusal{std::monostate{}, "the instrument does not answer"});
            continue;
        }
        failedReads_ = 0;
    }
}

bool AcquisitionWorker::Connect() {
    try {
        // Held in a local until the settings are read and the measurements selected. If either
        // throws, instrument_ stays empty and the whole connection is tried again.
        qv::client::Instrument instrument = qv::client::Instrument::Open(target_);
        settings_ = qv::client::ReadScopeSettings(instrument);
        changesRead_ = changesTaken_;  // what a lost link took with it is read back here
        for (int c = 0; c < 2; ++c) qv::client::SelectMeasurements(instrument, c, true);
        instrument_ = std::move(instrument);
    } catch (const std::exception& error) {
        // reported_ starts as kConnecting, so the first failure is reported and the retries after
        // it stay silent.
        if (reported_ != LinkState::kDisconnected) {
            reported_ = LinkState::kDisconnected;
            if (callbacks_.linkChanged) callbacks_.linkChanged(LinkStatus{LinkState::kDisconnected, RefusalOf(error)});
        }
        return false;
    }
    failedReads_ = 0;
    linkNew_ = true;
    reported_ = LinkState::kConnected;
    if (callbacks_.linkChanged) callbacks_.linkChanged(LinkStatus{LinkState::kConnected, Refusal{}});
    return true;
}

// Setting reported_ here keeps the failing retries that follow from reporting the same loss again.
// An armed single acquisition is given up, but the queue is left alone and is sent after
// reconnecting.
void AcquisitionWorker::Lose(const Refusal& why) {
    instrument_.reset();
    failedReads_ = 0;
    stopAfterFrame_ = false;
    singleShot_ = SingleShot::kNone;
    reported_ = LinkState::kDisconnected;
    if (callbacks_.linkChanged) callbacks_.linkChanged(LinkStatus{LinkState::kDisconnected, why});
}

void AcquisitionWorker::WaitForRetry() {
    std::unique_lock lock(mutex_);
    // Only stopping ends this wait early. A queued change notifies wake_ too, but the predicate
    // stays false and the remaining time is waited out.
    wake_.wait_for(lock, retryInterval_, [this] { return stopping_; });
}

bool AcquisitionWorker::RunCommands() {
    std::vector<ChangeQueue::Entry> entries;
    {
        std::lock_guard lock(mutex_);
        if (single_) {
            // The number is remembered so that EndSingleOn does not take this start for one the
            // user asked for.
            singleStart_ = queue_.Add(SettingChange{ScopeSetting::kRunning, 0, 1});
            stopAfterFrame_ = true;
            singleShot_ = SingleShot::kArmed;
            single_ = false;
        }
        // The whole queue is taken at once and run without the mutex, so callers of Change and
        // Post do not wait for the instrument.
        entries = queue_.Take();
    }
    if (entries.empty()) return true;
    std::vector<SettingKey> touched;
    readAllAfterCommands_ = false;
    for (const ChangeQueue::Entry& entry : entries) {
        try {
            if (entry.change) {
                // Recorded before sending, as is the key below, so a change that throws is still
                // read back and counted. The mark never moves backwards.
                changesTaken_ = entry.number > changesTaken_ ? entry.number : changesTaken_;
                touched.push_back(entry.change->Key());
                EndSingleOn(entry);
                SendSetting(*instrument_, *entry.change);
            } else {
                entry.command(*instrument_);
            }
        } catch (const std::exception& error) {
            // One refusal does not stop the entries after it.
            if (callbacks_.refused) callbacks_.refused(RefusalOf(error));
        }
    }
    return ReadBack(touched, readAllAfterCommands_);
}

// Run or Stop asked for by the user ends a single acquisition, armed or taken.
void AcquisitionWorker::EndSingleOn(const ChangeQueue::Entry& entry) {
    if (entry.change->setting != ScopeSetting::kRunning) return;
    // With singleStart_ 7 and singleStop_ 9, a run/stop change numbered 8 ends the acquisition,
    // while 7 and 9 pass.
    if (entry.number == singleStart_ || entry.number == singleStop_) return;
    stopAfterFrame_ = false;
    singleShot_ = SingleShot::kNone;
}

// A refused change is read back too: the control shows what the instrument kept.
bool AcquisitionWorker::ReadBack(const std::vector<SettingKey>& touched, bool everything) {
    try {
        if (everything) {
            settings_ = qv::client::ReadScopeSettings(*instrument_);
        } else {
            for (const SettingKey& key : touched) {
                qv::client::QueryScopeSettingInto(*instrument_, key.setting, key.channel, settings_);
            }
        }
    } catch (const std::exception& error) {
        // After a failed read-back settings_ can no longer be relied on, so the link is dropped
        // and Connect reads everything afresh.
        Lose(RefusalOf(error));
        return false;
    }
    // Moved only after the read-back succeeded, so no frame claims a change its settings do not
    // yet show.
    changesRead_ = changesTaken_;
    return true;
}

bool AcquisitionWorker::ReadFrame() {
    const std::array<bool, 2>& on = settings_.on;
    std::optional<bool> triggered;
    std::array<bool, 2> clipped{};
    if (on[0] || on[1]) {
        // Leaves before anything is counted or handed over, so the processor sees nothing of a
        // failed read.
        if (!qv::client::ReadSampleFrame(*instrument_, on, true, raw_)) return false;
        raw_.measured = true;
        triggered = FrameTriggered(raw_.samples, settings_);
        clipped = ClippedChannels(raw_.samples, on);
        for (int c = 0; c < 2; ++c) {
            // raw_ comes back from earlier frames through the swap in HandOver, so an unread
            // channel could still hold old samples. The measured flag is set in both branches for
            // the same reason.
            if (!on[c]) raw_.samples[c].assign(QV_FRAME_LENGTH, 0);
        }
    } else {
        // Nothing to read: the settings still reach the window.
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, kIdleWait, [this] { return stopping_ || !queue_.empty(); });
        raw_.measured = false;
    }
    ++framesRead_;
    // Comes before HandOver so that the frame which completes a single acquisition already carries
    // kDone.
    TakeSingle(triggered);
    ReadMultimeter();
    HandOver(triggered, clipped);
    return true;
}

// In Normal sweep the single acquisition is the first frame that triggered.
void AcquisitionWorker::TakeSingle(const std::optional<bool>& triggered) {
    if (!stopAfterFrame_) return;
    // An empty optional is not equal to false, so a frame that cannot tell is accepted. Only a
    // definite miss keeps the acquisition armed, and in Auto sweep any frame will do.
    if (settings_.sweep != QV_SWEEP_AUTO && triggered == false) return;
    stopAfterFrame_ = false;
    singleShot_ = SingleShot::kDone;
    // Queued rather than sent here, so the stop goes out and is read back on the next pass. Its
    // number lets EndSingleOn leave kDone standing.
    singleStop_ = Change(SettingChange{ScopeSetting::kRunning, 0, 0});
}

void AcquisitionWorker::HandOver(const std::optional<bool>& triggered, const std::array<bool, 2>& clipped) {
    {
        std::lock_guard lock(mutex_);
        // Assigned, not emplaced: clang settles whether a nested type with member
        // initialisers can be built before it has read them, and emplace() asks.
        if (!waiting_) waiting_ = ReadFrameWork{};
        std::swap(waiting_->raw, raw_);  // the buffers come back for the next read
        waiting_->settings = settings_;
        waiting_->multimeter = multimeter_;
        waiting_->number = framesRead_;
        waiting_->changesRead = changesRead_;
        waiting_->triggered = triggered;
        waiting_->clipped = clipped;
        waiting_->single = singleShot_;
        // A frame this one replaces unseen may have been the first of the link.
        waiting_->linkNew = waiting_->linkNew || linkNew_;
        linkNew_ = false;
    }
    frameWaiting_.notify_one();
}

void AcquisitionWorker::Process() {
    pthread_setname_np(pthread_self(), kProcessorThreadName);
    for (;;) {
        ReadFrameWork work;
        ProcessingOptions options;
        {
            std::unique_lock lock(mutex_);
            frameWaiting_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
            if (stopping_) return;
            // Taken out under the lock and processed without it, so the reader can already leave
            // the next frame.
            work = std::move(*waiting_);
            waiting_.reset();
            options = options_;
            // Clear goes first: ClearPassFail drops any earlier arming, so one still pending here
            // was asked for after it.
            if (passFailClear_) processor_.passFail().Clear();
            if (passFailArm_) processor_.passFail().Arm(passFailArm_->first, passFailArm_->second);
            passFailClear_ = false;
            passFailArm_.reset();
        }
        work.raw.untriggeredInNormalSweep = work.settings.sweep != QV_SWEEP_AUTO && work.triggered == false;
        auto frame = std::make_shared<ShownFrame>(processor_.Process(work.raw, work.settings, options));
        frame->number = work.number;
        frame->changesRead = work.changesRead;
        frame->multimeter = work.multimeter;
        frame->triggered = work.triggered;
        frame->clipped = work.clipped;
        frame->single = work.single;
        // A picture from before a lost link is of a signal that may be gone.
        if (work.linkNew) picture_.Forget();
        // Must come before Put, which gives the pointer away and lets the display take the frame.
        picture_.Show(frame);
        // Put reports whether the slot was empty, so frames that replace an unseen one cause no
        // further callback.
        if (frames_.Put(std::move(frame)) && callbacks_.frameReady) callbacks_.frameReady();
    }
}

void AcquisitionWorker::ReadMultimeter() {
    if (!multimeterShown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < multimeterDue_) return;
    // Moved on before the read, so a multimeter that fails is tried again after the interval and
    // not with every frame.
    multimeterDue_ = now + kMultimeterInterval;
    try {
        multimeter_ = qv::client::ReadDmm(*instrument_, std::chrono::duration<double>(now - start_).count());
    } catch (const std::exception&) {
        // A failed reading only empties the value; it does not count towards losing the link.
        multimeter_.reset();
    }
}

}  // namespace qvscope
