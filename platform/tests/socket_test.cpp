// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The socket seam on this system (POSIX, or Winsock under wine): a connect
// that is refused, and the time-outs of a receive and of a send, each against
// a loopback peer that holds still, as the TCP transport meets them.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "qv/platform/error_text.h"
#include "qv/platform/socket.h"
#include "tcp_test_peer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstring>
#endif

namespace qv::platform {
namespace {

constexpr unsigned kShortLimitMs = 200;

// The system's own words for a refused connection, read without the seam
// (Windows ends its messages with a full stop, which a reason line leaves out).
std::string RefusedTextOfTheSystem() {
#ifdef _WIN32
    char text[512] = {};
    const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                     WSAECONNREFUSED, 0, text, sizeof text, nullptr);
    std::string message(text, n);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                                message.back() == '.')) {
        message.pop_back();
    }
    return message;
#else
    return std::strerror(ECONNREFUSED);
#endif
}

// A socket connected to `port` on 127.0.0.1 with the transport's settings.
class Connected {
public:
    explicit Connected(std::uint16_t port) : socket_(CreateTcpSocket()) {
        if (socket_ == kInvalidSocket) return;
        SetSocketNonBlocking(socket_, true);
        const ConnectStart start = StartConnect(socket_, test::kLoopback, port);
        ok_ = start == ConnectStart::Connected || (start == ConnectStart::InProgress && WaitConnected(socket_, 2000));
        SetSocketNonBlocking(socket_, false);
    }
    ~Connected() {
        if (socket_ != kInvalidSocket) CloseSocket(socket_);
    }
    bool ok() const { return ok_; }
    SocketHandle get() const { return socket_; }

private:
    SocketHandle socket_;
    bool ok_ = false;
};

TEST(Socket, AConnectToAPortNobodyListensOnIsRefusedInTheSystemsWords) {
    test::LoopbackPort closed(false);
    ASSERT_NE(closed.port(), 0);
    const SocketHandle s = CreateTcpSocket();
    ASSERT_NE(s, kInvalidSocket) << SystemErrorText(LastSocketError());
    ASSERT_TRUE(SetSocketNonBlocking(s, true));
    const ConnectStart start = StartConnect(s, test::kLoopback, closed.port());
    ASSERT_NE(start, ConnectStart::Connected);
    // Bounded: the wait gives up at its limit whatever the system does.
    const bool connected = start == ConnectStart::InProgress && WaitConnected(s, 5000);
    EXPECT_FALSE(connected);
    EXPECT_EQ(LastSocketError(), ECONNREFUSED);
    EXPECT_EQ(SystemErrorText(LastSocketError()), RefusedTextOfTheSystem());
    EXPECT_FALSE(SystemErrorText(ECONNREFUSED).empty());
    CloseSocket(s);
}

TEST(Socket, AReceiveFromASilentPeerEndsAtItsTimeOutAsAWouldBlock) {
    test::LoopbackPort silent(true);
    ASSERT_NE(silent.port(), 0);
    Connected link(silent.port());
    ASSERT_TRUE(link.ok()) << SystemErrorText(LastSocketError());
    ASSERT_TRUE(silent.Accept());
    ASSERT_TRUE(SetSocketReceiveTimeout(link.get(), kShortLimitMs));
    std::uint8_t buffer[64];
    EXPECT_EQ(ReceiveOnce(link.get(), buffer, sizeof buffer), -1);
    EXPECT_TRUE(IsWouldBlock(LastSocketError())) << LastSocketError() << " " << SystemErrorText(LastSocketError());
    // The link is still there: a second receive times out the same way.
    EXPECT_EQ(ReceiveOnce(link.get(), buffer, sizeof buffer), -1);
    EXPECT_TRUE(IsWouldBlock(LastSocketError()));
}

TEST(Socket, SendsToAPeerThatNeverReadsEndInAWouldBlockOnceTheBuffersAreFull) {
    test::LoopbackPort deaf(true);
    ASSERT_NE(deaf.port(), 0);
    Connected link(deaf.port());
    ASSERT_TRUE(link.ok()) << SystemErrorText(LastSocketError());
    ASSERT_TRUE(deaf.Accept());
    ASSERT_TRUE(SetSocketSendTimeout(link.get(), kShortLimitMs));
    ASSERT_TRUE(SetSocketNoDelay(link.get()));
    const std::vector<std::uint8_t> block(256 * 1024, 0x55);
    // A part of the block that no longer fits goes out and is counted (Winsock
    // alone would fail it whole); the next send then fails as a time-out,
    // never as a broken link.
    long result = 0;
    long lastCount = 0;
    for (int i = 0; i < 4096 && result >= 0; ++i) {
        result = SendOnce(link.get(), block.data(), block.size());
        EXPECT_NE(result, 0);
        if (result > 0) lastCount = result;
    }
    ASSERT_EQ(result, -1) << "the sends never filled the buffers";
    EXPECT_LT(lastCount, static_cast<long>(block.size()));
    EXPECT_TRUE(IsWouldBlock(LastSocketError())) << LastSocketError() << " " << SystemErrorText(LastSocketError());
}

TEST(Socket, ASendBeforeTheConnectionIsEstablishedFailsAtOnceAsNotConnected) {
    const SocketHandle s = CreateTcpSocket();
    ASSERT_NE(s, kInvalidSocket);
    const std::uint8_t byte = 0x55;
    EXPECT_EQ(SendOnce(s, &byte, 1), -1);
    EXPECT_EQ(LastSocketError(), ENOTCONN);
    CloseSocket(s);
}

TEST(SystemErrorText, NamesSocketAndOtherErrorsInWords) {
    for (int error : {ECONNREFUSED, ECONNRESET, ETIMEDOUT, ENOTCONN, EHOSTUNREACH, ENOENT}) {
        const std::string text = SystemErrorText(error);
        EXPECT_FALSE(text.empty()) << error;
        EXPECT_EQ(text.find("Unknown error"), std::string::npos) << error << ": " << text;
        EXPECT_NE(text.back(), '\n') << error;
    }
    EXPECT_NE(SystemErrorText(ECONNREFUSED), SystemErrorText(ECONNRESET));
}

}  // namespace
}  // namespace qv::platform
