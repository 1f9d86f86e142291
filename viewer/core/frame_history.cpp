// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "frame_history.h"

#include <algorithm>
#include <utility>

namespace qvscope {

// Keeps the recently shown frames in a queue limited by count and by bytes, with the small rules
// for using it. Record measures a frame with FrameBytes, stamps it with the clock and appends it,
// then DropBeyondBounds removes entries from the front. bytes_ stays the sum of the sizes stored
// in the entries. SetBounds takes its limits as given, without applying WithinChoosableBounds.
std::size_t FrameBytes(const ShownFrame& frame) {
    std::size_t bytes = sizeof(ShownFrame) + frame.traces.capacity() * sizeof(ShownTrace);
    for (const ShownTrace& trace : frame.traces) {
        bytes += (trace.volts.capacity() + trace.envelopeLow.capacity() + trace.envelopeHigh.capacity()) * sizeof(float);
    }
    bytes += frame.fft.capacity() * sizeof(FftTrace);
    for (const FftTrace& spectrum : frame.fft) bytes += spectrum.rms.capacity() * sizeof(spectrum.rms[0]);
    return bytes;
}

HistoryBounds WithinChoosableBounds(const HistoryBounds& bounds) {
    return HistoryBounds{std::min(bounds.frames, kMostHistoryFrames),
                         std::clamp(bounds.bytes, kLeastHistoryBytes, kMostHistoryBytes)};
}

bool IsNewAcquisition(const ShownFrame& frame) { return frame.settings.running && !frame.pictureHeld; }

bool EndsLookingBack(const ShownFrame& live, std::uint64_t changesRead) {
    return live.settings.running || live.changesRead > changesRead;
}

FrameHistory::FrameHistory(HistoryBounds bounds, Clock clock)
    : bounds_(bounds), clock_(clock ? std::move(clock) : Clock(std::chrono::system_clock::now)) {}

void FrameHistory::Record(std::shared_ptr<const ShownFrame> frame) {
    if (!frame || bounds_.frames == 0) return;
    // Measured before the pointer is moved into the entry, and stored there so that dropping the
    // entry subtracts exactly what was added.
    const std::size_t bytes = FrameBytes(*frame);
    entries_.push_back(HistoryEntry{std::move(frame), clock_(), bytes});
    bytes_ += bytes;
    DropBeyondBounds();
}

void FrameHistory::SetBounds(HistoryBounds bounds) {
    bounds_ = bounds;
    // Zero frames needs its own path, since DropBeyondBounds stops at one entry.
    if (bounds_.frames == 0) {
        Clear();
        return;
    }
    DropBeyondBounds();
}

void FrameHistory::Clear() {
    entries_.clear();
    bytes_ = 0;
}

void FrameHistory::DropBeyondBounds() {
    // With a budget of 100 bytes, entries of 60 and 50 total 110, so the 60 goes and 50 remain.
    while (entries_.size() > 1 && (entries_.size() > bounds_.frames || bytes_ > bounds_.bytes)) {
        bytes_ -= entries_.front().bytes;
        entries_.pop_front();
    }
}

std::size_t SteppedIndex(std::size_t index, long steps, std::size_t size) {
    // An empty history has no last index, and size - 1 below would wrap around.
    if (size == 0) return 0;
    const long last = static_cast<long>(size) - 1;
    // A stale index is brought into range before stepping: index 9 of 5 entries with -1 step
    // starts from 4 and gives 3.
    long stepped = static_cast<long>(std::min(index, size - 1)) + steps;
    if (stepped < 0) stepped = 0;
    if (stepped > last) stepped = last;
    return static_cast<std::size_t>(stepped);
}

}  // namespace qvscope
