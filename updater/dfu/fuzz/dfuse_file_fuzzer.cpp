// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the DfuSe file reader, as a damaged or hostile
// firmware file might. An accepted file must survive writing and reading
// again unchanged, and its images must cut into blocks that hold its data.
// Random bytes almost never carry a matching CRC, so each input is also read
// with its CRC field made to match: that way the mutations reach the targets.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "qv/dfu/dfu_crc32.h"
#include "qv/dfu/dfuse_file_images.h"
#include "qv/dfu/dfuse_file_reader.h"
#include "qv/dfu/dfuse_file_writer.h"

namespace {

using qv::dfu::DfuFile;
using qv::dfu::DfuFileResult;
using qv::dfu::DfuImage;

void CheckRoundTrip(const DfuFile& file) {
    const std::vector<std::uint8_t> written = qv::dfu::SerializeDfuFile(file);
    const DfuFileResult again = qv::dfu::ParseDfuFile(written);
    if (!again.ok() || again.file != file) __builtin_trap();
}

void CheckBlocks(const DfuImage& image, std::uint16_t transferSize) {
    std::uint64_t total = 0;
    for (const auto& block : qv::dfu::SplitIntoDownloadBlocks(image, transferSize)) {
        if (block.data.empty() || block.data.size() > transferSize) __builtin_trap();
        total += block.data.size();
    }
    if (total != qv::dfu::ImageDataSize(image)) __builtin_trap();
}

void CheckParse(std::span<const std::uint8_t> bytes) {
    const DfuFileResult result = qv::dfu::ParseDfuFile(bytes);
    if (!result.ok()) {
        if (result.error.empty() || !result.file.images.empty()) __builtin_trap();
        return;
    }
    CheckRoundTrip(result.file);
    for (const DfuImage& image : result.file.images) CheckBlocks(image, 64);
}

std::vector<std::uint8_t> WithMatchingCrc(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> sealed(bytes.begin(), bytes.end());
    const std::size_t crcAt = sealed.size() - 4;
    const std::uint32_t crc = qv::dfu::DfuCrc32(std::span(sealed).first(crcAt));
    for (int byte = 0; byte < 4; ++byte) sealed[crcAt + byte] = static_cast<std::uint8_t>(crc >> (8 * byte));
    return sealed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckParse(bytes);
    if (size >= 4) CheckParse(WithMatchingCrc(bytes));
    return 0;
}
