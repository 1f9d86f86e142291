// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfuse_file_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "dfuse_file_layout.h"
#include "qv/dfu/dfu_crc32.h"
#include "qv/portable/file_descriptor.h"

#include "hex_text.h"

namespace qv::dfu {

namespace {

using ByteView = std::span<const std::uint8_t>;

// Held in 64 bits because 2^32 does not fit in 32. It is an exclusive end, so an element may reach
// the last address.
constexpr std::uint64_t kAddressSpaceSize = std::uint64_t{1} << 32;

// Callers have checked that the bytes read lie inside `bytes`.
std::uint16_t Le16At(ByteView bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t Le32At(ByteView bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) | (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

// The caller must make sure that text.size() bytes exist at the offset; no terminator is expected
// in the file.
bool TextAt(ByteView bytes, std::size_t offset, std::string_view text) {
    return std::memcmp(bytes.data() + offset, text.data(), text.size()) == 0;
}


// Places nest from the outside in: an element's error reaches the user with its target's index and
// offset in front of its own.
std::string Where(std::string_view what, std::size_t index, std::size_t offset) {
    return std::string(what) + " " + std::to_string(index) + " at offset " + HexText(offset, 0) + ": ";
}

// Stops at the first NUL or at the field's end, so a name that fills the whole field without a NUL
// is still read within bounds.
std::string NameInField(ByteView field) {
    const auto* begin = reinterpret_cast<const char*>(field.data());
    return std::string(begin, strnlen(begin, field.size()));
}

// Reads element `index` of a target whose elements end at `targetEnd`.
std::string ReadElement(ByteView file, std::size_t& offset, std::size_t targetEnd, std::size_t index,
                        DfuImageElement& element) {
    // Built before the offset moves, so that later errors still point at the element's start.
    const std::string where = Where("element", index, offset);
    // offset never passes targetEnd, so this difference cannot wrap, and comparing what is left
    // avoids an overflowing sum.
    if (targetEnd - offset < layout::kElementHeaderSize) {
        return where + "its header runs past the target (8 bytes needed, " + std::to_string(targetEnd - offset) +
               " left)";
    }
    element.address = Le32At(file, offset);
    const std::uint32_t size = Le32At(file, offset + 4);
    offset += layout::kElementHeaderSize;
    if (size > targetEnd - offset) {
        return where + "its size " + std::to_string(size) + " runs past the target (" +
               std::to_string(targetEnd - offset) + " bytes left)";
    }
    // The sum is made in 64 bits so that it cannot wrap. Address 0xFFFFFF00 with 0x100 bytes ends
    // exactly at 2^32 and passes; one byte more is refused.
    if (element.address + std::uint64_t{size} > kAddressSpaceSize) {
        return where + std::to_string(size) + " bytes at " + Hex32(element.address) +
               " run past the 32-bit address space";
    }
    element.data.assign(file.begin() + static_cast<std::ptrdiff_t>(offset),
                        file.begin() + static_cast<std::ptrdiff_t>(offset + size));
    offset += size;
    return {};
}

std::string ReadElements(ByteView file, std::size_t& offset, std::size_t targetEnd, std::uint32_t count,
                         DfuImage& image) {
    for (std::uint32_t index = 0; index < count; ++index) {
        DfuImageElement element;
        if (std::string error = ReadElement(file, offset, targetEnd, index, element); !error.empty()) return error;
        image.elements.push_back(std::move(element));
    }
    return {};
}

// Reads target `index`, whose bytes must lie before `imagesEnd`.
std::string ReadTarget(ByteView file, std::size_t& offset, std::size_t imagesEnd, std::size_t index, DfuImage& image) {
    const std::string where = Where("target", index, offset);
    if (imagesEnd - offset < layout::kTargetPrefixSize) {
        return where + "its prefix runs past the images (274 bytes needed, " + std::to_string(imagesEnd - offset) +
               " left)";
    }
    if (!TextAt(file, offset, layout::kTargetSignature)) return where + "the target signature is not \"Target\"";
    image.alternate = file[offset + layout::kTargetAlternateOffset];
    // Any nonzero flag counts as named. Without it the name field is ignored, whatever it holds.
    image.named = Le32At(file, offset + layout::kTargetNamedOffset) != 0;
    if (image.named) image.name = NameInField(file.subspan(offset + layout::kTargetNameOffset, layout::kTargetNameSize));
    const std::uint32_t targetSize = Le32At(file, offset + layout::kTargetSizeOffset);
    const std::uint32_t elementCount = Le32At(file, offset + layout::kTargetElementCountOffset);
    offset += layout::kTargetPrefixSize;
    // Must come before targetEnd is formed: it keeps the target's elements from reaching into the
    // suffix.
    if (targetSize > imagesEnd - offset) {
        return where + "its size " + std::to_string(targetSize) + " runs past the images (" +
               std::to_string(imagesEnd - offset) + " bytes left)";
    }
    // An element takes at least its 8-byte header, so a size of 20 allows two at most. An
    // impossible count is thus refused before any element is read.
    if (elementCount > targetSize / layout::kElementHeaderSize) {
        return where + "its " + std::to_string(elementCount) + " elements cannot fit in its size " +
               std::to_string(targetSize);
    }
    const std::size_t targetEnd = offset + targetSize;
    if (std::string error = ReadElements(file, offset, targetEnd, elementCount, image); !error.empty()) {
        return where + error;
    }
    // ReadElement never goes past targetEnd, so a difference means bytes left over. With a size of
    // 100 and 10 bytes left, the message says that the elements take 90.
    if (offset != targetEnd) {
        return where + "its elements take " + std::to_string(targetSize - (targetEnd - offset)) +
               " bytes but its size says " + std::to_string(targetSize);
    }
    return {};
}

// Needs a file of at least the suffix size, which ParseDfuFile has checked. The ids and the CRC
// are stored only once every check here has passed.
std::string CheckSuffix(ByteView file, DfuFileResult& result) {
    const std::size_t suffix = file.size() - layout::kSuffixSize;
    if (!TextAt(file, suffix + layout::kSuffixSignatureOffset, layout::kSuffixSignature)) {
        return "no DFU suffix: the suffix signature is not \"UFD\"";
    }
    const std::uint8_t length = file[suffix + layout::kSuffixLengthOffset];
    if (length != layout::kSuffixSize) return "the DFU suffix length is " + std::to_string(length) + ", not 16";
    const std::uint32_t stored = Le32At(file, suffix + layout::kSuffixCrcOffset);
    // The CRC covers everything before its own field, so all but the last four bytes of the file,
    // the rest of the suffix included.
    const std::uint32_t computed = DfuCrc32(file.first(suffix + layout::kSuffixCrcOffset));
    if (stored != computed) return "CRC mismatch: the suffix says " + Hex32(stored) + ", the bytes give " + Hex32(computed);
    const std::uint16_t bcdDfu = Le16At(file, suffix + layout::kSuffixBcdDfuOffset);
    if (bcdDfu != layout::kDfuSeBcdDfu) {
        return "the suffix's bcdDFU is " + HexText(bcdDfu, 4) + ", not 0x011A: not a DfuSe file";
    }
    result.crc = stored;
    result.file.deviceRelease = Le16At(file, suffix + layout::kSuffixDeviceOffset);
    result.file.productId = Le16At(file, suffix + layout::kSuffixProductOffset);
    result.file.vendorId = Le16At(file, suffix + layout::kSuffixVendorOffset);
    return {};
}

std::string CheckPrefix(ByteView file, DfuFileResult& result) {
    if (!TextAt(file, 0, layout::kPrefixSignature)) return "not a DfuSe file: the prefix signature is not \"DfuSe\"";
    const std::uint8_t version = file[layout::kPrefixSignature.size()];
    if (version != layout::kPrefixVersion) {
        return "the DfuSe prefix version is " + std::to_string(version) + ", only 1 is known";
    }
    const std::uint32_t imageSize = Le32At(file, layout::kPrefixImageSizeOffset);
    const std::size_t withoutSuffix = file.size() - layout::kSuffixSize;
    // Two meanings of the image size are accepted. In a 1000-byte file, 984 leaves the suffix out
    // and 1000 counts it in; the second is noted in the result, and any other number is refused.
    if (imageSize == file.size()) {
        result.imageSizeCountsSuffix = true;
    } else if (imageSize != withoutSuffix) {
        return "the prefix's image size " + std::to_string(imageSize) + " is neither the file size without the suffix (" +
               std::to_string(withoutSuffix) + ") nor the file size (" + std::to_string(file.size()) + ")";
    }
    return {};
}

// The targets must fill the space between prefix and suffix exactly. A count of zero therefore
// passes only for a file of 27 bytes.
std::string ReadTargets(ByteView file, DfuFileResult& result) {
    const std::size_t targetCount = file[layout::kPrefixTargetCountOffset];
    const std::size_t imagesEnd = file.size() - layout::kSuffixSize;
    std::size_t offset = layout::kPrefixSize;
    for (std::size_t index = 0; index < targetCount; ++index) {
        DfuImage image;
        if (std::string error = ReadTarget(file, offset, imagesEnd, index, image); !error.empty()) return error;
        result.file.images.push_back(std::move(image));
    }
    if (offset != imagesEnd) {
        return std::to_string(imagesEnd - offset) + " bytes after the last of the " + std::to_string(targetCount) +
               " targets, before the suffix";
    }
    return {};
}

DfuFileResult Refused(std::string error) {
    DfuFileResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

DfuFileResult ParseDfuFile(std::span<const std::uint8_t> bytes) {
    // Below 11 + 16 = 27 bytes the fixed offsets would read outside the data, and subtracting the
    // suffix size could wrap around.
    constexpr std::size_t kSmallest = layout::kPrefixSize + layout::kSuffixSize;
    if (bytes.size() < kSmallest) {
        return Refused("too short for a DfuSe file: " + std::to_string(bytes.size()) +
                       " bytes (the prefix and the suffix alone take 27)");
    }
    DfuFileResult result;
    // The suffix comes first because its CRC covers the rest: a damaged file is reported as a CRC
    // mismatch before its sizes and counts are used. The checks fill the same result.
    for (auto check : {CheckSuffix, CheckPrefix, ReadTargets}) {
        if (std::string error = check(bytes, result); !error.empty()) return Refused(std::move(error));
    }
    return result;
}

namespace {

// Reads at most `limit` + 1 bytes, so that a larger file shows as one.
std::string ReadBounded(const std::filesystem::path& path, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    const int fd = portable::OpenForReading(path);
    if (fd < 0) {
        // POSIX opens a folder and refuses its read; Windows refuses the
        // open: the same words for it on both.
        if (errno == EISDIR) return std::string("cannot read: ") + std::strerror(EISDIR);
        return std::string("cannot open: ") + std::strerror(errno);
    }
    bytes.clear();
    std::uint8_t chunk[64 * 1024];
    std::string error;
    while (bytes.size() <= limit) {
        const auto got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::string("cannot read: ") + std::strerror(errno);
            break;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    if (error.empty() && bytes.size() > limit) {
        error = "larger than " + std::to_string(limit) + " bytes, too large for a firmware file";
    }
    return error;
}

}  // namespace

// Both kinds of error get the path in front. The parser copies names and data out of the buffer,
// so the result stays valid after the buffer is gone.
DfuFileResult LoadDfuFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    if (std::string error = ReadBounded(path, kMaxDfuFileSize, bytes); !error.empty()) {
        return Refused(path.string() + ": " + error);
    }
    DfuFileResult result = ParseDfuFile(bytes);
    if (!result.ok()) result.error = path.string() + ": " + result.error;
    return result;
}

}  // namespace qv::dfu
