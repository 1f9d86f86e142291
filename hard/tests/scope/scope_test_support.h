// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Helpers for the scope tests: instruments that serve crafted frames over the
// fake USB bus or the loopback TCP peer, and catchers for the debug output and
// the message box.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "debug_lines.h"
#include "loopback_peer.h"
#include "qv/platform/debug_output.h"
#include "qv/platform/fake_usb_bus.h"
#include "qv/platform/message_box.h"
#include "protocol/wire.h"

namespace qv::hard::test {

using Bytes = std::vector<std::uint8_t>;

inline bool IsFrameRequest(const Bytes& request) {
    return request.size() >= 10 && request[wire::kCodeOffset] == wire::scope::kFrame;
}
inline std::uint16_t RequestA(const Bytes& r) { return static_cast<std::uint16_t>(r[5] | r[6] << 8); }
inline std::uint16_t RequestB(const Bytes& r) { return static_cast<std::uint16_t>(r[7] | r[8] << 8); }

// Answers every USB frame chunk request (byte 0 = chunk number from 1) with
// that chunk of `frame`; `firstChunk`, when set, may replace a first chunk.
struct UsbFrameServer {
    std::shared_ptr<Bytes> frame = std::make_shared<Bytes>();
    std::function<void(Bytes& chunk)> firstChunk;  // may rewrite each first chunk

    void Attach(platform::FakeInstrument& instrument) {
        auto data = frame;
        auto first = firstChunk;
        instrument.SetResponder([data, first](platform::FakeInstrument& self, const Bytes& request) {
            if (!IsFrameRequest(request)) return;
            const std::size_t offset = static_cast<std::size_t>(request[0] - 1) * 64;
            const std::size_t total = static_cast<std::size_t>(RequestA(request)) + RequestB(request);
            Bytes chunk;
            for (std::size_t i = offset; i < offset + 64 && i < total && i < data->size(); ++i) {
                chunk.push_back((*data)[i]);
            }
            if (request[0] == 1 && first) first(chunk);
            self.QueueReply(chunk);
        });
    }
};

// The TCP form: a header byte, then B sample bytes of `frame`.
inline LoopbackPeer::Responder TcpFrameResponder(std::shared_ptr<Bytes> frame) {
    return [frame](const Bytes& request) -> Bytes {
        if (!IsFrameRequest(request)) return {};
        Bytes reply{0xA5};
        const std::size_t count = RequestB(request);
        for (std::size_t i = 0; i < count && i < frame->size(); ++i) reply.push_back((*frame)[i]);
        return reply;
    };
}

// Collects the message boxes shown while it lives.
class MessageBoxes {
public:
    struct Shown {
        std::string text;
        std::string caption;
    };
    MessageBoxes() {
        platform::SetMessageBoxHandler(
            [](const char* text, const char* caption, void* self) {
                static_cast<MessageBoxes*>(self)->shown.push_back({text, caption});
            },
            this);
    }
    ~MessageBoxes() { platform::SetMessageBoxHandler(nullptr, nullptr); }
    std::vector<Shown> shown;
};

}  // namespace qv::hard::test
