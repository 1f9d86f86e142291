// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The last frames the screen showed, newest last, each with the time it was
// shown: the frames themselves (shared with the screen, never copied), bounded
// by a count and by the bytes their traces hold, the oldest dropped first.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include "shown_frame.h"

namespace qvscope {

inline constexpr std::size_t kDefaultHistoryFrames = 1000;
inline constexpr std::size_t kDefaultHistoryBytes = std::size_t{256} << 20;

// The bounds a user can choose: no history at all up to a count and a size
// no bench PC runs out of before the history does.
inline constexpr std::size_t kMostHistoryFrames = 100000;
inline constexpr std::size_t kLeastHistoryBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMostHistoryBytes = std::size_t{16384} << 20;

struct HistoryBounds {
    std::size_t frames = kDefaultHistoryFrames;
    std::size_t bytes = kDefaultHistoryBytes;

    bool operator==(const HistoryBounds&) const = default;
};

// `bounds` brought within the choosable ones, each limit on its own.
HistoryBounds WithinChoosableBounds(const HistoryBounds& bounds);

struct HistoryEntry {
    std::shared_ptr<const ShownFrame> frame;
    std::chrono::system_clock::time_point shownAt;
    std::size_t bytes = 0;
};

// What a frame holds in memory: the object, its traces' samples and
// envelope bounds, its FFT's bins, whatever its vectors have reserved.
std::size_t FrameBytes(const ShownFrame& frame);

// Whether a frame of the acquisition is one the history keeps: one the
// instrument acquired while running, not a stopped instrument's record read
// again nor Normal sweep's held picture (those repeat a frame kept already).
bool IsNewAcquisition(const ShownFrame& frame);

// Whether a live frame ends the look back through the history that began
// when the last live frame held the read-back of change `changesRead`: the
// instrument runs again, or a setting changed since (a knob turned ends a
// bench scope's playback too).
bool EndsLookingBack(const ShownFrame& live, std::uint64_t changesRead);

class FrameHistory {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit FrameHistory(HistoryBounds bounds = {}, Clock clock = {});

    // Keeps `frame` as the newest, dropping the oldest beyond the bounds. The
    // newest stays even alone over the byte budget: it is the screen's
    // picture, held in memory by the screen anyway.
    void Record(std::shared_ptr<const ShownFrame> frame);
    void SetBounds(HistoryBounds bounds);
    const HistoryBounds& bounds() const { return bounds_; }
    void Clear();

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::size_t bytes() const { return bytes_; }
    // 0 is the oldest, size() - 1 the newest.
    const HistoryEntry& at(std::size_t index) const { return entries_.at(index); }
    const HistoryEntry& newest() const { return entries_.back(); }

private:
    void DropBeyondBounds();

    HistoryBounds bounds_;
    Clock clock_;
    std::deque<HistoryEntry> entries_;
    std::size_t bytes_ = 0;
};

// Where a user stepping through the history stands: an index into it, kept
// in range as the history changes; stepping stops at either end.
std::size_t SteppedIndex(std::size_t index, long steps, std::size_t size);

}  // namespace qvscope
