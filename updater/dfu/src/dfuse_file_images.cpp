// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfuse_file_images.h"

#include <algorithm>

namespace qv::dfu {

// The first match wins if an alternate occurs twice. The pointer leads into file.images and is
// valid only while that vector lives unchanged.
const DfuImage* FindImageForAlternate(const DfuFile& file, std::uint8_t alternate) {
    const auto found = std::find_if(file.images.begin(), file.images.end(),
                                    [alternate](const DfuImage& image) { return image.alternate == alternate; });
    return found == file.images.end() ? nullptr : &*found;
}

std::uint64_t ImageDataSize(const DfuImage& image) {
    std::uint64_t size = 0;
    for (const DfuImageElement& element : image.elements) size += element.data.size();
    return size;
}

// Blocks are views into the image, which must outlive them, and none spans two elements. With a
// transfer size of 2048, 5000 bytes give blocks of 2048, 2048 and 904. A zero size would never
// advance the loop.
std::vector<DfuDownloadBlock> SplitIntoDownloadBlocks(const DfuImage& image, std::uint16_t transferSize) {
    std::vector<DfuDownloadBlock> blocks;
    if (transferSize == 0) return blocks;
    for (const DfuImageElement& element : image.elements) {
        const std::span<const std::uint8_t> data(element.data);
        for (std::size_t offset = 0; offset < data.size(); offset += transferSize) {
            const std::size_t length = std::min<std::size_t>(transferSize, data.size() - offset);
            blocks.push_back({static_cast<std::uint32_t>(element.address + offset), data.subspan(offset, length)});
        }
    }
    return blocks;
}

}  // namespace qv::dfu
