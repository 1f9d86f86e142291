// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/sim/tcp_server.h"

#include <cstring>

#include "qv/sim/wire.h"
#include "socket_io.h"

namespace qv::sim {

// Serves an InstrumentHost over TCP, with one thread accepting and one thread for each connection.
// Start binds and launches the accept loop; each connection thread cuts its byte stream into
// requests, passes them to the shared host and sends back the replies. All loops watch stopping_
// between short waits, which is how Stop ends them.
TcpServer::TcpServer(std::shared_ptr<InstrumentHost> host, std::string address, std::uint16_t port)
    : host_(std::move(host)), address_(std::move(address)), port_(port) {}

TcpServer::~TcpServer() { Stop(); }

bool TcpServer::Start(std::string* error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port_);
    if (::inet_pton(AF_INET, address_.c_str(), &addr.sin_addr) != 1) {
        *error = "not an IPv4 address: " + address_;
        return false;
    }
    listenFd_ = ListenOnTcp(addr, address_ + ":" + std::to_string(port_), error);
    if (listenFd_ == kNoSocket) return false;
    // ListenOnTcp wrote the bound address back, so a requested port 0 becomes the port the system
    // chose.
    port_ = ntohs(addr.sin_port);
    // Cleared before the thread starts; after an earlier Stop the loop would otherwise end at
    // once.
    stopping_ = false;
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void TcpServer::Stop() {
    stopping_ = true;
    // The accept thread is joined first, so no new connection can start while the others are
    // joined. The listening socket closes last, when nothing polls it any more.
    if (acceptThread_.joinable()) acceptThread_.join();
    connectionThreads_.JoinAll();
    if (listenFd_ != kNoSocket) {
        CloseSocket(listenFd_);
        listenFd_ = kNoSocket;
    }
}

void TcpServer::AcceptLoop() {
    while (!stopping_) {
        if (PollOne(listenFd_, POLLIN, kPollMs) <= 0) continue;
        const SocketHandle fd = AcceptConnection(listenFd_);
        if (fd == kNoSocket) continue;
        PrepareConnection(fd);
        SendWithoutDelay(fd);
        // The new thread owns fd from here, and ServeConnection closes it.
        connectionThreads_.Start([this, fd] { ServeConnection(fd); });
    }
}

void TcpServer::ServeConnection(SocketHandle fd) {
    std::vector<std::uint8_t> buffer;
    std::uint8_t chunk[8192];
    bool open = true;
    while (open && !stopping_) {
        if (PollOne(fd, POLLIN, kPollMs) <= 0) continue;
        const long got = ReceiveSome(fd, chunk, sizeof chunk);
        if (got < 0 && IsTransient(LastSocketError())) continue;
        // Zero means the peer has closed its side; a negative value here is a lasting error.
        if (got <= 0) break;
        buffer.insert(buffer.end(), chunk, chunk + got);

        // Cut the stream into packets: start byte 0x55, then the size of the
        // request (TcpRequestSize). Anything else is skipped a byte at a time
        // until a packet start lines up again.
        std::size_t pos = 0;
        while (open && buffer.size() - pos >= 2) {
            const std::uint8_t* r = buffer.data() + pos;
            const std::size_t avail = buffer.size() - pos;
            if (r[wire::kStart] != wire::kTcpStart) {
                ++pos;
                continue;
            }
            if (avail < wire::kHeaderSize) {
                const std::uint8_t declared = r[wire::kLength];
                // A declared length of 0 or of at least a header can still become a packet, so
                // wait for more bytes. A value in between cannot, so the search moves on by one
                // byte.
                if (declared == 0 || declared >= wire::kHeaderSize) break;  // too early to tell
                ++pos;
                continue;
            }
            const std::size_t length = TcpRequestSize(r, avail);
            if (length == 0) {
                ++pos;
                continue;
            }
            // The incomplete request stays in the buffer until a later receive completes it.
            if (avail < length) break;
            Served served = host_->Serve(r, length, Transport::Tcp);
            pos += length;
            if (served.reply) {
                PauseUnlessStopping(served.delayMs, stopping_);
                if (!SendAll(fd, served.reply->data(), served.reply->size(), stopping_)) open = false;
            }
            // Checked after sending, so a final reply still goes out before the connection closes.
            if (served.closeConnection) open = false;
        }
        // Drops the used bytes once per receive; an unfinished packet moves to the front.
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(pos));
    }
    ShutdownSocket(fd);
    CloseSocket(fd);
}

}  // namespace qv::sim
