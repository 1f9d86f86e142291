// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "transport/tcp_link.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "qv/platform/clock.h"
#include "qv/platform/debug_output.h"
#include "qv/platform/error_text.h"
#include "protocol/wire.h"
#include "transport/reason_line.h"

namespace qv::hard {
namespace {

using namespace qv::platform;

// Octets of an address whose first octet is the most significant byte.
int Octet(std::uint32_t address, int i) { return static_cast<int>((address >> (24 - 8 * i)) & 0xFFu); }

// "a.b.c.d:port", first octet first.
std::string Endpoint(std::uint32_t address, std::uint16_t port) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d:%u", Octet(address, 0), Octet(address, 1), Octet(address, 2),
                  Octet(address, 3), static_cast<unsigned>(port));
    return text;
}

// What a failed send or receive means for the exchange.
Status TransferStatusOf(int error) {
    // Tested first, because a receive or send that outlasts the socket's time-out fails with the
    // would-block error and not with ETIMEDOUT.
    if (IsWouldBlock(error)) return Status::Timeout;
    switch (error) {
        case ENOTCONN: return Status::NotConnected;
        case EPIPE:
        case ECONNRESET:
        case ECONNABORTED: return Status::Disconnected;
        default: return Status::TransferFailed;
    }
}

Status ConnectStatusOf(int error) {
    switch (error) {
        case ECONNREFUSED: return Status::NoDevice;
        case ETIMEDOUT: return Status::Timeout;
        case EHOSTUNREACH:
        case ENETUNREACH: return Status::Unreachable;
        default: return Status::OpenFailed;
    }
}

void NonBlocking(SocketHandle s, bool nonBlocking) {
    if (!SetSocketNonBlocking(s, nonBlocking)) {
        std::printf("ioctlsocket failed with error: %ld\n", static_cast<long>(LastSocketError()));
    }
}

}  // namespace

TcpLink::~TcpLink() { CloseSocket(); }

void TcpLink::CloseSocket() {
    // Only an open socket is shut down, and clearing SocketOpen lets the destructor run after
    // Reset without closing twice.
    if (state_ & SocketOpen) {
        ShutdownBoth(socket_);
        platform::CloseSocket(socket_);
        socket_ = kInvalidSocket;
        state_ &= ~SocketOpen;
    }
    state_ &= ~WinsockStarted;
}

void TcpLink::Reset() {
    CloseSocket();
    socket_ = kInvalidSocket;
    address_ = 0;
    port_ = 0;
    lastIoTick_ = 0;
    lastReceiveTick_ = 0;
    state_ = 0;
    receiveTimeoutMs_ = 0;
}

void TcpLink::SetNetinfo(std::uint32_t address, std::uint16_t port) {
    address_ = address;
    port_ = port;
    state_ |= AddressSet;
}

void TcpLink::SetReceiveTimeout(std::uint16_t ms) {
    // Skips the system call when the value is already in force, so receiveTimeoutMs_ must match
    // the socket; OpenSocket keeps it so by recording 400 for every new one.
    if (ms != receiveTimeoutMs_) {
        SetSocketReceiveTimeout(socket_, ms);
        receiveTimeoutMs_ = ms;
    }
}

bool TcpLink::EnsureSocket() {
    state_ |= WinsockStarted;
    // A Broken link loses its socket and its Connected flag here but keeps AddressSet, so Connect
    // can go on to the same address. If Connected stayed set, Connect would return Ok on a new
    // socket that was not connected yet.
    if (state_ & Broken) {
        if (state_ & Connected) {
            ShutdownBoth(socket_);
            state_ &= ~Connected;
        }
        if (state_ & SocketOpen) {
            platform::CloseSocket(socket_);
            socket_ = kInvalidSocket;
            state_ &= ~SocketOpen;
        }
        state_ &= ~Broken;
    }
    if (state_ & SocketOpen) {
        return true;
    }
    return OpenSocket();
}

bool TcpLink::OpenSocket() {
    socket_ = CreateTcpSocket();
    if (socket_ == kInvalidSocket) {
        DebugOutput("socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) Faild");
        ReasonLine(slot_, Road::Tcp, "no socket could be made: %s", SystemErrorText(LastSocketError()).c_str());
        return false;
    }
    state_ |= SocketOpen;
    // Set on every new socket, also when the recorded value is already 400.
    SetSocketReceiveTimeout(socket_, kReceiveTimeoutMs);
    receiveTimeoutMs_ = kReceiveTimeoutMs;
    SetSocketSendTimeout(socket_, kSendTimeoutMs);
    return true;
}

