// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "loopback_peer.h"

#include <chrono>
#include <stdexcept>

#include "QVHardDll.h"
#include "qv/testing/loopback_socket.h"

namespace qv::hard::test {

using namespace qv::test;

// Plays a TCP instrument on the loopback interface for tests. One thread accepts a connection,
// splits the incoming bytes into requests, records each and answers it from the queued actions or,
// when none is left, through the responder. Tests queue replies, wait on the condition variable
// and read copies of the record from their own threads, with one mutex guarding the shared state.
// The thread starts last, when the listening socket is ready, and a failure to listen throws.
LoopbackPeer::LoopbackPeer(std::uint32_t address, std::uint16_t port) {
    port_ = port;
    listen_ = ListenOnLoopback(address, port_, 4);
    if (listen_ == kNoSocket) {
        throw std::runtime_error("loopback peer: socket/bind/listen");
    }
    thread_ = std::thread([this] { Run(); });
}

// The thread uses both sockets, so it must have ended before they are closed. It notices the flag
// after at most one 10 ms poll when idle.
LoopbackPeer::~LoopbackPeer() {
    stop_ = true;
    thread_.join();
    if (conn_ != kNoSocket) {
        CloseSocket(conn_);
    }
    CloseSocket(listen_);
}

// Each request uses up one action, in order. An empty reply therefore leaves one request
// unanswered.
void LoopbackPeer::QueueReply(Bytes reply) {
    std::lock_guard lock(mutex_);
    actions_.push_back({std::move(reply), false});
}

void LoopbackPeer::QueueReplyAndClose(Bytes partial) {
    std::lock_guard lock(mutex_);
    actions_.push_back({std::move(partial), true});
}

// Asked only for requests that find no queued action.
void LoopbackPeer::SetResponder(Responder responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

void LoopbackPeer::SetTrickle(unsigned intervalMs) { trickleMs_ = intervalMs; }

// Holding the lock keeps the peer thread from closing or replacing the connection during the send.
// False means no connection or an incomplete send.
bool LoopbackPeer::SendUnasked(const Bytes& bytes) {
    std::lock_guard lock(mutex_);
    if (conn_ == kNoSocket) {
        return false;
    }
    return SendBytes(conn_, bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
}

std::vector<LoopbackPeer::Bytes> LoopbackPeer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

LoopbackPeer::Bytes LoopbackPeer::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

int LoopbackPeer::Accepted() const {
    std::lock_guard lock(mutex_);
    return accepted_;
}

// The count covers all requests since the peer was built, not just new ones. Returns false if the
// time runs out first.
bool LoopbackPeer::WaitForRequests(std::size_t count, unsigned timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

bool LoopbackPeer::WaitForAccepted(int count, unsigned timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return accepted_ >= count; });
}

// The stream may split or join requests, so bytes collect in pending_ until a request is complete.
// The raw stream is kept separately in received_.
void LoopbackPeer::HandleData(const std::uint8_t* data, std::size_t size) {
    std::vector<Bytes> complete;
    {
        std::lock_guard lock(mutex_);
        received_.insert(received_.end(), data, data + size);
        pending_.insert(pending_.end(), data, data + size);
        while (!pending_.empty()) {
            std::size_t length = pending_.size();
            // The second byte gives the total length. With 15 bytes pending and a length of 10,
            // one request is taken and 5 bytes wait for more. A length below 2 cannot frame
            // anything, so all that is pending counts as one request.
            if (pending_.size() >= 2 && pending_[1] >= 2) {
                if (pending_.size() < pending_[1]) {
                    break;
                }
                length = pending_[1];
            }
            complete.emplace_back(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(length));
        }
    }
    for (const Bytes& request : complete) {
        Action action{{}, false};
        Responder responder;
        {
            // The lock ends with this block because SendReply takes the same mutex, which is not
            // recursive, and the responder may call back into the peer.
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            if (!actions_.empty()) {
                action = std::move(actions_.front());
                actions_.pop_front();
            } else {
                responder = responder_;
            }
        }
        // Waiters wake before the reply goes out, so a recorded request does not mean it has been
        // answered.
        changed_.notify_all();
        if (responder) {
            action.reply = responder(request);
        }
        SendReply(action.reply);
        std::lock_guard lock(mutex_);
        // After a close, requests left from the same batch are neither recorded nor answered.
        if (conn_ != kNoSocket && action.close) {
            CloseSocket(conn_);
            conn_ = kNoSocket;
            pending_.clear();
            return;
        }
    }
}

// Only this thread changes conn_, so it reads it without the lock; the lock
// keeps a trickle from holding up the test's own calls.
void LoopbackPeer::SendReply(const Bytes& reply) {
    if (conn_ == kNoSocket || reply.empty()) {
        return;
    }
    const unsigned interval = trickleMs_;
    if (interval == 0) {
        std::lock_guard lock(mutex_);
        SendBytes(conn_, reply.data(), reply.size());
        return;
    }
    // Checking the stop flag at each byte spares the destructor the rest of a long trickle.
    for (std::size_t i = 0; i < reply.size() && !stop_; ++i) {
        if (SendBytes(conn_, &reply[i], 1) != 1) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(interval));
    }
}

void LoopbackPeer::Run() {
    while (!stop_) {
        PollEntry fds[2] = {{listen_, POLLIN, 0}, {conn_, POLLIN, 0}};
        // Without a connection the second entry is left out of the poll.
        const int count = conn_ != kNoSocket ? 2 : 1;
        if (PollSockets(fds, static_cast<std::size_t>(count), 10) <= 0) {
            continue;
        }
        if (fds[0].revents & POLLIN) {
            const SocketHandle fresh = AcceptConnection(listen_);
            if (fresh != kNoSocket) {
                std::lock_guard lock(mutex_);
                // A new connection replaces the old one, and a half-received request is dropped
                // with it.
                if (conn_ != kNoSocket) {
                    CloseSocket(conn_);
                }
                conn_ = fresh;
                pending_.clear();
                ++accepted_;
                changed_.notify_all();
                // The poll result for the second entry belongs to the old socket, so it must not
                // be used for the new one.
                continue;
            }
        }
        // Hang-ups and errors are handled by the read too: it returns 0 or less, and the
        // connection is closed.
        if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            std::uint8_t buffer[8192];
            const long got = ReceiveBytes(conn_, buffer, sizeof buffer);
            if (got <= 0) {
                std::lock_guard lock(mutex_);
                CloseSocket(conn_);
                conn_ = kNoSocket;
                pending_.clear();
                continue;
            }
            HandleData(buffer, static_cast<std::size_t>(got));
        }
    }
}

bool ConnectSlotToPeer(std::uint16_t dev, const LoopbackPeer& peer) {
    // Taken before connecting, so that the wait below is for this connection and not an earlier
    // one.
    const int before = peer.Accepted();
    return dsoQVConnectType(dev, 1, 1) == 1 && dsoQVSetNetinfo(dev, LoopbackPeer::kAddress, peer.port()) == 1 &&
           dsoQVDeviceConnect(dev) == 1 && peer.WaitForAccepted(before + 1);
}

}  // namespace qv::hard::test
