// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "sigrok_thread.h"

#include <libsigrokdecode/libsigrokdecode.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace qv::decode::detail {
namespace {

// Runs jobs for libsigrokdecode one at a time on a single thread, which first starts the library
// and loads the three decoders. Callers queue a job through Run and block until it has finished. A
// failed start does not end the thread: its error text is handed to every job.
std::string StartLibrary() {
    srd_log_loglevel_set(SRD_LOG_NONE);
    if (const int rc = srd_init(nullptr); rc != SRD_OK) {
        return std::string("libsigrokdecode does not start: ") + srd_strerror(rc);
    }
    for (const char* name : {"uart", "i2c", "spi"}) {
        if (const int rc = srd_decoder_load(name); rc != SRD_OK) {
            return std::string("the ") + name + " decoder of libsigrokdecode does not load: " + srd_strerror(rc);
        }
    }
    return {};
}

class SigrokThread {
public:
    // Detached because Loop never returns and could not be joined.
    SigrokThread() : thread_([this] { Loop(); }) { thread_.detach(); }

    // A job must not call this itself: it would wait for a job queued behind its own.
    void Run(const std::function<void(const std::string&)>& job) {
        // The task holds `job` by reference, which lasts because this call waits. An exception
        // thrown by the job is stored and rethrown from done.get() in the caller.
        std::packaged_task<void()> task([&] { job(startError_); });
        std::future<void> done = task.get_future();
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(task));
        }
        wake_.notify_one();
        done.get();
    }

private:
    void Loop() {
        startError_ = StartLibrary();
        for (;;) {
            std::packaged_task<void()> task;
            {
                std::unique_lock lock(mutex_);
                // The predicate covers jobs queued during start-up, before anyone waits, and
                // spurious wake-ups.
                wake_.wait(lock, [this] { return !jobs_.empty(); });
                task = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Run without the lock, so other callers can queue meanwhile.
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<void()>> jobs_;
    std::string startError_;  // written by the thread before its first job
    // Must stay the last member: the thread starts in the constructor and uses the others at once.
    std::thread thread_;
};

}  // namespace

// The first call creates the thread, and C++ makes that initialisation happen once even with
// concurrent callers.
void RunOnSigrokThread(const std::function<void(const std::string& startError)>& job) {
    // Never destroyed: the thread outlives every static destructor.
    static SigrokThread* const thread = new SigrokThread;
    thread->Run(job);
}

}  // namespace qv::decode::detail
