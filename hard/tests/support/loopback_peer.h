// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Test support: a TCP instrument stand-in on 127.0.0.1 for the TCP transport.
//
//   qv::hard::test::LoopbackPeer peer;          // listening on an ephemeral port
//   peer.QueueReply({0x55, 10, 0, 1, 21, ...});  // answer to the next request
//   ConnectSlotToPeer(dev, peer);               // TCP type, address, connect
//     (or by hand: dsoQVConnectType(dev, 1, 1);
//      dsoQVSetNetinfo(dev, LoopbackPeer::kAddress, peer.port()); dsoQVDeviceConnect(dev);)
//   ... the code under test ...
//   peer.WaitForRequests(1);
//   peer.Requests()[0];                          // the request as received
//
// A background thread accepts connections (a new one replaces the current one,
// as a reconnecting client does) and splits what arrives into requests by
// their length byte (byte 1; a chunk whose length byte is below 2 counts as one
// request). Each request takes the next queued action: a reply to send, or a
// reply followed by closing the connection; with nothing queued the responder
// (if any) is asked, else the peer stays silent. Every byte received is kept.
// With SetTrickle(ms) replies go out one byte at a time, `ms` apart.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "qv/platform/socket.h"

namespace qv::hard::test {

class LoopbackPeer {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Reply for a request that found no queued action; empty: no reply.
    using Responder = std::function<Bytes(const Bytes& request)>;

    static constexpr std::uint32_t kAddress = 0x7F000001;  // 127.0.0.1, first octet high

    // Listens on `address` (any 127.x.y.z works on Linux) and `port`; port 0
    // picks an ephemeral one.
    explicit LoopbackPeer(std::uint32_t address = kAddress, std::uint16_t port = 0);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    std::uint16_t port() const { return port_; }

    void QueueReply(Bytes reply);
    // Sends `partial` in answer to the next request, then closes the connection.
    void QueueReplyAndClose(Bytes partial);
    void SetResponder(Responder responder);
    void SetTrickle(unsigned intervalMs);
    // Sends bytes now on the current connection, unasked (false when none).
    bool SendUnasked(const Bytes& bytes);

    std::vector<Bytes> Requests() const;
    Bytes Received() const;
    int Accepted() const;
    // Waits up to `timeoutMs` until at least `count` requests arrived.
    bool WaitForRequests(std::size_t count, unsigned timeoutMs = 2000) const;
    bool WaitForAccepted(int count, unsigned timeoutMs = 2000) const;

private:
    struct Action {
        Bytes reply;
        bool close;
    };
    void Run();
    void HandleData(const std::uint8_t* data, std::size_t size);
    void SendReply(const Bytes& reply);

    platform::SocketHandle listen_ = platform::kInvalidSocket;
    // Touched by the peer thread, and by SendUnasked under mutex_.
    platform::SocketHandle conn_ = platform::kInvalidSocket;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Action> actions_;
    Responder responder_;
    Bytes pending_;  // bytes of an incomplete request
    std::vector<Bytes> requests_;
    Bytes received_;
    int accepted_ = 0;
    std::atomic<unsigned> trickleMs_{0};
    std::thread thread_;
};

// Points slot `dev` at `peer` over TCP and connects it; true once the peer
// has accepted the connection.
bool ConnectSlotToPeer(std::uint16_t dev, const LoopbackPeer& peer);

}  // namespace qv::hard::test
