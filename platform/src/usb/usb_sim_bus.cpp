// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/platform/usb_sim_bus.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#include "../sys/local_socket.h"
#include "qv/platform/error_text.h"
#include "qv/platform/socket.h"
#include "qv/platform/usb_sim_endpoint.h"
#include "qv/platform/usb_sim_protocol.h"

namespace qv::platform {
namespace {

namespace us = usbsim;
using Clock = std::chrono::steady_clock;

// Time the simulator gets to answer beyond the transfer's own limit, and
// the limit for calls that have none (listing, opening, closing, connecting).
constexpr unsigned kGraceMs = 2000;

Status ToStatus(us::Status s) {
    switch (s) {
        case us::Status::Ok: return Status::Ok;
        case us::Status::Timeout: return Status::Timeout;
        case us::Status::Stall: return Status::Stall;
        case us::Status::Disconnected: return Status::Disconnected;
        case us::Status::Failed: return Status::TransferFailed;
    }
    // The value is cast from a byte off the wire, so it may match no enumerator; such a reply
    // counts as a failed transfer.
    return Status::TransferFailed;
}

// Connects to the simulator over TCP within kGraceMs; on failure gives
// kInvalidSocket and the words that say why after "ADDRESS, ".
SocketHandle ConnectTcp(const us::BusEndpoint& endpoint, std::string* why) {
    const SocketHandle s = CreateTcpSocket();
    if (s == kInvalidSocket) {
        *why = "but no socket could be made (" + SystemErrorText(LastSocketError()) + ")";
        return kInvalidSocket;
    }
    // Non-blocking only while connecting, so that WaitConnected can bound the wait; a blocking
    // connect could hold the caller far longer than kGraceMs.
    SetSocketNonBlocking(s, true);
    const ConnectStart start = StartConnect(s, endpoint.address, endpoint.port);
    const bool connected =
        start == ConnectStart::Connected || (start == ConnectStart::InProgress && WaitConnected(s, kGraceMs));
    if (!connected) {
        // Read before CloseSocket, which may overwrite the last error.
        const int error = LastSocketError();
        CloseSocket(s);
        *why = error == ECONNREFUSED  ? std::string("where nobody is listening")
               : IsWouldBlock(error) ? "which does not answer within " + std::to_string(kGraceMs) + " ms"
                                      : "which refuses the connection (" + SystemErrorText(error) + ")";
        return kInvalidSocket;
    }
    // Send and Recv treat a call that would block as a failure and leave the waiting to the
    // socket's time-outs, so the socket has to block again from here on.
    SetSocketNonBlocking(s, false);
    // Requests are small and each waits for its answer; without this the system could hold a frame
    // back to merge it with later data.
    SetSocketNoDelay(s);
    return s;
}

// The connection to the simulator, over a Unix-domain socket or TCP (the
// forms of usb_sim_endpoint.h). `epoch` counts reconnections: handles belong
// to the connection they were opened on.
class Connection {
public:
    explicit Connection(std::string address) : address_(std::move(address)) {}
    ~Connection() { Drop(); }

    // Why the latest call could not reach the simulator; empty after one that did.
    std::string Problem() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return problem_;
    }

    // One request and its reply within waitMs. On any failure the connection
    // is dropped (the next call reconnects) and false is returned.
    bool Call(const us::Writer& request, unsigned waitMs, std::vector<std::uint8_t>* reply,
              std::uint64_t* epoch = nullptr, const std::uint64_t* requiredEpoch = nullptr) {
        // Held for the whole round trip: replies carry no request number here and are matched by
        // order alone, so two threads must not interleave on the socket. Other callers, Problem()
        // included, wait until the call ends.
        std::lock_guard<std::mutex> lock(mutex_);
        // Only calls without a required epoch, listing and opening, may connect. A call on a
        // device handle must not, since a new connection would not know the handle.
        if (socket_ == kInvalidSocket && (requiredEpoch != nullptr || !Connect())) return false;
        if (requiredEpoch != nullptr && *requiredEpoch != epoch_) return false;
        // Handed out under the same lock as the request, so it names exactly the connection that
        // carries it.
        if (epoch != nullptr) *epoch = epoch_;
        // One deadline covers the owed replies and the call's own. It starts after connecting, so
        // the time spent there does not shorten the wait.
        const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        const auto frame = request.Frame();
        if (!Send(frame.data(), frame.size())) return Fail();
        // Replies arrive in request order, so those owed to earlier Post calls come first. With
        // two closes posted, two replies are read into the same buffer and overwritten before the
        // third, the one wanted, is returned.
        for (; unanswered_ > 0; --unanswered_) {
            if (!RecvReply(deadline, reply)) return Fail();
        }
        return RecvReply(deadline, reply) || Fail();
    }

