// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The acquisition threads: the reader connects the instrument and reads
// frames as fast as the link gives them; the processor turns the newest
// frame read into the frame shown and leaves it in a NewestFrameSlot for the
// display. The reader never waits for processing: a frame read while the
// previous one is still processed replaces the one waiting. Setting changes are queued to it and sent
// before the next read, so the instrument is only ever used from this thread;
// after them only the settings they touched are read back, each query taking
// the link's time, and all of them after any other command that may touch
// them (autoset), none after one that does not (the generator's).
// Each frame carries whether it triggered (found in the samples read) and
// which channels clipped; in Normal sweep a frame with no trigger keeps the
// last triggered picture, and a single acquisition waits for a trigger.
// An instrument that stops answering is reported once as disconnected and
// tried again at a steady pace until it answers.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "change_queue.h"
#include "frame_processor.h"
#include "newest_frame_slot.h"
#include "qv/client/instrument.h"
#include "qv/client/multimeter.h"
#include "refusal.h"
#include "setting_change.h"
#include "triggered_picture.h"

namespace qvscope {

using qv::client::InstrumentTarget;

enum class LinkState { kConnecting, kConnected, kDisconnected };

// What a command may have changed of the scope's settings, so what is read
// back after it.
enum class ScopeReadBack { kEverything, kNothing };

struct LinkStatus {
    LinkState state = LinkState::kConnecting;
    Refusal why;  // for a lost link
};

class AcquisitionWorker {
public:
    // The threads' names (at most 15 characters, as the kernel keeps them).
    static constexpr const char* kReaderThreadName = "qvscope-reader";
    static constexpr const char* kProcessorThreadName = "qvscope-process";

    using Command = ChangeQueue::Command;
    struct Callbacks {
        // Called on the worker thread; each must return quickly.
        std::function<void()> frameReady;           // the slot went from empty to holding a frame
        std::function<void(const LinkStatus&)> linkChanged;
        std::function<void(const Refusal&)> refused;  // a change the instrument did not take
    };

    AcquisitionWorker(InstrumentTarget target, Callbacks callbacks,
                      std::chrono::milliseconds retryInterval = std::chrono::milliseconds(500));
    ~AcquisitionWorker();
    AcquisitionWorker(const AcquisitionWorker&) = delete;
    AcquisitionWorker& operator=(const AcquisitionWorker&) = delete;

    // The change's number: the frames' settings hold its read-back once
    // their changesRead has reached it.
    std::uint64_t Change(const SettingChange& change);
    // Any other work on the instrument (autoset, generator, multimeter
    // function); the settings are read again afterwards unless the command
    // leaves the scope alone.
    void Post(Command command, ScopeReadBack readBack = ScopeReadBack::kEverything);
    // One acquisition (in Normal sweep the first frame that triggered),
    // then the instrument is stopped; Run or Stop asked for meanwhile ends it.
    void Single();
    void SetProcessing(const ProcessingOptions& options);
    void ArmPassFail(float hTolerance, float vTolerance);
    void ClearPassFail();
    void SetMultimeterShown(bool shown) { multimeterShown_ = shown; }

    NewestFrameSlot& frames() { return frames_; }
    std::uint64_t framesRead() const { return framesRead_; }
    const InstrumentTarget& target() const { return target_; }

private:
    void Run();
    bool Connect();
    void Lose(const Refusal& why);
    bool RunCommands();
    bool ReadBack(const std::vector<SettingKey>& touched, bool everything);
    bool ReadFrame();
    void ReadMultimeter();
    void TakeSingle(const std::optional<bool>& triggered);
    void WaitForRetry();
    void HandOver(const std::optional<bool>& triggered, const std::array<bool, 2>& clipped);
    void EndSingleOn(const ChangeQueue::Entry& entry);
    void Process();

    const InstrumentTarget target_;
    const Callbacks callbacks_;
    const std::chrono::milliseconds retryInterval_;

    std::mutex mutex_;  // guards the members up to waiting_
    std::condition_variable wake_;
    ChangeQueue queue_;
    ProcessingOptions options_;
    std::optional<std::pair<float, float>> passFailArm_;
    bool passFailClear_ = false;
    bool stopping_ = false;
    bool single_ = false;
    // The frame read waiting for the processor, with what it was read under.
    struct ReadFrameWork {
        RawFrame raw;
        qv::client::ScopeSettings settings;
        std::optional<qv::client::DmmReading> multimeter;
        std::uint64_t number = 0;
        std::uint64_t changesRead = 0;
        std::optional<bool> triggered;
        std::array<bool, 2> clipped{};
        SingleShot single = SingleShot::kNone;
        bool linkNew = false;  // the first frame read since the link came up (again)
    };
    std::optional<ReadFrameWork> waiting_;
    std::condition_variable frameWaiting_;

    std::atomic<bool> multimeterShown_{false};
    std::atomic<std::uint64_t> framesRead_{0};
    NewestFrameSlot frames_;

    // Processor thread only.
    FrameProcessor processor_;
    TriggeredPicture picture_;

    // Reader thread only.
    std::optional<qv::client::Instrument> instrument_;
    bool linkNew_ = false;  // no frame handed over since Connect
    qv::client::ScopeSettings settings_;
    std::uint64_t changesTaken_ = 0;  // the last change's number taken from the queue
    std::uint64_t changesRead_ = 0;   // the last change whose read-back settings_ holds
    RawFrame raw_;
    LinkState reported_ = LinkState::kConnecting;
    int failedReads_ = 0;
    bool stopAfterFrame_ = false;
    bool readAllAfterCommands_ = false;  // set by the commands that may touch the settings as they run
    SingleShot singleShot_ = SingleShot::kNone;
    // The run/stop changes of the single acquisition itself: any other one ends it.
    std::uint64_t singleStart_ = 0;
    std::uint64_t singleStop_ = 0;
    std::optional<qv::client::DmmReading> multimeter_;
    std::chrono::steady_clock::time_point multimeterDue_{};
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    // Last: they start once everything above is built.
    std::thread processorThread_;
    std::thread readerThread_;
};

}  // namespace qvscope
