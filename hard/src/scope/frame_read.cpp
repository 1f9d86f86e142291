#include "scope/frame_read.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "core/device_table.h"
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
std::atomic<std::uint32_t> g_tcpFirstReadTime{0};

bool ReadOverUsb(std::uint16_t dev, std::uint32_t frameBytes, FrameWindow window, std::uint8_t* acq) {
    std::array<std::uint8_t, wire::kPacketSize> request = EncodeFrameRequest(1, window);
    const std::uint32_t chunks = (frameBytes + kUsbChunkBytes - 1) / kUsbChunkBytes;
    const std::uint32_t start = platform::TickCount();
    for (std::uint32_t i = 0; i < chunks;) {
        if (platform::TickCount() - start >= FrameReadLimitMs(frameBytes)) {
            platform::DebugPrintf("Frame read given up after %u ms at chunk %u\n",
                                  static_cast<unsigned>(FrameReadLimitMs(frameBytes)), static_cast<unsigned>(i + 1));
            return false;
        }
        const std::uint32_t offset = i * kUsbChunkBytes;
        const std::uint32_t length =
            frameBytes - offset < kUsbChunkBytes ? frameBytes - offset : static_cast<std::uint32_t>(kUsbChunkBytes);
        request[wire::kStartOffset] = static_cast<std::uint8_t>(i + 1);
        if (SendRequest(dev, request.data(), wire::kStandardLength) < 1) return false;
        const std::int32_t received = ReadReply(dev, acq + offset, length);
        if (i == 0 && IsNotReadyChunk(acq)) {
            if (platform::TickCount() - start > kNotReadyLimitMs) return false;
            platform::DebugOutput("NotReady!\n");
            platform::SleepMs(kNotReadyPauseMs);
            continue;
        }
        if (received != static_cast<std::int32_t>(length)) {
            platform::DebugPrintf("Need %d,  actually %d", static_cast<int>(length), static_cast<int>(received));
            return false;
        }
        ++i;
    }
    return true;
}

bool ReadOverTcp(std::uint16_t dev, std::uint32_t frameBytes, FrameWindow window, std::uint8_t* acq) {
    std::uint32_t unset = 0;
    g_tcpFirstReadTime.compare_exchange_strong(unset, platform::TickCount());
    const std::uint32_t start = platform::TickCount();

    TcpLink& link = Link(dev);
    link.Drain();
    std::array<std::uint8_t, wire::kPacketSize> request = EncodeFrameRequest(wire::kTcpStartByte, window);
    // One header byte precedes the samples.
    const std::int32_t received =
        link.Exchange(request.data(), wire::kStandardLength, frameBytes + 1, acq, 0, FrameReadLimitMs(frameBytes));

    const std::uint32_t now = platform::TickCount();
    platform::DebugPrintf("Speed %f/s\n", 1000.0 / static_cast<double>(now - start));
    const std::uint32_t reads = ++g_tcpReadCount;
    if (received < static_cast<std::int32_t>(frameBytes)) {
        const std::uint32_t failures = ++g_tcpFailCount;
        const std::uint32_t sinceFirst = now - g_tcpFirstReadTime.load();
        platform::DebugPrintf(
            "Read  %d,  actually %d  Error%d  percednt %d/%d %g  refrah %g!!!!!!!!!!!!!!!!!\n",
            static_cast<int>(frameBytes), static_cast<int>(received), platform::LastSocketError(),
            static_cast<int>(failures), static_cast<int>(reads),
            static_cast<double>(failures) / static_cast<double>(reads),
            static_cast<double>(reads - failures) * 1000 / static_cast<double>(sinceFirst));
        return false;
    }
    return true;
}

}  // namespace

TcpFrameStatistics TcpFrameStats() {
    return {g_tcpReadCount.load(), g_tcpFailCount.load(), g_tcpFirstReadTime.load()};
}

std::int16_t ReadScopeFrame(std::uint16_t dev, std::int16_t* out1, std::int16_t* out2) {
    DeviceSlot& slot = Slot(dev);
    const ScopeSettings& scope = slot.scope;
    const bool on1 = scope.chOnOff[0] != 0;
    const bool on2 = scope.chOnOff[1] != 0;
    const int channels = (on1 ? 1 : 0) + (on2 ? 1 : 0);
    if (channels == 0) return 1;

    const std::uint32_t frameBytes = FrameSampleBytes(channels);
    if (!slot.acqBuffer) slot.acqBuffer = std::make_unique<std::uint8_t[]>(kAcqBufferSize);
    std::uint8_t* acq = slot.acqBuffer.get();
    std::memset(acq, 0, kAcqClearedBytes);

    std::size_t sampleStart = 0;
    if (slot.connectionType == kConnectionUsb) {
        if (!ReadOverUsb(dev, frameBytes, UsbFrameWindow(channels, scope.triggerHPos), acq)) return 0;
    } else {
        if (!ReadOverTcp(dev, frameBytes, TcpFrameWindow(channels, scope.triggerHPos), acq)) return 0;
        sampleStart = 1;
    }
    UnpackFrame(acq + sampleStart, on1, on2, scope.timeDiv, out1, out2);
    return 1;
}

}  // namespace qv::hard
