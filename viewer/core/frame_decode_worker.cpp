// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "frame_decode_worker.h"

#include <span>
#include <vector>

#include "qv/decode/frame_decoder.h"

namespace qvscope {

// Decodes the channel traces of a shown frame, either directly on the caller's thread or on a
// worker thread with one waiting slot. Submit fills the slot under the mutex and wakes Loop, which
// moves the frame out, decodes it through DecodeShownFrame and passes the result to the report
// callback. A wrong view or a missing channel comes back as text in the result's error.
FrameDecoding DecodeShownFrame(const ShownFrame& frame, const qv::decode::DecodeConfig& config) {
    FrameDecoding decoding;
    decoding.frameNumber = frame.number;
    decoding.config = config;
    if (frame.view != ScreenView::kYt) {
        decoding.result.error = "decoding needs the picture drawn against time";
        return decoding;
    }
    std::vector<double> volts[2];
    for (int channel : qv::decode::LineChannels(config)) {
        // The configuration counts channels from 0 and the frame from 1, so channel 0 reads trace
        // 1. Any other number than 0 or 1 ends here, before it could index the two-element volts
        // array.
        const ShownTrace* trace = channel == 0 || channel == 1 ? frame.Trace(channel + 1) : nullptr;
        if (trace == nullptr || trace->volts.empty()) {
            decoding.result.error = "channel " + std::to_string(channel + 1) + " is off";
            return decoding;
        }
        volts[channel].assign(trace->volts.begin(), trace->volts.end());
        decoding.firstTime = trace->firstTime;
        decoding.interval = trace->interval;
    }
    const std::span<const double> channels[2] = {volts[0], volts[1]};
    decoding.result = qv::decode::FrameDecoder(config).Decode(channels, decoding.interval);
    return decoding;
}

// thread_ is the last member declared, so the mutex, the condition and the slot exist before Loop
// starts using them.
FrameDecodeWorker::FrameDecodeWorker(Report report) : report_(std::move(report)), thread_([this] { Loop(); }) {}

FrameDecodeWorker::~FrameDecodeWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void FrameDecodeWorker::Submit(std::shared_ptr<const ShownFrame> frame, const qv::decode::DecodeConfig& config) {
    {
        std::lock_guard lock(mutex_);
        // A frame being decoded has already left the slot, so only frames that never started are
        // counted.
        if (pending_) ++dropped_;
        pending_ = std::move(frame);
        pendingConfig_ = config;
    }
    wake_.notify_one();
}

std::uint64_t FrameDecodeWorker::dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void FrameDecodeWorker::Loop() {
    for (;;) {
        std::shared_ptr<const ShownFrame> frame;
        qv::decode::DecodeConfig config;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_; });
            // Checked before the slot, so a frame still waiting at destruction is discarded
            // undecoded.
            if (stopping_) return;
            frame = std::move(pending_);
            pending_.reset();
            config = pendingConfig_;
        }
        // Runs with the mutex released, so Submit does not wait for a decode to finish.
        report_(std::make_shared<const FrameDecoding>(DecodeShownFrame(*frame, config)));
    }
}

}  // namespace qvscope
