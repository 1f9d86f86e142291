// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A plain-TCP peer on 127.0.0.1 for what the stand-in service cannot show:
// it keeps the request exactly as sent, and answers with exactly the bytes
// it is given (any framing, any fault), then closes. One connection only.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace qv::updater::testing {

// Answers one TCP connection from a thread of its own. The constructor opens the listening socket
// and starts the thread, which accepts, reads up to the blank line that ends a request head,
// raises served_, sends the answer and closes. Request() waits for served_, after which request_
// no longer changes, so it needs no lock. The destructor raises stopping_, which the waits for
// input look at every 20 ms.
class RawHttpPeer {
public:
    explicit RawHttpPeer(std::string answer) : answer_(std::move(answer)) {
        listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port was left at zero, so the kernel picks a free one and getsockname reads it back.
        // On failure port_ stays 0 and no thread starts.
        if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listenFd_, 1) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawHttpPeer() {
        stopping_ = true;
        // Joined before the close, or the thread could still be polling a descriptor that is gone.
        if (thread_.joinable()) thread_.join();
        if (listenFd_ >= 0) close(listenFd_);
    }
    RawHttpPeer(const RawHttpPeer&) = delete;
    RawHttpPeer& operator=(const RawHttpPeer&) = delete;

    int port() const { return port_; }
    std::string Address(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The request head as received; complete once the client call returned.
    std::string Request() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!served_) {
            // Gives up with an empty text, so a test fails instead of hanging.
            if (std::chrono::steady_clock::now() > deadline) return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return request_;
    }

private:
    static constexpr int kPollMs = 20;

    bool WaitReadable(int fd) const {
        pollfd p{fd, POLLIN, 0};
        while (!stopping_) {
            if (poll(&p, 1, kPollMs) > 0) return true;
        }
        return false;
    }

    void Serve() {
        if (!WaitReadable(listenFd_)) return;
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        char buffer[4096];
        // The whole text is searched each time, as the blank line may be split between two reads.
        while (request_.find("\r\n\r\n") == std::string::npos && WaitReadable(fd)) {
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request_.append(buffer, static_cast<std::size_t>(got));
        }
        // Set after the last change to request_ and before the first answer byte, so a client that
        // has its answer finds the request ready.
        served_ = true;
        for (std::size_t sent = 0; sent < answer_.size() && !stopping_;) {
            // send may take only part of the data. MSG_NOSIGNAL makes a client that hung up an
            // error return rather than a SIGPIPE.
            const ssize_t put = send(fd, answer_.data() + sent, answer_.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) break;
            sent += static_cast<std::size_t>(put);
        }
        close(fd);
    }

    std::string answer_;
    std::string request_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> served_{false};
    std::thread thread_;
};

}  // namespace qv::updater::testing
