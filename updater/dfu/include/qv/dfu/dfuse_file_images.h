// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What an upgrade does with the images of a DfuSe file before any device is
// involved: picking the image for the target, measuring it, and cutting its
// data into the blocks a download sends. (Duplicating an image is copying the
// DfuImage value.)
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "qv/dfu/dfuse_file.h"

namespace qv::dfu {

// The first image of `file` for `alternate`, or null when there is none.
const DfuImage* FindImageForAlternate(const DfuFile& file, std::uint8_t alternate);

// The bytes the image's elements hold (their headers not counted).
std::uint64_t ImageDataSize(const DfuImage& image);

// A piece of an element written at `address`; views the image's data.
struct DfuDownloadBlock {
    std::uint32_t address = 0;
    std::span<const std::uint8_t> data;
};

// The image's data in element order, each element cut into blocks of
// `transferSize` bytes (the last block of an element may be shorter); an
// empty element gives no block, nor does a transfer size of 0. The blocks
// view `image`, which must outlive them.
std::vector<DfuDownloadBlock> SplitIntoDownloadBlocks(const DfuImage& image, std::uint16_t transferSize);

}  // namespace qv::dfu
