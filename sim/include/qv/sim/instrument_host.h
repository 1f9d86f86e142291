// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// One simulated instrument as the transports see it: the model behind a
// lock, the fault plan, and the request log.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "qv/sim/instrument.h"

namespace qv::sim {

// Faults to inject, for reliability tests. Counts are of requests served by
// this instrument (or, for unplugAfter over USB, of bulk transfers) since the
// plan was set; a negative count switches the fault off.
struct FaultPlan {
    long unplugAfter = -1;      // USB: the device leaves the bus after this many bulk transfers;
                                // TCP: the connection is closed after this many requests
    long stallAfter = -1;       // after this many requests, requests are taken but never answered
    unsigned delayMs = 0;       // every answer is held back this long
    long truncateTo = -1;       // answers are cut to at most this many bytes
    bool garbage = false;       // answers are replaced by (seeded) random bytes of the same length
    bool closeMidFrame = false; // TCP: half of a frame is sent, then the connection is closed
};

// What a transport must do after one request.
struct Served {
    std::optional<std::vector<std::uint8_t>> reply;
    unsigned delayMs = 0;
    bool closeConnection = false;  // TCP only
};

class InstrumentHost {
public:
    using Logger = std::function<void(const std::string&)>;

    explicit InstrumentHost(InstrumentState state = DefaultInstrumentState(), FaultPlan faults = {},
                            std::string name = "instrument");

    // Serves one request with the faults applied. Thread-safe.
    Served Serve(const std::uint8_t* request, std::size_t length, Transport transport);

    // Runs `f` on the model under the lock (tests, the command line).
    template <typename F>
    auto With(F&& f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(model_);
    }

    // Sets the plan and starts its counts from zero.
    void SetFaults(const FaultPlan& faults);
    // Counts one USB bulk transfer; true when the plan says the device leaves now.
    bool CountUsbTransfer();
    FaultPlan faults() const;
    // Requests served so far.
    std::uint64_t requests() const;
    // Each served request is reported here as one line (the --verbose log).
    void SetLogger(Logger logger);
    const std::string& name() const { return name_; }

private:
    mutable std::mutex mutex_;
    Instrument model_;
    FaultPlan faults_;
    std::uint64_t requests_ = 0;
    std::uint64_t faultRequests_ = 0;   // since the plan was set
    std::uint64_t faultTransfers_ = 0;  // USB bulk transfers since the plan was set
    NoiseSource garbage_;
    Logger logger_;
    std::string name_;
};

}  // namespace qv::sim
