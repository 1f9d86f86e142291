// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/virtual_usb_device.h"

#include <algorithm>

#include "qv/sim/wire.h"

namespace qv::sim {

InstrumentUsbDevice::InstrumentUsbDevice(std::shared_ptr<InstrumentHost> host, const InstrumentInterfaceShape& shape)
    : host_(std::move(host)), standard_(InstrumentDeviceDescriptor(), InstrumentConfigurationDescriptor(shape)) {}

std::string InstrumentUsbDevice::PathStem() const { return "vid_0483&pid_7a10#" + host_->name(); }

std::string InstrumentUsbDevice::Description() const { return "QV oscilloscope (simulated)"; }

std::string InstrumentUsbDevice::StringDescriptor(std::uint8_t index) {
    switch (index) {
        case 1: return "qvsim";
        case 2: return Description();
        // Read from the instrument on each call, so a changed serial shows up at once.
        case 3: return host_->With([](Instrument& m) { return m.state().serial; });
        default: return {};
    }
}

bool InstrumentUsbDevice::CountTransfer() { return host_->CountUsbTransfer(); }

BusStatus InstrumentUsbDevice::BulkWrite(BusClient client, const std::uint8_t* data, std::size_t length,
                                         std::size_t* written) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (gone_) return BusStatus::Disconnected;
    }
    // Runs without mutex_, so reads and an unplug are not held up while the instrument works on
    // the command.
    Served served = host_->Serve(data, length, Transport::Usb);
    if (served.reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The delay becomes a time stamp on the packets, so the write returns at once and the read
        // does the waiting.
        const auto ready = Clock::now() + std::chrono::milliseconds(served.delayMs);
        const auto& bytes = *served.reply;
        auto& queue = pending_[client];
        std::size_t pos = 0;
        // Runs at least once, so an empty reply still queues one empty packet. A reply of two and
        // a half chunks becomes three packets.
        do {
            const std::size_t n = std::min(wire::kUsbChunk, bytes.size() - pos);
            // A client that does not read loses its oldest packets first.
            if (queue.size() == kMaxPendingPackets) queue.pop_front();
            queue.push_back(Packet{std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                                             bytes.begin() + static_cast<std::ptrdiff_t>(pos + n)),
                                   ready});
            pos += n;
        } while (pos < bytes.size());
        arrived_.notify_all();
    }
    *written = length;
    // Must come after the lock is released: unplugging leads through the bus back to Unplugged(),
    // which takes mutex_ again.
    if (CountTransfer()) UnplugSelf();
    return BusStatus::Ok;
}

// Hands out at most one packet per call, even if length has room for more.
BusStatus InstrumentUsbDevice::BulkRead(BusClient client, std::size_t length, unsigned timeoutMs,
                                        std::vector<std::uint8_t>* data) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (gone_) return BusStatus::Disconnected;
            const auto now = Clock::now();
            // Looked up anew on each pass, because the wait releases the lock and the queue may be
            // erased meanwhile.
            const auto queue = pending_.find(client);
            const bool waiting = queue != pending_.end() && !queue->second.empty();
            // Tested before the deadline, so a time limit of 0 still fetches a packet that is
            // ready.
            if (waiting && queue->second.front().ready <= now) break;
            if (now >= deadline) return BusStatus::Timeout;
            auto until = deadline;
            // Wakes when the front packet becomes ready if that is before the deadline; no
            // notification comes at that moment.
            if (waiting) until = std::min(until, queue->second.front().ready);
            arrived_.wait_until(lock, until);
        }
        auto& queue = pending_[client];
        Packet packet = std::move(queue.front());
        queue.pop_front();
        // The packet has left the queue, so bytes beyond length are lost.
        if (packet.bytes.size() > length) packet.bytes.resize(length);
        *data = std::move(packet.bytes);
    }
    if (CountTransfer()) UnplugSelf();
    return BusStatus::Ok;
}

BusStatus InstrumentUsbDevice::Control(const ControlSetup& setup, unsigned, std::vector<std::uint8_t>* data) {
    // The instrument's vendor interface takes no control requests.
    if (!UsbStandardRequests::IsStandard(setup)) {
        data->clear();
        return BusStatus::Stall;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (gone_) {
        data->clear();
        return BusStatus::Disconnected;
    }
    // mutex_ is held during the callback, so StringDescriptor must not lock it.
    return standard_.Answer(setup, [this](std::uint8_t index) { return StringDescriptor(index); }, data);
}

void InstrumentUsbDevice::Unplugged() {
    std::lock_guard<std::mutex> lock(mutex_);
    gone_ = true;
    pending_.clear();
    // Wakes blocked readers, which then see gone_ and return Disconnected.
    arrived_.notify_all();
}

void InstrumentUsbDevice::Plugged() {
    std::lock_guard<std::mutex> lock(mutex_);
    gone_ = false;
    pending_.clear();
    standard_.Enumerated();
}

// The device stays present, so a blocked reader keeps waiting until its deadline.
void InstrumentUsbDevice::BusReset() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
    standard_.Reset();
}

void InstrumentUsbDevice::ClientLeft(BusClient client) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.erase(client);
}

// Also counts packets whose delay has not yet passed.
std::size_t InstrumentUsbDevice::PendingPackets() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t count = 0;
    for (const auto& [client, queue] : pending_) count += queue.size();
    return count;
}

}  // namespace qv::sim
