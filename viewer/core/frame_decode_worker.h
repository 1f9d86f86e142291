// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Protocol decoding of the shown frames off the window's thread: a thread of
// its own takes the newest frame handed to it (a frame not started yet is
// replaced by a newer one, so a slow decoder drops frames rather than
// falling behind), decodes the channels its configuration reads and reports
// the result through a callback on that thread. The calls into
// libsigrokdecode go on from there to its one thread (qv/decode/frame_decoder.h).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "qv/decode/decode_config.h"
#include "qv/decode/decoded_item.h"
#include "shown_frame.h"

namespace qvscope {

// What the window decodes, and whether it does.
struct DecodeViewOptions {
    bool on = false;
    qv::decode::DecodeConfig config;
};

// A frame's decoding, on the time axis of the traces it read.
struct FrameDecoding {
    std::uint64_t frameNumber = 0;
    qv::decode::DecodeConfig config;
    double firstTime = 0.0;  // seconds from the trigger of sample 0
    double interval = 0.0;   // seconds between samples
    qv::decode::DecodeResult result;

    double TimeOfSample(std::uint64_t sample) const { return firstTime + static_cast<double>(sample) * interval; }
};

// Decodes one frame now, on the caller's thread: the channel traces the
// configuration reads (drawn against time; a roll or XY picture, or a
// channel that is off, is an error of the result).
FrameDecoding DecodeShownFrame(const ShownFrame& frame, const qv::decode::DecodeConfig& config);

class FrameDecodeWorker {
public:
    using Report = std::function<void(std::shared_ptr<const FrameDecoding>)>;

    explicit FrameDecodeWorker(Report report);
    ~FrameDecodeWorker();  // waits for the frame being decoded
    FrameDecodeWorker(const FrameDecodeWorker&) = delete;
    FrameDecodeWorker& operator=(const FrameDecodeWorker&) = delete;

    // Decodes `frame` with `config` once the thread is free; replaces a frame
    // handed over before that has not started.
    void Submit(std::shared_ptr<const ShownFrame> frame, const qv::decode::DecodeConfig& config);
    std::uint64_t dropped() const;

private:
    void Loop();

    Report report_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<const ShownFrame> pending_;
    qv::decode::DecodeConfig pendingConfig_;
    std::uint64_t dropped_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qvscope
