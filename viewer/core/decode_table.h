// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The decoded items of a frame as the decode table lists them (time from the
// trigger, item, hex, text) and as its CSV file holds them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "frame_decode_worker.h"

namespace qvscope {

struct DecodeTableRow {
    double seconds = 0.0;  // of the item's first sample, from the trigger
    std::string item;      // "byte", "address W", "start", "byte framing error", ...
    std::string hex;       // "0x48"; empty for conditions
    std::string text;      // the printable character, or an error's words
};

std::vector<DecodeTableRow> DecodeTableRows(const FrameDecoding& decoding);

// time_s,item,hex,text then a row per item; a text with a comma, a quote or
// a line end is quoted with its quotes doubled. Times with 9 significant digits.
void WriteDecodeCsv(const std::vector<DecodeTableRow>& rows, std::ostream& out);

}  // namespace qvscope
