// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "scope/frame_read.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "core/routing.h"
#include "protocol/wire.h"
#include "qv/platform/clock.h"
#include "qv/platform/debug_output.h"
#include "qv/platform/socket.h"
#include "scope/frame_format.h"

namespace qv::hard {

namespace {

// Shared by all slots; atomics so that slots read on different threads never race.
std::atomic<std::uint32_t> g_tcpReadCount{0};
std::atomic<std::uint32_t> g_tcpFailCount{0};
// Tick of the first TCP read; 0 stands for no read so far.
std::atomic<std::uint32_t> g_tcpFirstReadTime{0};

// Asks for the frame one chunk at a time: i moves on once a chunk has passed the length check, and
// a not-ready answer repeats the first chunk. The samples collect in acq without gaps.
Status ReadOverUsb(Device& device, std::uint32_t frameBytes, FrameWindow window, std::uint8_t* acq) {
    std::array<std::uint8_t, wire::kPacketSize> request = EncodeFrameRequest(1, window);
    using wire::kUsbChunkSize;
    // Rounds up so that the tail gets a chunk of its own: 1200 bytes make 19 chunks, the last of
    // 48 bytes, and 2400 make 38, the last of 32.
    const std::uint32_t chunks = (frameBytes + kUsbChunkSize - 1) / kUsbChunkSize;
    const std::uint32_t start = platform::TickCount();
    for (std::uint32_t i = 0; i < chunks;) {
        // The unsigned difference stays right when the tick counter wraps. Testing at the top of
        // the loop bounds the not-ready repeats as well as slow chunks.
        if (platform::TickCount() - start >= FrameReadLimitMs(frameBytes)) {
            platform::DebugPrintf("Frame read given up after %u ms at chunk %u\n",
                                  static_cast<unsigned>(FrameReadLimitMs(frameBytes)), static_cast<unsigned>(i + 1));
            ReasonLine(device.index(), Road::Usb, "frame of %u bytes not read within %u ms (stopped at chunk %u)",
                       static_cast<unsigned>(frameBytes), static_cast<unsigned>(FrameReadLimitMs(frameBytes)),
                       static_cast<unsigned>(i + 1));
            return Status::Timeout;
        }
        const std::uint32_t offset = i * kUsbChunkSize;
        const std::uint32_t length =
            frameBytes - offset < kUsbChunkSize ? frameBytes - offset : kUsbChunkSize;
        request[wire::kStartOffset] = static_cast<std::uint8_t>(i + 1);
        if (const Transfer sent = SendRequest(device, request.data(), wire::kStandardLength); !sent.ok()) {
            return sent.status;
        }
        const Transfer received = ReadReply(device, acq + offset, length);
        // Tested before the length check, so that a not-ready answer shorter than a chunk is not
        // taken for a failed read. Later chunks skip the test, as sample bytes have been accepted
        // by then.
        if (i == 0 && IsNotReadyChunk(acq)) {
            if (platform::TickCount() - start > kNotReadyLimitMs) {
                ReasonLine(device.index(), Road::Usb, "the instrument said its frame was not ready for %u ms",
                           static_cast<unsigned>(kNotReadyLimitMs));
                return Status::Timeout;
            }
            platform::DebugOutput("NotReady!\n");
            platform::SleepMs(kNotReadyPauseMs);
            // i stays 0, so the next request asks for chunk 1 again and its reply goes to the
            // start of acq.
            continue;
        }
        if (const Status got = ReplyNeeds(device, received, length); got != Status::Ok) {
            platform::DebugPrintf("Need %d,  actually %d", static_cast<int>(length),
                                  received.ok() ? static_cast<int>(received.bytes) : 0);
            return got;
        }
        ++i;
    }
    return Status::Ok;
}

Status ReadOverTcp(Device& device, std::uint32_t frameBytes, FrameWindow window, std::uint8_t* acq) {
    std::uint32_t unset = 0;
    // Stores the tick while the variable is still 0; later reads find it set and leave it alone,
    // even when threads race here.
    g_tcpFirstReadTime.compare_exchange_strong(unset, platform::TickCount());
    const std::uint32_t start = platform::TickCount();

    TcpLink& link = device.link;
    // Must come before the request, since draining afterwards could discard the reply itself.
    link.Drain();
    std::array<std::uint8_t, wire::kPacketSize> request = EncodeFrameRequest(wire::kTcpStartByte, window);
    // One header byte precedes the samples.
    const Transfer exchanged =
        link.Exchange(request.data(), wire::kStandardLength, frameBytes + 1, acq, 0, FrameReadLimitMs(frameBytes));
    const auto received = static_cast<std::int32_t>(exchanged.bytes);

    const std::uint32_t now = platform::TickCount();
    platform::DebugPrintf("Speed %f/s\n", 1000.0 / static_cast<double>(now - start));
    const std::uint32_t reads = ++g_tcpReadCount;
    if (received < static_cast<std::int32_t>(frameBytes)) {
        const std::uint32_t failures = ++g_tcpFailCount;
        const std::uint32_t sinceFirst = now - g_tcpFirstReadTime.load();
        // The last two figures are the failed share of the reads and the good frames per second
        // since the first read: 50 reads with 5 failures in 9000 ms print 0.1 and 5.
        platform::DebugPrintf(
            "Read  %d,  actually %d  Error%d  percednt %d/%d %g  refrah %g!!!!!!!!!!!!!!!!!\n",
            static_cast<int>(frameBytes), static_cast<int>(received), platform::LastSocketError(),
            static_cast<int>(failures), static_cast<int>(reads),
            static_cast<double>(failures) / static_cast<double>(reads),
            static_cast<double>(reads - failures) * 1000 / static_cast<double>(sinceFirst));
        // An exchange that ended normally but brought too few bytes becomes a short reply;
        // otherwise the link's own status is passed on.
        const Status status = exchanged.ok() ? Status::ShortReply : exchanged.status;
        ReasonLine(device.index(), Road::Tcp, "frame reply %d bytes, expected %u (%s)", static_cast<int>(received),
                   static_cast<unsigned>(frameBytes + 1), platform::StatusText(status));
        return status;
    }
    return Status::Ok;
}

}  // namespace

TcpFrameStatistics TcpFrameStats() {
    // These are three separate loads, so with a read running on another thread the values may
    // belong to different moments.
    return {g_tcpReadCount.load(), g_tcpFailCount.load(), g_tcpFirstReadTime.load()};
}

Status ReadScopeFrame(Device& device, std::int16_t* out1, std::int16_t* out2) {
    const ScopeSettings& scope = device.scope;
    const bool on1 = scope.chOnOff[0] != 0;
    const bool on2 = scope.chOnOff[1] != 0;
    const int channels = (on1 ? 1 : 0) + (on2 ? 1 : 0);
    if (channels == 0) return Status::Ok;

    const std::uint32_t frameBytes = FrameSampleBytes(channels);
    // Allocated on the first read and kept with the device for later ones.
    if (!device.acqBuffer) device.acqBuffer = std::make_unique<std::uint8_t[]>(kAcqBufferSize);
    std::uint8_t* acq = device.acqBuffer.get();
    // Wipes the previous frame; the cleared part covers the largest frame, 2400 sample bytes plus
    // the TCP header byte. Without this, the not-ready test could look at old data after a first
    // USB transfer that delivered nothing.
    std::memset(acq, 0, kAcqClearedBytes);

    const bool overUsb = device.connectionType == kConnectionUsb;
    const Status read = overUsb ? ReadOverUsb(device, frameBytes, UsbFrameWindow(channels, scope.triggerHPos), acq)
                                : ReadOverTcp(device, frameBytes, TcpFrameWindow(channels, scope.triggerHPos), acq);
    // Leaving here keeps a failed read from reaching the output arrays.
    if (read != Status::Ok) return read;
    // Over TCP one header byte precedes the samples.
    UnpackFrame(acq + (overUsb ? 0 : 1), on1, on2, scope.timeDiv, out1, out2);
    return Status::Ok;
}

}  // namespace qv::hard
