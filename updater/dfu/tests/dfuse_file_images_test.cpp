// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfuse_file_images.h"

#include <gtest/gtest.h>

#include <numeric>

namespace qv::dfu {
namespace {

std::vector<std::uint8_t> Counting(std::size_t size) {
    std::vector<std::uint8_t> data(size);
    std::iota(data.begin(), data.end(), std::uint8_t{0});
    return data;
}

// Two images share alternate 1, so the lookup order shows. The flash image has an empty element in
// the middle, which must yield no block.
DfuFile ThreeImages() {
    DfuFile file;
    file.images.push_back({1, true, "first for 1", {}});
    file.images.push_back({0, true, "flash", {{0x08000000, Counting(5000)}, {0x08020000, {}}, {0x08040000, Counting(3)}}});
    file.images.push_back({1, true, "second for 1", {}});
    return file;
}

TEST(DfuFileImages, FindsTheFirstImageForAnAlternate) {
    const DfuFile file = ThreeImages();
    EXPECT_EQ(FindImageForAlternate(file, 0), &file.images[1]);
    EXPECT_EQ(FindImageForAlternate(file, 1), &file.images[0]);
    EXPECT_EQ(FindImageForAlternate(file, 2), nullptr);
}

TEST(DfuFileImages, CountsTheDataOfEveryElement) {
    const DfuFile file = ThreeImages();
    EXPECT_EQ(ImageDataSize(file.images[1]), 5003u);
    EXPECT_EQ(ImageDataSize(file.images[0]), 0u);
}

TEST(DfuFileImages, CutsEachElementIntoBlocksAtTheirAddresses) {
    const DfuFile file = ThreeImages();
    const DfuImage& image = file.images[1];
    const auto blocks = SplitIntoDownloadBlocks(image, 2048);
    ASSERT_EQ(blocks.size(), 4u);
    // 5000 bytes at 2048 a block give 2048, 2048 and 904. The last element starts a new block at
    // its own address.
    const std::uint32_t addresses[] = {0x08000000, 0x08000800, 0x08001000, 0x08040000};
    const std::size_t sizes[] = {2048, 2048, 904, 3};
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        EXPECT_EQ(blocks[index].address, addresses[index]) << index;
        EXPECT_EQ(blocks[index].data.size(), sizes[index]) << index;
    }
    EXPECT_EQ(blocks[1].data.data(), image.elements[0].data.data() + 2048);
    EXPECT_EQ(blocks[3].data.data(), image.elements[2].data.data());
}

TEST(DfuFileImages, GivesNoBlocksForATransferSizeOfZero) {
    EXPECT_TRUE(SplitIntoDownloadBlocks(ThreeImages().images[1], 0).empty());
}

}  // namespace
}  // namespace qv::dfu
