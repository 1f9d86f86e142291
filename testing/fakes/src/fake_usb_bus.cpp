// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/platform/fake_usb_bus.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace qv::platform {
namespace {

// Plays USB instruments in memory. Open() hands out a handle stamped with the instrument's
// generation; each transfer passes that stamp back, and the instrument compares it under its own
// lock before it touches its queues or calls a handler. Where the bus lock and an instrument lock
// are held together, the bus lock is taken first, and new code must keep that order. Waits and
// test callbacks run with the instrument lock released.
void WaitOut(unsigned timeoutMs) { std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs)); }

}  // namespace

class FakeUsbHandle final : public UsbDevice {
public:
    FakeUsbHandle(std::shared_ptr<FakeInstrument> instrument, unsigned generation)
        : instrument_(std::move(instrument)), generation_(generation) {}
    ~FakeUsbHandle() override {
        // The handle shares ownership, so the instrument is still there even if the bus has
        // dropped it. A stale handle counts as closed too. The guard ends before instrument_ is
        // released, so the mutex is never destroyed while locked.
        std::lock_guard lock(instrument_->mutex_);
        ++instrument_->closes_;
    }
    UsbTransferResult BulkWrite(const std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        return instrument_->Write(generation_, data, length, timeoutMs);
    }
    UsbTransferResult BulkRead(std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        return instrument_->Read(generation_, data, length, timeoutMs);
    }
    UsbTransferResult Control(const UsbControlSetup& setup, std::uint8_t* data, std::uint16_t length,
                              unsigned timeoutMs) override {
        return instrument_->Control(generation_, setup, data, length, timeoutMs);
    }
    std::string StringDescriptor(std::uint8_t index) override { return instrument_->String(generation_, index); }

private:
    std::shared_ptr<FakeInstrument> instrument_;
    unsigned generation_;
};

FakeInstrument::FakeInstrument(std::string path, UsbInterfaceClass cls, std::string description)
    : path_(std::move(path)), class_(cls), description_(std::move(description)) {}

void FakeInstrument::QueueReply(Bytes bytes) {
    std::lock_guard lock(mutex_);
    reads_.push_back({ReadKind::Reply, std::move(bytes), Status::Ok});
}

void FakeInstrument::QueueReadTimeout() {
    std::lock_guard lock(mutex_);
    reads_.push_back({ReadKind::Timeout, {}, Status::Timeout});
}

void FakeInstrument::QueueReadFailure(Status status) {
    std::lock_guard lock(mutex_);
    reads_.push_back({ReadKind::Failure, {}, status});
}

void FakeInstrument::QueueWriteFailure(Status status) {
    std::lock_guard lock(mutex_);
    // This queue is separate from the read actions: each failure is used up by one write, and
    // reads leave it alone.
    writeFailures_.push_back(status);
}

