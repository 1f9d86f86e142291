// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Where a frame's annotations go in the rows under the screen: a row for each
// of the decoder's annotation rows that has any (the rows of single bits left
// out: at a screen's width they are a smear), boxes across the screen's time
// axis, each with the longest of its texts that fits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame_decode_worker.h"
#include "screen_mapping.h"

namespace qvscope {

struct AnnotationBox {
    int row = 0;          // index into DecodeRowsPicture::rows
    double left = 0.0;    // pixels from the screen's left edge, clipped to the screen
    double right = 0.0;
    std::string text;     // empty when none fits
    bool warning = false; // an error of the line (a framing or parity error, a decoder warning)
};

struct DecodeRowsPicture {
    std::vector<std::string> rows;  // their names, top to bottom
    std::vector<AnnotationBox> boxes;
};

// The width in pixels `text` takes in the rows' font.
using TextWidth = std::function<double(const std::string& text)>;

DecodeRowsPicture LayOutDecodeRows(const FrameDecoding& decoding, const ScreenMapping& mapping, const TextWidth& width);

}  // namespace qvscope
