// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfuse_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "dfuse_file_layout.h"
#include "qv/dfu/dfu_crc32.h"
#include "qv/portable/file_descriptor.h"

namespace qv::dfu {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns a DfuFile into the bytes of a DfuSe file and saves them so that the destination is
// replaced only by a complete file. SerializeDfuFile appends the prefix, the targets and the
// suffix to one growing buffer; the checks throw std::invalid_argument when a value does not fit
// its field. SaveDfuFile turns that exception into an error text and hands the finished bytes to
// WriteAndRename, so an unwritable image never reaches the disk. On the saving path an empty
// string means success.
constexpr std::uint64_t kMaxField = std::numeric_limits<std::uint32_t>::max();

void AppendLe16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Lowest byte first, whatever the host's byte order: 0x11223344 is appended as 44 33 22 11.
void AppendLe32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Overwrites four bytes already in the buffer instead of appending, so offset + 4 must not exceed
// out.size().
void PutLe32(Bytes& out, std::size_t offset, std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) out[offset + byte] = static_cast<std::uint8_t>(value >> (8 * byte));
}

// Byte by byte: GCC 12 at -O2 misreads a range insert from char into
// uint8_t storage as an overflow (a false -Wstringop-overflow).
void AppendText(Bytes& out, std::string_view text) {
    for (const char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

void CheckElement(const DfuImageElement& element) {
    // The sum is taken in 64 bits and may equal 2^32: 16 bytes at 0xFFFFFFF0 end exactly at the
    // limit and pass, 17 bytes are refused.
    if (element.address + std::uint64_t{element.data.size()} > kMaxField + 1) {
        throw std::invalid_argument("a DfuSe element of " + std::to_string(element.data.size()) +
                                    " bytes cannot start at this address: it runs past the 32-bit address space");
    }
}

void CheckImage(const DfuImage& image) {
    if (!image.named) return;
    if (image.name.size() > layout::kTargetNameSize) {
        throw std::invalid_argument("a DfuSe target name has at most 255 bytes, this one has " +
                                    std::to_string(image.name.size()));
    }
    // The name field is padded with zeros, so a NUL inside the name could not be told from the
    // padding.
    if (image.name.find('\0') != std::string::npos) throw std::invalid_argument("a DfuSe target name holds no NUL");
}

// Counts the element headers and data but not the target's own header, and sums in 64 bits so that
// the caller can compare the result with the 32-bit field before narrowing it.
std::uint64_t TargetSize(const DfuImage& image) {
    std::uint64_t size = 0;
    for (const DfuImageElement& element : image.elements) size += layout::kElementHeaderSize + element.data.size();
    return size;
}

void AppendTarget(Bytes& out, const DfuImage& image) {
    CheckImage(image);
    const std::uint64_t targetSize = TargetSize(image);
    // Must come before the elements are written: as the total includes each element's data,
    // passing here also means that the 32-bit cast of a single element's size below loses nothing.
    if (targetSize > kMaxField) throw std::invalid_argument("a DfuSe target holds less than 4 GiB");
    AppendText(out, layout::kTargetSignature);
    out.push_back(image.alternate);
    AppendLe32(out, image.named ? 1 : 0);
    const std::size_t nameField = out.size();
    // Zero-fills the whole fixed-width field first, so a short name is padded and an unnamed
    // target keeps a field of zeros. The position is held as an index because the resize may move
    // the buffer.
    out.resize(nameField + layout::kTargetNameSize, 0);
    if (image.named) std::memcpy(out.data() + nameField, image.name.data(), image.name.size());
    AppendLe32(out, static_cast<std::uint32_t>(targetSize));
    AppendLe32(out, static_cast<std::uint32_t>(image.elements.size()));
    for (const DfuImageElement& element : image.elements) {
        CheckElement(element);
        AppendLe32(out, element.address);
        AppendLe32(out, static_cast<std::uint32_t>(element.data.size()));
        out.insert(out.end(), element.data.begin(), element.data.end());
    }
}

void AppendSuffix(Bytes& out, const DfuFile& file) {
    AppendLe16(out, file.deviceRelease);
    AppendLe16(out, file.productId);
    AppendLe16(out, file.vendorId);
    AppendLe16(out, layout::kDfuSeBcdDfu);
    AppendText(out, layout::kSuffixSignature);
    out.push_back(static_cast<std::uint8_t>(layout::kSuffixSize));
    // The checksum is computed over everything appended so far, including the suffix fields above,
    // so it has to be the last thing added.
    AppendLe32(out, DfuCrc32(out));
}

}  // namespace

std::vector<std::uint8_t> SerializeDfuFile(const DfuFile& file) {
    if (file.images.size() > layout::kMaxTargets) {
        throw std::invalid_argument("a DfuSe file holds at most 255 targets, not " + std::to_string(file.images.size()));
    }
    Bytes out;
    AppendText(out, layout::kPrefixSignature);
    out.push_back(layout::kPrefixVersion);
    AppendLe32(out, 0);  // the image size, known once the targets are in
    out.push_back(static_cast<std::uint8_t>(file.images.size()));
    for (const DfuImage& image : file.images) AppendTarget(out, image);
    if (out.size() > kMaxField) throw std::invalid_argument("a DfuSe file holds less than 4 GiB");
    // The recorded size covers the prefix and all targets but not the suffix, so it is patched in
    // before AppendSuffix runs.
    PutLe32(out, layout::kPrefixImageSizeOffset, static_cast<std::uint32_t>(out.size()));
    AppendSuffix(out, file);
    return out;
}

namespace {

std::string WriteAll(int fd, const Bytes& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // One call's count fits an int on every system (Windows' write takes one).
        const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        const auto done = ::write(fd, bytes.data() + written, piece);
        // A signal that interrupts the call before anything was written is no failure; the same
        // piece is tried again. A short write is handled by advancing `written` by what was
        // accepted.
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return std::string("cannot write: ") + std::strerror(errno);
        written += static_cast<std::size_t>(done);
    }
    // Syncing before the caller renames keeps the new name from pointing at data that has not been
    // flushed.
    if (!portable::SyncToDisk(fd)) return std::string("cannot write: ") + std::strerror(errno);
    return {};
}

std::string WriteAndRename(const Bytes& bytes, const std::filesystem::path& path) {
    std::filesystem::path temporary;
    const int fd = portable::CreateFileBeside(path, temporary);
    if (fd < 0) return std::string("cannot create a temporary file beside it: ") + std::strerror(errno);
    std::string error = WriteAll(fd, bytes);
    // Closing can report a write error of its own, but an earlier error is kept because it names
    // the first cause. The descriptor is closed before the rename in either case.
    if (::close(fd) != 0 && error.empty()) error = std::string("cannot write: ") + std::strerror(errno);
    std::error_code renamed;
    if (error.empty()) std::filesystem::rename(temporary, path, renamed);
    if (renamed) error = "cannot rename the temporary file: " + renamed.message();
    std::error_code ignored;
    // Runs after a failed write, sync, close or rename, so no partial temporary file stays behind.
    // A failure to remove it is dropped in favour of the error already held.
    if (!error.empty()) std::filesystem::remove(temporary, ignored);
    return error;
}

}  // namespace

std::string SaveDfuFile(const DfuFile& file, const std::filesystem::path& path) {
    Bytes bytes;
    try {
        bytes = SerializeDfuFile(file);
    } catch (const std::invalid_argument& unwritable) {
        return path.string() + ": " + unwritable.what();
    }
    std::string error = WriteAndRename(bytes, path);
    return error.empty() ? error : path.string() + ": " + error;
}

}  // namespace qv::dfu