void TcpLink::ReplaceFailedSocket() {
    platform::CloseSocket(socket_);
    socket_ = kInvalidSocket;
    state_ &= ~SocketOpen;
    // The result can be ignored: if no socket could be made, SocketOpen stays clear and the next
    // EnsureSocket tries again.
    OpenSocket();
}

Status TcpLink::Connect() {
    if (!EnsureSocket()) {
        return Status::OpenFailed;
    }
    if (!Has(WinsockStarted | SocketOpen | AddressSet)) {
        if (!(state_ & AddressSet)) {
            ReasonLine(slot_, Road::Tcp, "no address to connect to (dsoQVSetNetinfo not called)");
        }
        return Status::NotConnected;
    }
    // An established link returns at once, even if SetNetinfo has stored another address since;
    // the new one is used when the socket is next replaced.
    if (state_ & Connected) {
        return Status::Ok;
    }
    NonBlocking(socket_, true);
    const ConnectStart start = StartConnect(socket_, address_, port_);
    bool established = start == ConnectStart::Connected;
    if (!established) {
        // Only the start has to be non-blocking; the wait has its own limit. After an immediate
        // success the switch back happens further down.
        NonBlocking(socket_, false);
        // A connect that failed outright leaves a socket that polls as
        // writable; only one still in progress is waited for.
        if (start == ConnectStart::InProgress) {
            established = WaitConnected(socket_, kConnectWaitMs);
        }
    }
    if (!established) {
        // Kept in a variable because the reporting and the socket replacement below can overwrite
        // the last error before it is turned into a status.
        const int error = LastSocketError();
        if (!IsWouldBlock(error)) {
            DebugPrintf("Connected:%d,%d,%d,%d:%d  Failed!! with other error %d\n", Octet(address_, 0),
                        Octet(address_, 1), Octet(address_, 2), Octet(address_, 3), static_cast<int>(port_), error);
            ReportConnectFailure(error);
            // A POSIX socket whose connect failed only fails again; the next
            // attempt needs a new one.
            ReplaceFailedSocket();
            return ConnectStatusOf(error);
        }
        // Still in progress when the second is over: counted as established;
        // a failure shows up on the first send.
        ReasonLine(slot_, Road::Tcp,
                   "connect to %s timed out after %u ms; counted as connected, a failure will show on the first send",
                   Endpoint(address_, port_).c_str(), kConnectWaitMs);
    }
    DebugPrintf("Connected:%d,%d,%d,%d:%d  success\n", Octet(address_, 0), Octet(address_, 1),
                Octet(address_, 2), Octet(address_, 3), static_cast<int>(port_));
    NonBlocking(socket_, false);
    state_ |= Connected;
    return Status::Ok;
}

void TcpLink::ReportConnectFailure(int error) const {
    const char* outcome = error == ECONNREFUSED ? "refused" : error == ETIMEDOUT ? "timed out" : "failed";
    ReasonLine(slot_, Road::Tcp, "connect to %s %s: %s", Endpoint(address_, port_).c_str(), outcome,
               SystemErrorText(error).c_str());
}

void TcpLink::MarkBrokenIfSilent(std::uint32_t limitMs) {
    // Silence runs from the last receive, which Connect does not reset. With 1500 ms of silence a
    // failed Receive, limit 1300, marks the link Broken, but a failed Send, limit 2000, does not.
    if (TickCount() - lastReceiveTick_ > limitMs) {
        state_ |= Broken;
    }
}

Transfer TcpLink::Send(std::uint8_t* bytes, std::uint32_t length) {
    if (!Usable()) {
        ReasonLine(slot_, Road::Tcp, "send refused: not connected (dsoQVDeviceConnect first)");
        return {Status::NotConnected, 0};
    }
    bytes[wire::kStartOffset] = wire::kTcpStartByte;
    // If the last traffic was 10 ms ago, the send sleeps 6 ms to fill the 16 ms gap. A negative
    // difference skips the sleep.
    const auto sinceLast = static_cast<std::int32_t>(TickCount() - lastIoTick_);
    if (sinceLast >= 0 && static_cast<std::uint32_t>(sinceLast) < kSendGapMs) {
        SleepMs(kSendGapMs - static_cast<std::uint32_t>(sinceLast));
    }
    // Stamped before sending, so the gap runs from the start of one send to the next, or from the
    // end of a Receive.
    lastIoTick_ = TickCount();
    const long sent = SendOnce(socket_, bytes, length);
    if (sent >= 0) {
        return {Status::Ok, static_cast<std::uint32_t>(sent)};
    }
    const int error = LastSocketError();
    ReasonLine(slot_, Road::Tcp, "send of %u bytes to %s failed: %s", static_cast<unsigned>(length),
               Endpoint(address_, port_).c_str(), SystemErrorText(error).c_str());
    MarkBrokenIfSilent(kSendSilenceLimitMs);
    return {TransferStatusOf(error), 0};
}

