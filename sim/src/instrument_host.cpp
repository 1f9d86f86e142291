// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/instrument_host.h"

#include <algorithm>

namespace qv::sim {

// Runs requests through a simulated instrument model and applies the configured faults to each
// answer before it leaves. The served result carries the reply bytes, a delay and a close flag, so
// waiting and disconnecting are left to the caller. One mutex guards the model, the fault plan,
// the counters and the logger. The fault thresholds count from the last SetFaults.
InstrumentHost::InstrumentHost(InstrumentState state, FaultPlan faults, std::string name)
    : model_(std::move(state)), faults_(faults), garbage_(0xBAD5EEDull), name_(std::move(name)) {}

Served InstrumentHost::Serve(const std::uint8_t* request, std::size_t length, Transport transport) {
    Served served;
    Logger log;
    std::string line;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++requests_;
        ++faultRequests_;
        // The model handles the request before any fault is considered, so a stalled or damaged
        // reply does not undo what the request changed.
        Outcome outcome = model_.Handle(request, length, transport);
        served.reply = std::move(outcome.reply);
        served.delayMs = faults_.delayMs;
        std::string fault;
        // The strict comparison lets stallAfter requests through first: with 2, the third is the
        // first to go unanswered.
        if (faults_.stallAfter >= 0 && faultRequests_ > static_cast<std::uint64_t>(faults_.stallAfter)) {
            if (served.reply) fault = " [stalled: no answer]";
            served.reply.reset();
        }
        if (served.reply) {
            auto& bytes = *served.reply;
            if (faults_.truncateTo >= 0 && bytes.size() > static_cast<std::size_t>(faults_.truncateTo)) {
                bytes.resize(static_cast<std::size_t>(faults_.truncateTo));
                fault += " [truncated]";
            }
            if (faults_.garbage) {
                for (auto& b : bytes) b = static_cast<std::uint8_t>(garbage_.Next());
                fault += " [garbage]";
            }
            // Halving comes after truncation, so a 10-byte reply truncated to 6 leaves as 3 bytes.
            if (faults_.closeMidFrame && outcome.isFrame && transport == Transport::Tcp) {
                bytes.resize(bytes.size() / 2);
                served.closeConnection = true;
                fault += " [closed mid-frame]";
            }
        }
        if (transport == Transport::Tcp && faults_.unplugAfter >= 0 &&
            faultRequests_ >= static_cast<std::uint64_t>(faults_.unplugAfter)) {
            served.closeConnection = true;
            fault += " [connection closed]";
        }
        if (logger_) {
            // The logger is copied here and called after the lock is released, so it can call back
            // into this host without deadlocking.
            log = logger_;
            line = name_ + (transport == Transport::Usb ? " usb: " : " tcp: ") + outcome.summary + fault;
        }
    }
    if (log) log(line);
    return served;
}

void InstrumentHost::SetFaults(const FaultPlan& faults) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_ = faults;
    // Restarting both counts makes the new plan's thresholds relative to this call; requests_
    // keeps its running total.
    faultRequests_ = 0;
    faultTransfers_ = 0;
}

// USB unplugging is counted per transfer, separately from the requests that Serve counts for TCP.
// With unplugAfter at 3, the third call is the first to return true.
bool InstrumentHost::CountUsbTransfer() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++faultTransfers_;
    return faults_.unplugAfter >= 0 && faultTransfers_ >= static_cast<std::uint64_t>(faults_.unplugAfter);
}

FaultPlan InstrumentHost::faults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return faults_;
}

std::uint64_t InstrumentHost::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void InstrumentHost::SetLogger(Logger logger) {
    std::lock_guard<std::mutex> lock(mutex_);
    logger_ = std::move(logger);
}

}  // namespace qv::sim