    // A request whose reply nobody waits for: it is read and dropped by the
    // next call, so the two travel together. A real bus spends no transfer on
    // closing a device either.
    void Post(const us::Writer& request, std::uint64_t requiredEpoch) {
        std::lock_guard<std::mutex> lock(mutex_);
        // With its connection gone the handle is gone too, so there is nothing to close.
        if (socket_ == kInvalidSocket || requiredEpoch != epoch_) return;
        const auto frame = request.Frame();
        if (!Send(frame.data(), frame.size())) {
            Fail();
            return;
        }
        // Counted only once the whole frame is out; the next Call relies on this number to find
        // its own reply.
        ++unanswered_;
    }

private:
    bool RecvReply(Clock::time_point deadline, std::vector<std::uint8_t>* reply) {
        std::uint8_t header[4];
        if (!Recv(header, 4, deadline)) return false;
        // The length comes lowest byte first: 05 01 00 00 means 5 + 256 = 261 bytes.
        const std::uint32_t size = static_cast<std::uint32_t>(header[0]) | (header[1] << 8) |
                                   (header[2] << 16) | (static_cast<std::uint32_t>(header[3]) << 24);
        // Checked before the resize, so a bad length cannot ask for a huge buffer. Zero is refused
        // as well, because a reply holds at least its status byte.
        if (size == 0 || size > us::kMaxPayload) return false;
        reply->resize(size);
        return Recv(reply->data(), size, deadline);
    }

    bool Connect() {
        std::string why;
        const auto endpoint = us::ParseBusEndpoint(address_, false, &why);
        if (!endpoint) return Unreachable("which " + why);
        const SocketHandle s = endpoint->tcp ? ConnectTcp(*endpoint, &why) : ConnectLocalSocket(endpoint->path, &why);
        if (s == kInvalidSocket) return Unreachable(why);
        // Sends wait for room at most this long: a simulator that stops
        // reading fails the call instead of holding it.
        SetSocketSendTimeout(s, kGraceMs);
        socket_ = s;
        // Replies still owed on the old socket died with it; keeping the count would make the next
        // Call throw away its own reply.
        unanswered_ = 0;
        // Makes every handle from an earlier connection stale. The first connection gets epoch 1.
        ++epoch_;
        problem_.clear();
        return true;
    }

    bool Unreachable(const std::string& why) {
        problem_ = std::string(us::kSocketEnvVar) + " names " + address_ + ", " + why;
        return false;
    }

    // Drops the connection because, after a partial send or a missed reply, a late answer could be
    // taken for the next call's. Returns false so that callers can return it directly.
    bool Fail() {
        problem_ = "the simulator at " + address_ + " stopped answering";
        Drop();
        return false;
    }

    void Drop() {
        if (socket_ != kInvalidSocket) {
            CloseSocket(socket_);
            socket_ = kInvalidSocket;
        }
    }