Transfer TcpLink::Receive(std::uint8_t* buffer, std::uint32_t capacity) {
    if (!Usable()) {
        ReasonLine(slot_, Road::Tcp, "receive refused: not connected (dsoQVDeviceConnect first)");
        return {Status::NotConnected, 0};
    }
    const long got = ReceiveOnce(socket_, buffer, capacity);
    lastIoTick_ = TickCount();
    if (got >= 0) {
        lastReceiveTick_ = TickCount();
        DebugPrintf("Rec %d time %d\n", static_cast<int>(got), static_cast<int>(lastReceiveTick_));
        // The peer's orderly close is a good receive for the link's health.
        return {got > 0 ? Status::Ok : Status::Disconnected, static_cast<std::uint32_t>(got)};
    }
    const int error = LastSocketError();
    DebugPrintf("Recv failed with error %d time %d\n", error, static_cast<int>(TickCount()));
    if (IsWouldBlock(error)) {
        ReasonLine(slot_, Road::Tcp, "no reply from %s within %u ms", Endpoint(address_, port_).c_str(),
                   static_cast<unsigned>(receiveTimeoutMs_));
    } else {
        ReasonLine(slot_, Road::Tcp, "receive from %s failed: %s", Endpoint(address_, port_).c_str(),
                   SystemErrorText(error).c_str());
    }
    MarkBrokenIfSilent(kReceiveSilenceLimitMs);
    return {TransferStatusOf(error), 0};
}

Transfer TcpLink::Exchange(std::uint8_t* request, std::uint32_t requestLength, std::uint32_t expected,
                           std::uint8_t* buffer, std::uint32_t /*spare*/, std::uint32_t limitMs) {
    if (!Usable()) {
        return {Status::NotConnected, 0};
    }
    if (const Transfer sent = Send(request, requestLength); !sent.ok()) {
        return {sent.status, 0};
    }
    // The limit counts from here, so the pacing sleep and the send itself do not use it up.
    const std::uint32_t sent = TickCount();
    std::uint32_t received = 0;
    Status status = Status::Ok;
    while (received < expected) {
        // Each receive waits anew, so a peer that trickles its bytes would
        // otherwise hold the exchange for as long as it likes.
        if (limitMs != kNoLimit && TickCount() - sent >= limitMs) {
            DebugPrintf("Exchange given up after %u ms: %u of %u bytes\n", static_cast<unsigned>(limitMs),
                        static_cast<unsigned>(received), static_cast<unsigned>(expected));
            // Giving up leaves Broken alone. Bytes that arrive later stay queued in the socket,
            // where the next receive or Drain would pick them up.
            status = Status::Timeout;
            break;
        }
        // Asks only for what is missing: with 100 expected and 60 received, it writes at offset 60
        // and takes at most 40, so `buffer` is not overrun.
        const long got = ReceiveOnce(socket_, buffer + received, expected - received);
        // Zero means the peer closed. Unlike in Receive, that does not refresh lastReceiveTick_,
        // so it can mark the link Broken.
        if (got <= 0) {
            const int error = got < 0 ? LastSocketError() : 0;
            DebugPrintf("recv failed>>>>>>>>>>>>>>>>>>>>>>>>>.: %d\n", error);
            MarkBrokenIfSilent(kSendSilenceLimitMs);
            status = got < 0 ? TransferStatusOf(error) : Status::Disconnected;
            break;
        }
        received += static_cast<std::uint32_t>(got);
        lastReceiveTick_ = TickCount();
    }
    return {status, received};
}

std::int32_t TcpLink::Drain() {
    if (!(state_ & Connected)) {
        return 0;
    }
    std::uint8_t scratch[kDrainBufferSize];
    // An empty socket then costs about 1 ms, not the usual 400.
    SetReceiveTimeout(kDrainTimeoutMs);
    const long got = ReceiveOnce(socket_, scratch, sizeof scratch);
    // Goes back to the default of 400 ms, not to a value set earlier through SetReceiveTimeout.
    SetReceiveTimeout(kReceiveTimeoutMs);
    return static_cast<std::int32_t>(got < 0 ? -1 : got);
}

}  // namespace qv::hard