void FakeInstrument::SetResponder(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

void FakeInstrument::SetControlHandler(ControlHandler handler) {
    std::lock_guard lock(mutex_);
    control_ = std::move(handler);
}

void FakeInstrument::SetStringDescriptor(std::uint8_t index, std::string text) {
    std::lock_guard lock(mutex_);
    strings_[index] = std::move(text);
}

void FakeInstrument::RefuseOpens(Status status, std::string detail) {
    std::lock_guard lock(mutex_);
    // Checked in FakeUsbBus::Open() alone, so handles that are already open go on working.
    refusal_ = {status, std::move(detail)};
}

void FakeInstrument::AcceptOpens() {
    std::lock_guard lock(mutex_);
    refusal_ = {};
}

std::string FakeInstrument::Path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

std::vector<FakeInstrument::Bytes> FakeInstrument::WrittenChunks() const {
    std::lock_guard lock(mutex_);
    return written_;
}

FakeInstrument::Bytes FakeInstrument::WrittenBytes() const {
    std::lock_guard lock(mutex_);
    Bytes all;
    for (const Bytes& chunk : written_) {
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    return all;
}

std::vector<std::size_t> FakeInstrument::ReadLengths() const {
    std::lock_guard lock(mutex_);
    return readLengths_;
}

unsigned FakeInstrument::LastTimeoutMs() const {
    std::lock_guard lock(mutex_);
    return lastTimeoutMs_;
}

std::size_t FakeInstrument::PendingReplies() const {
    std::lock_guard lock(mutex_);
    return reads_.size();
}

int FakeInstrument::Opens() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

int FakeInstrument::Closes() const {
    std::lock_guard lock(mutex_);
    return closes_;
}

bool FakeInstrument::Plugged() const {
    std::lock_guard lock(mutex_);
    return plugged_;
}

void FakeInstrument::ClearRecord() {
    std::lock_guard lock(mutex_);
    written_.clear();
    readLengths_.clear();
    // The queued actions, the responder, the control handler and the string descriptors stay as
    // they are.
    opens_ = closes_ = 0;
}

// Both conditions count: after a Replug() plugged_ is true again, and just the generation tells an
// old handle from a new one.
bool FakeInstrument::Current(unsigned generation) const { return plugged_ && generation == generation_; }

UsbTransferResult FakeInstrument::Write(unsigned generation, const std::uint8_t* data, std::size_t length,
                                        unsigned timeoutMs) {
    Responder responder;
    // Copied before locking, since the record and the responder both need the bytes.
    Bytes chunk(data, data + length);
    {
        std::unique_lock lock(mutex_);
        lastTimeoutMs_ = timeoutMs;
        // A stale handle uses up no queued failure and records no chunk, though its time limit has
        // been noted.
        if (!Current(generation)) {
            return {Status::Disconnected, 0};
        }
        if (!writeFailures_.empty()) {
            const Status status = writeFailures_.front();
            writeFailures_.pop_front();
            // Released before the wait, so that other threads can script or inspect the instrument
            // meanwhile.
            lock.unlock();
            if (status == Status::Timeout) {
                WaitOut(timeoutMs);
            }
            return {status, 0};
        }
        // Reached by accepted writes only; a chunk that met a queued failure is not in the record.
        written_.push_back(chunk);
        // Copied out so that it can be called without the lock. A responder normally calls
        // QueueReply(), which takes the same non-recursive mutex and would deadlock if it were
        // still held.
        responder = responder_;
    }
    if (responder) {
        // Runs on the writer's thread before the write returns, so a reply it queues is ready for
        // the read that follows.
        responder(*this, chunk);
    }
    return {Status::Ok, length};
}

UsbTransferResult FakeInstrument::Read(unsigned generation, std::uint8_t* data, std::size_t length,
                                       unsigned timeoutMs) {
    std::unique_lock lock(mutex_);
    lastTimeoutMs_ = timeoutMs;
    if (!Current(generation)) {
        return {Status::Disconnected, 0};
    }
    // Noted before the outcome is known, so reads that time out or fail are in the list as well;
    // reads through a stale handle are not.
    readLengths_.push_back(length);
    // An empty queue and a queued time-out end alike. The emptiness test must come first, because
    // front() on an empty deque is undefined.
    if (reads_.empty() || reads_.front().kind == ReadKind::Timeout) {
        if (!reads_.empty()) {
            reads_.pop_front();
        }
        lock.unlock();
        WaitOut(timeoutMs);
        return {Status::Timeout, 0};
    }
    ReadAction action = std::move(reads_.front());
    reads_.pop_front();
    if (action.kind == ReadKind::Failure) {
        return {action.status, 0};
    }
    // One reply serves one read. With 5 bytes queued and a length of 3, the caller gets the first
    // 3 and the other 2 are dropped, not kept for the next read.
    const std::size_t n = std::min(length, action.bytes.size());
    // An empty reply is a successful read of 0 bytes; its vector may have no storage to copy from.
    if (n != 0) {
        std::memcpy(data, action.bytes.data(), n);
    }
    return {Status::Ok, n};
}

UsbTransferResult FakeInstrument::Control(unsigned generation, const UsbControlSetup& setup, std::uint8_t* data,
                                          std::uint16_t length, unsigned timeoutMs) {
    ControlHandler handler;
    {
        std::lock_guard lock(mutex_);
        lastTimeoutMs_ = timeoutMs;
        if (!Current(generation)) {
            return {Status::Disconnected, 0};
        }
        // Copied for the same reason as the responder in Write(): the handler may then call the
        // instrument's own locking methods.
        handler = control_;
    }
    if (!handler) {
        // Without a handler each control request is answered with a stall. The time limit is
        // recorded but never waited out here.
        return {Status::Stall, 0};
    }
    return handler(setup, data, length);
}

std::string FakeInstrument::String(unsigned generation, std::uint8_t index) {
    std::lock_guard lock(mutex_);
    if (!Current(generation)) {
        return {};
    }
    const auto it = strings_.find(index);
    return it == strings_.end() ? std::string() : it->second;
}

std::shared_ptr<FakeInstrument> FakeUsbBus::Add(std::string path, UsbInterfaceClass cls, std::string description) {
    auto instrument = std::make_shared<FakeInstrument>(std::move(path), cls, std::move(description));
    std::lock_guard lock(mutex_);
    instruments_.push_back(instrument);
    return instrument;
}

void FakeUsbBus::Unplug(const std::shared_ptr<FakeInstrument>& instrument) {
    {
        std::lock_guard lock(mutex_);
        // Taken off the list first, under the bus lock alone, so a new Open() no longer finds it
        // while the state below changes. If it is not listed, nothing is erased.
        instruments_.erase(std::remove(instruments_.begin(), instruments_.end(), instrument), instruments_.end());
    }
    std::lock_guard lock(instrument->mutex_);
    instrument->plugged_ = false;
    // Makes every handle opened so far stale for good, since Replug() does not turn the number
    // back.
    ++instrument->generation_;
}

void FakeUsbBus::Replug(const std::shared_ptr<FakeInstrument>& instrument, std::string newPath) {
    // Also covers an instrument that is still plugged in: it leaves its old place in the list, so
    // the push below cannot list it twice.
    Unplug(instrument);
    {
        std::lock_guard lock(instrument->mutex_);
        // Path and plugged state change together under the lock, before the instrument is listed
        // again, so a listing shows it with the new path only.
        instrument->path_ = std::move(newPath);
        instrument->plugged_ = true;
    }
    std::lock_guard lock(mutex_);
    instruments_.push_back(instrument);
}

int FakeUsbBus::ListCalls() const {
    std::lock_guard lock(mutex_);
    return listCalls_;
}

std::vector<UsbInterfaceInfo> FakeUsbBus::ListInterfaces(UsbInterfaceClass cls) {
    std::lock_guard lock(mutex_);
    ++listCalls_;
    std::vector<UsbInterfaceInfo> found;
    for (const auto& instrument : instruments_) {
        // Taken inside the bus lock, because a Replug() on another thread may be changing the
        // path.
        std::lock_guard inner(instrument->mutex_);
        if (instrument->class_ == cls) {
            found.push_back({instrument->path_, instrument->description_});
        }
    }
    return found;
}

std::unique_ptr<UsbDevice> FakeUsbBus::Open(const std::string& path, UsbOpenFailure* why) {
    std::lock_guard lock(mutex_);
    for (const auto& instrument : instruments_) {
        std::lock_guard inner(instrument->mutex_);
        // If two instruments share a path, the first in enumeration order that is plugged in is
        // taken.
        if (instrument->path_ != path || !instrument->plugged_) {
            continue;
        }
        if (instrument->refusal_.status != Status::Ok) {
            // A refused open returns before the count, so Opens() tells successful opens only.
            return RefuseOpen(why, instrument->refusal_.status, instrument->refusal_.detail);
        }
        ++instrument->opens_;
        // The generation is read under the same lock as the checks above, so an unplug cannot slip
        // in between and leave the new handle looking current.
        return std::make_unique<FakeUsbHandle>(instrument, instrument->generation_);
    }
    return RefuseOpen(why, Status::NoDevice, "no such interface present");
}

}  // namespace qv::platform
