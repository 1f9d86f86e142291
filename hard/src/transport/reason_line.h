// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Reason lines: why a transfer or a connect failed, written to the debug
// output beside the transports' own lines, so that a failure seen by a caller
// as a bare 0 or -5 can be traced to its slot, its road and the platform's
// words for it. The same words become the slot's last error (QVGetLastError):
// the export shim holds a ReasonCapture while an export runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "QVHardDll.h"
#include "qv/platform/status.h"

namespace qv::hard {

enum class Road { Usb, Tcp };

// Writes "QVHardDll: slot <dev> <USB|TCP>: <text>" as one debug line, and
// hands <text> to the capture open on this thread, if any.
void ReasonLine(std::uint16_t dev, Road road, const char* format, ...) __attribute__((format(printf, 3, 4)));

// An argument refused before any traffic: writes "QVHardDll: slot <dev>:
// <text>" as ReasonLine does, and gives BadArgument.
platform::Status RefuseArgument(std::uint16_t dev, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Keeps the first reason written on this thread while it lives: the root
// cause comes first, later lines only follow from it (an unplugged
// instrument's stale path, then the empty search). An export runs on the
// thread that called it, so what that thread writes meanwhile is that
// export's. Captures nest; the inner one takes the lines while it lives.
class ReasonCapture {
public:
    static constexpr std::size_t kCapacity = QV_ERROR_TEXT_SIZE;

    ReasonCapture() noexcept;
    ~ReasonCapture();
    ReasonCapture(const ReasonCapture&) = delete;
    ReasonCapture& operator=(const ReasonCapture&) = delete;

    bool empty() const { return text_[0] == '\0'; }
    // NUL-terminated, cut at kCapacity - 1 characters.
    const char* text() const { return text_; }

    // Takes `text` when nothing was taken yet.
    void Offer(const char* text) noexcept;

private:
    ReasonCapture* outer_;
    char text_[kCapacity] = {};
};

}  // namespace qv::hard
