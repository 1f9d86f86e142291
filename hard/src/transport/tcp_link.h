// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// TcpLink: one slot's TCP connection to an instrument.
//
// It creates its socket lazily with a 400 ms receive time-out, connects with a
// one-second limit, paces sends at least 16 ms apart, and marks itself Broken
// when the peer has been silent too long, so that the next Connect() closes the
// socket and starts over. Traffic needs WinsockStarted, SocketOpen, AddressSet
// and Connected; Broken does not stop traffic by itself. (WinsockStarted has no
// system start-up behind it here: it is set on first use.)
//
// Every wait on the socket is bounded: a receive by the receive time-out, a
// send by the send time-out, and a send on a connection whose handshake never
// finished fails at once (see qv/platform/socket.h). A connect that fails
// leaves a fresh socket behind, since a socket whose connect failed cannot be
// connected again.
//
// Calls for one link must not overlap. Every operation reports failure through
// its result (a status from qv/platform/status.h); diagnostic lines go to the
// debug output.
#pragma once

#include <cstdint>

#include "qv/platform/socket.h"
#include "qv/platform/status.h"
#include "transport/transfer.h"

namespace qv::hard {

class TcpLink {
public:
    // State flags.
    static constexpr std::uint32_t WinsockStarted = 0x01;
    static constexpr std::uint32_t SocketOpen = 0x02;
    static constexpr std::uint32_t AddressSet = 0x04;
    static constexpr std::uint32_t Connected = 0x08;
    static constexpr std::uint32_t Broken = 0x10;

    static constexpr std::uint16_t kReceiveTimeoutMs = 400;
    static constexpr std::uint16_t kDrainTimeoutMs = 1;
    static constexpr unsigned kSendTimeoutMs = 1000;
    static constexpr unsigned kConnectWaitMs = 1000;
    static constexpr std::uint32_t kSendGapMs = 16;
    static constexpr std::uint32_t kDrainBufferSize = 6144;
    static constexpr std::uint32_t kSendSilenceLimitMs = 2000;     // send and Exchange failures
    static constexpr std::uint32_t kReceiveSilenceLimitMs = 1300;  // Receive failures

    // `slot` only names the link in reason lines.
    explicit constexpr TcpLink(std::uint16_t slot = 0) : slot_(slot) {}
    virtual ~TcpLink();
    TcpLink(const TcpLink&) = delete;
    TcpLink& operator=(const TcpLink&) = delete;

    // Stores the instrument's address (first octet in the most significant
    // byte) and port and sets AddressSet; an established connection is kept.
    void SetNetinfo(std::uint32_t address, std::uint16_t port);

    void SetReceiveTimeout(std::uint16_t ms);
    bool EnsureSocket();
    // Ok when connected (or still connecting at the end of the second, see
    // above); NotConnected without an address, NoDevice when refused,
    // Timeout, Unreachable or OpenFailed otherwise.
    platform::Status Connect();
    // Ok with the bytes handed to the socket (a part counts as sent), or why
    // not. Writes 0x55 into bytes[0] first, only when the link is usable.
    Transfer Send(std::uint8_t* bytes, std::uint32_t length);
    // Ok with the bytes received; Disconnected with none when the peer
    // closed (the link itself stays good); Timeout or another failure.
    Transfer Receive(std::uint8_t* buffer, std::uint32_t capacity);
    // Sends `request`, then receives until `expected` bytes have arrived in
    // `buffer` (which holds at least that many), a receive fails or returns
    // nothing, or `limitMs` have passed since the send (kNoLimit: no such
    // limit). A receive under way at the limit still ends within the receive
    // time-out. Ok when all `expected` bytes came; otherwise why not, with the
    // bytes that did come. `spare` is not used.
    static constexpr std::uint32_t kNoLimit = 0xFFFFFFFFu;
    Transfer Exchange(std::uint8_t* request, std::uint32_t requestLength, std::uint32_t expected,
                      std::uint8_t* buffer, std::uint32_t spare, std::uint32_t limitMs);
    // Throws away whatever is waiting: one receive with a 1 ms time-out. The
    // byte count, 0 when the peer closed, -1 when nothing came or it failed;
    // 0 without receiving when not connected.
    std::int32_t Drain();

    // Back to the constructed state (the slot it names stays): shuts down and
    // closes the socket.
    void Reset();

    platform::SocketHandle socket() const { return socket_; }
    std::uint32_t address() const { return address_; }
    std::uint16_t port() const { return port_; }
    std::uint32_t lastIoTick() const { return lastIoTick_; }
    std::uint32_t lastReceiveTick() const { return lastReceiveTick_; }
    std::uint32_t state() const { return state_; }
    bool Has(std::uint32_t flags) const { return (state_ & flags) == flags; }
    std::uint16_t receiveTimeoutMs() const { return receiveTimeoutMs_; }

private:
    bool Usable() const { return Has(WinsockStarted | SocketOpen | AddressSet | Connected); }
    void MarkBrokenIfSilent(std::uint32_t limitMs);
    void CloseSocket();
    bool OpenSocket();
    void ReplaceFailedSocket();
    void ReportConnectFailure(int error) const;

    std::uint16_t slot_;
    platform::SocketHandle socket_ = platform::kInvalidSocket;
    std::uint32_t address_ = 0;
    std::uint16_t port_ = 0;
    std::uint32_t lastIoTick_ = 0;
    std::uint32_t lastReceiveTick_ = 0;
    std::uint32_t state_ = 0;
    std::uint16_t receiveTimeoutMs_ = 0;
};

}  // namespace qv::hard
