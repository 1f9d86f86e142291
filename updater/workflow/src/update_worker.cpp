// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The UpdateWorker: one std::thread that waits for
// Start, then runs RunStep, pauses 300 ms and runs the next step, until a halt
// or a finish without continuation sends it back to waiting.
//
// Sleeping and waking use one mutex and one condition variable. A count of
// Start presses (a generation) against the count the worker has woken for
// tells a wake-up by a new Start from a spurious one, keeps a Start that came
// before the worker began to wait, and lets WaitUntilPaused wait for the pause
// that follows the most recent Start.
//
// Ending. The window's End must never wait for a step in progress (a step can
// take minutes: the DFU wait, a 30 s FPGA transfer). End sets the "ended"
// flag, which the worker checks before each step and after each pause, so no
// further step ever starts. If the worker is waiting for Start, End wakes and
// joins it. Otherwise End returns false; the caller leaves the process with
// std::_Exit. The thread shares the worker's state through a shared_ptr, so
// the destructor can detach a thread still in a step without leaving it
// dangling references to that state (the deps belong to the caller, who exits).
#include "qv/updater/update_worker.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "qv/updater/update_workflow.h"

namespace qv::updater {

namespace {

constexpr std::uint32_t kPauseBetweenStepsMs = 300;

}  // namespace

// What the user-interface thread and the worker thread share. Outside the
// unnamed namespace: UpdateWorker::State, which every unit may name, holds it.
struct UpdateWorkerShared {
    UpdateWorkerShared(const WorkflowDeps& deps, const WorkflowSettings& settings)
        : view(deps.view), clock(deps.clock), workflow(deps, settings) {}

    WorkflowView& view;
    WorkflowClock& clock;
    UpdateWorkflow workflow;

    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t starts = 0;   // Start presses so far
    std::uint64_t handled = 0;  // the presses the worker has woken for
    // The worker waits for Start from its creation on: End before the thread
    // has reached its first wait must still join it, not take it for a step.
    bool waiting = true;
    bool ended = false;         // End was called: no further step
    bool exited = false;        // the worker thread has left its loop

    bool Ended() {
        std::lock_guard lock(mutex);
        return ended;
    }

    // Sleeps until a Start the worker has not woken for yet; false when
    // ended. A Start pressed before the worker got here (the first Start
    // racing the thread's start-up, or a Start clicked as soon as a halt
    // enabled the button) is not lost: the worker goes straight on.
    bool WaitForStart() {
        std::unique_lock lock(mutex);
        if (ended) return false;
        waiting = true;
        changed.notify_all();  // WaitUntilPaused
        changed.wait(lock, [this] { return ended || starts != handled; });
        waiting = false;
        handled = starts;
        return !ended;
    }

    void Run() {
        // `step` starts at CheckService; no step runs before the first Start.
        if (WaitForStart()) {
            for (;;) {
                if (Ended()) break;
                workflow.RunStep();
                if (const std::optional<PauseReason> reason = workflow.TakePauseRequest()) {
                    if (Ended()) break;
                    view.WorkflowPaused(*reason);
                    if (!WaitForStart()) break;
                }
                if (Ended()) break;
                clock.Pause(kPauseBetweenStepsMs);
            }
        }
        std::lock_guard lock(mutex);
        exited = true;
        changed.notify_all();
    }
};

struct UpdateWorker::State {
    std::shared_ptr<UpdateWorkerShared> shared;
    std::thread thread;
    std::mutex endMutex;  // End from two threads at once joins once
};

UpdateWorker::UpdateWorker(WorkflowDeps deps, WorkflowSettings settings) : state_(std::make_unique<State>()) {
    state_->shared = std::make_shared<UpdateWorkerShared>(deps, settings);
    state_->thread = std::thread([shared = state_->shared] { shared->Run(); });
}

// When End could not join (a step still runs), the thread is detached: it
// keeps the shared state alive by itself, runs no further step, and the caller
// is expected to leave the process (std::_Exit) rather than destroy the deps
// under it.
UpdateWorker::~UpdateWorker() {
    if (!End()) state_->thread.detach();
}

void UpdateWorker::Start() {
    UpdateWorkerShared& shared = *state_->shared;
    shared.workflow.ClearStop();
    std::lock_guard lock(shared.mutex);
    if (shared.ended) return;
    ++shared.starts;
    shared.changed.notify_all();
}

void UpdateWorker::Stop() { state_->shared->workflow.RequestStop(); }

bool UpdateWorker::End() {
    std::lock_guard endLock(state_->endMutex);
    UpdateWorkerShared& shared = *state_->shared;
    if (!state_->thread.joinable()) return true;  // joined by an earlier End
    {
        std::lock_guard lock(shared.mutex);
        shared.ended = true;
        shared.workflow.Abandon();
        shared.changed.notify_all();
        if (!shared.waiting && !shared.exited) return false;  // a step is in progress
    }
    // Waiting for Start (now woken, it leaves) or already gone.
    state_->thread.join();
    return true;
}

bool UpdateWorker::WaitUntilPaused(unsigned timeoutMs) {
    UpdateWorkerShared& shared = *state_->shared;
    std::unique_lock lock(shared.mutex);
    // Waiting, with no Start it has not yet woken for.
    const auto paused = [&shared] { return shared.waiting && shared.handled == shared.starts; };
    shared.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return paused() || shared.exited; });
    return paused();
}

const UpdateWorkflow& UpdateWorker::workflow() const { return state_->shared->workflow; }

}  // namespace qv::updater