    bool Send(const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            // May take only part of the data, hence the loop. A send that runs into the socket's
            // send time-out ends in the failure return below.
            const long n = SendOnce(socket_, data, size);
            if (n < 0 && LastSocketError() == EINTR) continue;
            if (n <= 0) return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    // Each receive waits at most until the deadline (the socket's receive
    // time-out set to what is left), so a silent simulator cannot hold a call.
    bool Recv(std::uint8_t* data, std::size_t size, Clock::time_point deadline) {
        while (size > 0) {
            // Worked out afresh on each round, so a reply that trickles in cannot stretch the
            // limit. Fractions are cut off: 0.7 ms left counts as 0 and fails, which also avoids
            // setting a time-out of 0, which sockets take as no limit.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            if (!SetSocketReceiveTimeout(socket_, static_cast<unsigned>(left))) return false;
            const long n = ReceiveOnce(socket_, data, size);
            if (n < 0 && LastSocketError() == EINTR) continue;
            // Zero means that the simulator closed the connection; a negative value includes the
            // time-out running out.
            if (n <= 0) return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    std::string address_;
    mutable std::mutex mutex_;
    std::string problem_;
    SocketHandle socket_ = kInvalidSocket;
    std::uint64_t epoch_ = 0;
    unsigned unanswered_ = 0;  // replies still to read and drop
};

// One opened interface. The handle has meaning only together with the epoch of the connection it
// was opened on, so both travel with each request.
class SimDevice final : public UsbDevice {
public:
    SimDevice(std::shared_ptr<Connection> connection, std::uint32_t handle, std::uint64_t epoch)
        : connection_(std::move(connection)), handle_(handle), epoch_(epoch) {}

    ~SimDevice() override {
        // Posted rather than called, so destroying a device does not wait for an answer.
        connection_->Post(us::Writer().U8(static_cast<std::uint8_t>(us::Op::Close)).U32(handle_), epoch_);
    }

    UsbTransferResult BulkWrite(const std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        us::Writer req;
        req.U8(static_cast<std::uint8_t>(us::Op::BulkWrite)).U32(handle_).U32(timeoutMs).Blob(data, length);
        std::vector<std::uint8_t> reply;
        if (!Call(req, timeoutMs, &reply)) return {Status::Timeout, 0};
        us::Reader in(reply);
        const auto status = ToStatus(static_cast<us::Status>(in.U8()));
        const std::uint32_t written = in.U32();
        if (status != Status::Ok) return {status, 0};
        if (!in.ok()) return {Status::TransferFailed, 0};
        // Never reports more than was asked for: with 64 bytes to send, a reply claiming 100 gives
        // 64.
        return {Status::Ok, written > length ? length : written};
    }

    UsbTransferResult BulkRead(std::uint8_t* data, std::size_t length, unsigned timeoutMs) override {
        us::Writer req;
        req.U8(static_cast<std::uint8_t>(us::Op::BulkRead)).U32(handle_).U32(timeoutMs)
            .U32(static_cast<std::uint32_t>(length));
        std::vector<std::uint8_t> reply;
        if (!Call(req, timeoutMs, &reply)) return {Status::Timeout, 0};
        us::Reader in(reply);
        const auto status = ToStatus(static_cast<us::Status>(in.U8()));
        if (status != Status::Ok) return {status, 0};
        const auto bytes = in.Blob();
        // The size check guards the copy into the caller's buffer: 512 bytes in answer to a read
        // of 64 fail the transfer instead of being cut short.
        if (!in.ok() || bytes.size() > length) return {Status::TransferFailed, 0};
        // An empty vector may have a null data pointer, which memcpy must not be given even for a
        // size of 0.
        if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
        return {Status::Ok, bytes.size()};
    }

    UsbTransferResult Control(const UsbControlSetup& setup, std::uint8_t* data, std::uint16_t length,
                              unsigned timeoutMs) override {
        // Bit 7 of the request type is the direction: 0xA1 reads from the device, 0x21 writes to
        // it. A read sends an empty blob, and the length field alone says how much is wanted.
        const bool in = (setup.requestType & 0x80) != 0;
        us::Writer req;
        req.U8(static_cast<std::uint8_t>(us::Op::Control)).U32(handle_).U32(timeoutMs)
            .U8(setup.requestType).U8(setup.request).U16(setup.value).U16(setup.index).U16(length)
            .Blob(in ? nullptr : data, in ? 0 : length);
        std::vector<std::uint8_t> reply;
        if (!Call(req, timeoutMs, &reply)) return {Status::Timeout, 0};
        us::Reader r(reply);
        const auto status = ToStatus(static_cast<us::Status>(r.U8()));
        if (status != Status::Ok) return {status, 0};
        const auto bytes = r.Blob();
        if (!r.ok() || bytes.size() > length) return {Status::TransferFailed, 0};
        // For a write the blob in the reply carries nothing the caller needs; success means that
        // the full length went out.
        if (!in) return {Status::Ok, length};
        if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
        return {Status::Ok, bytes.size()};
    }

    std::string StringDescriptor(std::uint8_t index) override {
        us::Writer req;
        req.U8(static_cast<std::uint8_t>(us::Op::String)).U32(handle_).U8(index);
        std::vector<std::uint8_t> reply;
        if (!Call(req, 0, &reply)) return {};
        us::Reader in(reply);
        if (static_cast<us::Status>(in.U8()) != us::Status::Ok) return {};
        std::string text = in.Str();
        if (!in.ok()) return {};
        // Keeps the result plain ASCII. The replacement works by byte, so a character sent as two
        // UTF-8 bytes becomes two question marks.
        for (char& c : text) {
            if (static_cast<unsigned char>(c) > 0x7F) c = '?';
        }
        return text;
    }

private:
    // A handle from an earlier connection is gone with it: the call fails
    // without reconnecting.
    bool Call(const us::Writer& req, unsigned timeoutMs, std::vector<std::uint8_t>* reply) {
        // The simulator applies timeoutMs itself, so the wait here must be longer for its own
        // time-out answer to arrive: 500 ms becomes 2500 ms.
        return connection_->Call(req, timeoutMs + kGraceMs, reply, nullptr, &epoch_);
    }

    // Shared with the bus, so a device that outlives its bus can still transfer and post its
    // close.
    std::shared_ptr<Connection> connection_;
    std::uint32_t handle_;
    std::uint64_t epoch_;
};

class SimBus final : public UsbBus {
public:
    explicit SimBus(const std::string& address) : connection_(std::make_shared<Connection>(address)) {}

    std::vector<UsbInterfaceInfo> ListInterfaces(UsbInterfaceClass cls) override {
        const auto wire = cls == UsbInterfaceClass::Dfu ? us::WireClass::Dfu : us::WireClass::Instrument;
        us::Writer req;
        req.U8(static_cast<std::uint8_t>(us::Op::List)).U8(static_cast<std::uint8_t>(wire));
        std::vector<std::uint8_t> reply;
        if (!connection_->Call(req, kGraceMs, &reply)) return {};
        us::Reader in(reply);
        if (static_cast<us::Status>(in.U8()) != us::Status::Ok) return {};
        const std::size_t count = in.U16();
        std::vector<UsbInterfaceInfo> out;
        // Stops at the first entry that cannot be read whole. If the count says 3 but only two are
        // complete, those two are returned.
        for (std::size_t i = 0; i < count && in.ok(); ++i) {
            UsbInterfaceInfo info;
            info.path = in.Str();
            info.description = in.Str();
            if (in.ok()) out.push_back(std::move(info));
        }
        return out;
    }

    using UsbBus::Open;
    std::unique_ptr<UsbDevice> Open(const std::string& path, UsbOpenFailure* why) override {
        us::Writer req;
        req.U8(static_cast<std::uint8_t>(us::Op::Open)).Str(path);
        std::vector<std::uint8_t> reply;
        std::uint64_t epoch = 0;
        // The epoch comes from this very call. Asked for afterwards, it could belong to a
        // connection made meanwhile by another thread, and the handle would be used on the wrong
        // one.
        if (!connection_->Call(req, kGraceMs, &reply, &epoch)) {
            return RefuseOpen(why, Status::Unreachable, connection_->Problem());
        }
        us::Reader in(reply);
        if (static_cast<us::Status>(in.U8()) != us::Status::Ok) {
            return RefuseOpen(why, Status::NoDevice, "the simulator has no such interface");
        }
        const std::uint32_t handle = in.U32();
        if (!in.ok()) {
            return RefuseOpen(why, Status::OpenFailed, "the simulator's reply to the open is malformed");
        }
        return std::make_unique<SimDevice>(connection_, handle, epoch);
    }

    std::string WhyUnreachable() const override { return connection_->Problem(); }

private:
    std::shared_ptr<Connection> connection_;
};

}  // namespace

// Gives each caller a bus with a connection of its own, unlike SimUsbBus. Nothing is connected
// until the first listing or opening.
std::unique_ptr<UsbBus> MakeSimUsbBus(const std::string& address) { return std::make_unique<SimBus>(address); }

UsbBus& SimUsbBus(const std::string& address) {
    // Built on the first call and shared from then on; the address of later calls is not looked
    // at.
    static SimBus bus(address);
    return bus;
}

}  // namespace qv::platform
