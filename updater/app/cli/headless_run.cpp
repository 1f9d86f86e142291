// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "headless_run.h"

#include <cstdio>
#include <cstdlib>

#include "run_events.h"
#include "sigint_forwarding.h"

namespace qv::updater {

namespace {

// The main thread wakes at least this often; the run itself lasts as long as
// the workflow does (it retries until an instrument shows up).
constexpr int kWaitSliceMs = 1000;
// A new worker, or one that reported its pause, waits for Start within moments.
constexpr unsigned kPauseSettleMs = 5000;

// The step that asked for the device type returns right after the question.
constexpr unsigned kStepEndGraceMs = 2000;

constexpr int kExitCompleted = 0;
constexpr int kExitHalted = 1;
constexpr int kExitTypeUnknown = 2;
constexpr int kExitInterrupted = 130;

constexpr const char* kStoppingMessage =
    "LyraAutoUpdate: stopping after the current instrument; interrupt again to end at once\n";

class Run {
public:
    explicit Run(const HeadlessRun& run)
        : run_(run),
          view_(run.options, run.io, [this](RunEvent event) { events_.Post(event); }),
          worker_(WorkflowDeps{view_, run.instrument, run.service, run.dfu, run.clock}, run.settings) {}

    int Execute() {
        if (!events_.ok()) {
            std::fputs("LyraAutoUpdate: cannot create the event pipe\n", run_.io.err);
            return kExitHalted;
        }
        SigintForwarding sigint(events_);
        // The worker keeps a Start pressed before it reaches its first wait.
        worker_.Start();
        bool stopRequested = false;
        for (;;) {
            const std::optional<RunEvent> event = events_.Wait(kWaitSliceMs);
            if (!event) continue;
            switch (*event) {
                case RunEvent::Finished:
                    return EndPaused(kExitCompleted);
                case RunEvent::Halted:
                    return EndPaused(kExitHalted);
                case RunEvent::DeviceTypeUnknown:
                    return EndAfterQuestion(kExitTypeUnknown);
                case RunEvent::Interrupted:
                    if (run_.options.batchMode && !stopRequested) {
                        stopRequested = true;
                        worker_.Stop();
                        std::fputs(kStoppingMessage, run_.io.err);
                        std::fflush(run_.io.err);
                        continue;
                    }
                    return EndNow(kExitInterrupted);
            }
        }
    }

private:
    int EndPaused(int status) {
        worker_.WaitUntilPaused(kPauseSettleMs);
        return EndNow(status);
    }

    // The worker is held in the question it could not ask: ended first, then
    // let go, it leaves its step at once and can be joined.
    int EndAfterQuestion(int status) {
        if (worker_.End()) return status;
        view_.ReleaseQuestion();
        worker_.WaitUntilPaused(kStepEndGraceMs);
        return EndNow(status);
    }

    int EndNow(int status) {
        if (!worker_.End()) run_.leaveNow(status);
        return status;
    }

    const HeadlessRun& run_;
    RunEventPipe events_;
    CommandLineView view_;
    UpdateWorker worker_;
};

}  // namespace

int RunHeadless(const HeadlessRun& run) { return Run(run).Execute(); }

void LeaveProcessNow(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

}  // namespace qv::updater
