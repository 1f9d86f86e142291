// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The threads of a server that serves each connection on its own thread.
// Finished threads are joined whenever a new one starts, so a simulator that
// runs for days and sees thousands of short-lived clients keeps only the
// threads of the clients still connected.
#pragma once

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace qv::sim {

class ConnectionThreads {
public:
    ConnectionThreads() = default;
    ~ConnectionThreads() { JoinAll(); }
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;

    // Runs `serve` on a new thread.
    template <typename Serve>
    void Start(Serve&& serve) {
        std::lock_guard<std::mutex> lock(mutex_);
        JoinFinished();
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([done, serve = std::forward<Serve>(serve)]() mutable {
            serve();
            done->store(true, std::memory_order_release);
        });
        threads_.push_back(Entry{std::move(thread), std::move(done)});
    }

    // Threads started and not yet joined (finished ones count until the next Start).
    std::size_t size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_.size();
    }

    // Waits for every thread; the caller has already told them to stop.
    void JoinAll() {
        std::list<Entry> threads;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& entry : threads) entry.thread.join();
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void JoinFinished() {
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (it->done->load(std::memory_order_acquire)) {
                it->thread.join();
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex mutex_;
    std::list<Entry> threads_;
};

}  // namespace qv::sim
