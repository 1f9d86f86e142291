// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// In-process scriptable USB bus for tests and benchmarks.
//
//   qv::platform::FakeUsbBus bus;
//   qv::platform::ScopedUsbBusOverride use(bus);          // ActiveUsbBus() is now `bus`
//   auto dev = bus.Add("usb#vid_0483&pid_7a10#bus1-port1#if0");
//   dev->QueueReply({0, 0, 0, 10, 42});                   // the next read gets these bytes
//   ... run the code under test ...
//   dev->WrittenChunks();                                 // every chunk written, in order
//
// A scripted instrument answers each read with the next queued action: a reply
// (cut to the length the caller asked for), a time-out (the read waits the
// caller's real time limit, then reports Timeout) or a failure. A read with
// nothing queued behaves like a silent device: a time-out. Writes succeed unless
// a write failure is queued. A responder, when set, sees every written chunk and
// may queue replies, so a test can play an instrument that answers requests.
//
// RefuseOpens() makes opens of an instrument fail with a given reason, as a
// device node without access rights would.
//
// Unplug() removes an instrument from the listing and makes its open handles
// report Disconnected; Replug() lists it again under a new path. Opens and
// closes are counted. All operations may be called from several threads.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "qv/platform/usb_bus.h"

namespace qv::platform {

class FakeInstrument {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Responder = std::function<void(FakeInstrument& self, const Bytes& chunk)>;
    using ControlHandler =
        std::function<UsbTransferResult(const UsbControlSetup& setup, std::uint8_t* data, std::uint16_t length)>;

    FakeInstrument(std::string path, UsbInterfaceClass cls, std::string description);

    // --- scripting ---
    void QueueReply(Bytes bytes);
    void QueueReadTimeout();
    void QueueReadFailure(Status status = Status::TransferFailed);
    // The next write fails with `status` (Timeout waits the caller's limit first).
    void QueueWriteFailure(Status status = Status::TransferFailed);
    void SetResponder(Responder responder);
    void SetControlHandler(ControlHandler handler);
    void SetStringDescriptor(std::uint8_t index, std::string text);
    // Every open of this instrument is refused with `status` and `detail`
    // (say Permission, "LIBUSB_ERROR_ACCESS") until AcceptOpens().
    void RefuseOpens(Status status, std::string detail);
    void AcceptOpens();

    // --- observation ---
    std::string Path() const;
    UsbInterfaceClass Class() const { return class_; }
    std::vector<Bytes> WrittenChunks() const;
    Bytes WrittenBytes() const;                  // all written chunks, concatenated
    std::vector<std::size_t> ReadLengths() const;  // the length asked by every read
    unsigned LastTimeoutMs() const;              // the limit of the latest transfer
    std::size_t PendingReplies() const;          // queued read actions not yet used
    int Opens() const;
    int Closes() const;
    bool IsOpen() const { return Opens() != Closes(); }
    bool Plugged() const;
    void ClearRecord();                          // forgets chunks, read lengths and counts

private:
    friend class FakeUsbBus;
    friend class FakeUsbHandle;

    enum class ReadKind { Reply, Timeout, Failure };
    struct ReadAction {
        ReadKind kind;
        Bytes bytes;
        Status status;
    };

    UsbTransferResult Write(unsigned generation, const std::uint8_t* data, std::size_t length, unsigned timeoutMs);
    UsbTransferResult Read(unsigned generation, std::uint8_t* data, std::size_t length, unsigned timeoutMs);
    UsbTransferResult Control(unsigned generation, const UsbControlSetup& setup, std::uint8_t* data,
                              std::uint16_t length, unsigned timeoutMs);
    std::string String(unsigned generation, std::uint8_t index);
    bool Current(unsigned generation) const;  // caller holds mutex_

    mutable std::mutex mutex_;
    std::string path_;
    const UsbInterfaceClass class_;
    std::string description_;
    bool plugged_ = true;
    unsigned generation_ = 0;  // bumped by every unplug, so old handles go stale
    std::deque<ReadAction> reads_;
    std::deque<Status> writeFailures_;
    Responder responder_;
    ControlHandler control_;
    std::map<std::uint8_t, std::string> strings_;
    UsbOpenFailure refusal_;  // status Ok: opens succeed
    std::vector<Bytes> written_;
    std::vector<std::size_t> readLengths_;
    unsigned lastTimeoutMs_ = 0;
    int opens_ = 0;
    int closes_ = 0;
};

class FakeUsbBus final : public UsbBus {
public:
    // Adds an instrument at the end of the enumeration order.
    std::shared_ptr<FakeInstrument> Add(std::string path, UsbInterfaceClass cls = UsbInterfaceClass::Instrument,
                                        std::string description = "fake instrument");
    void Unplug(const std::shared_ptr<FakeInstrument>& instrument);
    // Plugs an unplugged (or still plugged) instrument in again under `newPath`,
    // at the end of the enumeration order.
    void Replug(const std::shared_ptr<FakeInstrument>& instrument, std::string newPath);
    int ListCalls() const;

    std::vector<UsbInterfaceInfo> ListInterfaces(UsbInterfaceClass cls) override;
    using UsbBus::Open;
    std::unique_ptr<UsbDevice> Open(const std::string& path, UsbOpenFailure* why) override;

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<FakeInstrument>> instruments_;
    int listCalls_ = 0;
};

// Makes `bus` the active USB bus for the lifetime of this object.
class ScopedUsbBusOverride {
public:
    explicit ScopedUsbBusOverride(UsbBus& bus) { OverrideUsbBus(&bus); }
    ~ScopedUsbBusOverride() { OverrideUsbBus(nullptr); }
    ScopedUsbBusOverride(const ScopedUsbBusOverride&) = delete;
    ScopedUsbBusOverride& operator=(const ScopedUsbBusOverride&) = delete;
};

}  // namespace qv::platform
