// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Decodes the frames of a scope through libsigrokdecode: the channels read
// as logic lines (logic_threshold.h), fed to sigrok's own uart, i2c or spi
// decoder, its annotations collected and turned into items.
//
// libsigrokdecode embeds Python and is made for one thread: every call into
// it, from every FrameDecoder of the process, runs on one thread of its own
// that the first decoder starts. A FrameDecoder may be used from any thread,
// one call at a time; Decode waits for that thread.
#pragma once

#include <span>

#include "qv/decode/decode_config.h"
#include "qv/decode/decoded_item.h"

namespace qv::decode {

class FrameDecoder {
public:
    explicit FrameDecoder(const DecodeConfig& config) : config_(config) {}

    const DecodeConfig& config() const { return config_; }

    // Decodes one frame, each frame on its own (the decoder starts afresh; a
    // UART line is read from its first idle long enough to be in step,
    // uart_sync.h):
    // `channels` the volts of channel 1 and 2 (a channel not decoded may be
    // empty), one sample every `sampleIntervalS` seconds. A decoder that
    // cannot run (bad options, no decoders installed, a Python error) gives
    // a result with its error, never an exception.
    DecodeResult Decode(std::span<const std::span<const double>> channels, double sampleIntervalS);

private:
    DecodeConfig config_;
};

}  // namespace qv::decode
