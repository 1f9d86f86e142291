// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfuse_file_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "dfuse_file_reference.h"
#include "dfuse_file_temp_folder.h"
#include "qv/dfu/dfu_crc32.h"

namespace qv::dfu {
namespace {

using test::Bytes;
using test::ReferenceFile;
using test::ReferenceModel;

// Parses a copy in an allocation of exactly the file's size, so that any read
// past the end is seen by the address sanitizer.
DfuFileResult ParseExact(const Bytes& bytes) {
    auto exact = std::make_unique<std::uint8_t[]>(bytes.size());
    // An empty vector may return a null pointer from data(), which memcpy must not be given even
    // for a length of zero.
    if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
    // The buffer is freed on return, so the result has to own its bytes; the tests compare element
    // data long after this point.
    return ParseDfuFile({exact.get(), bytes.size()});
}

// Writes the lowest byte first, as the format stores its numbers: 589 is 0x24D and becomes 4D 02
// 00 00. The four bytes must already exist, as nothing here grows the file.
void PutLe32(Bytes& file, std::size_t offset, std::uint32_t value) {
    for (int byte = 0; byte < 4; ++byte) file[offset + byte] = static_cast<std::uint8_t>(value >> (8 * byte));
}

// Gives a changed file a matching CRC again, so the check under test is reached.
void Reseal(Bytes& file) { PutLe32(file, file.size() - 4, DfuCrc32(std::span(file).first(file.size() - 4))); }

TEST(DfuFileReader, ReadsTheReferenceFileFieldByField) {
    const DfuFileResult result = ParseExact(ReferenceFile());
    ASSERT_TRUE(result.ok()) << result.error;
    const DfuFile& file = result.file;
    EXPECT_EQ(file.deviceRelease, 0x2200);
    EXPECT_EQ(file.productId, 0xDF11);
    EXPECT_EQ(file.vendorId, 0x0483);
    // Stored lowest byte first, so the reference file ends in CA 62 9E 1D.
    EXPECT_EQ(result.crc, 0x1D9E62CAu);
    // The reference file's size field says 589, which is its 605 bytes without the 16-byte suffix.
    EXPECT_FALSE(result.imageSizeCountsSuffix);
    ASSERT_EQ(file.images.size(), 2u);

    const DfuImage& flash = file.images[0];
    EXPECT_EQ(flash.alternate, 0);
    EXPECT_TRUE(flash.named);
    EXPECT_EQ(flash.name, "Internal Flash");
    ASSERT_EQ(flash.elements.size(), 2u);
    EXPECT_EQ(flash.elements[0].address, 0x08000000u);
    EXPECT_EQ(flash.elements[0].data, (Bytes{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(flash.elements[1].address, 0x08004000u);
    EXPECT_EQ(flash.elements[1].data, (Bytes{0x12, 0x34}));

    const DfuImage& second = file.images[1];
    EXPECT_EQ(second.alternate, 1);
    EXPECT_FALSE(second.named);
    EXPECT_EQ(second.name, "");
    ASSERT_EQ(second.elements.size(), 1u);
    EXPECT_EQ(second.elements[0].address, 0x1FFF7800u);
    EXPECT_TRUE(second.elements[0].data.empty());

    EXPECT_EQ(file, ReferenceModel());
}

TEST(DfuFileReader, AcceptsAnImageSizeThatCountsTheSuffix) {
    Bytes file = ReferenceFile();
    // Writes 605 in place of 589, so the field now includes the 16 suffix bytes. The reader takes
    // both and records which one it met.
    PutLe32(file, test::kImageSizeAt, test::kReferenceSize);
    Reseal(file);
    const DfuFileResult result = ParseExact(file);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.imageSizeCountsSuffix);
    EXPECT_EQ(result.crc, 0x7575F283u);  // computed independently
    EXPECT_EQ(result.file, ReferenceModel());
}

TEST(DfuFileReader, ReadsANameThatFillsItsWholeField) {
    Bytes file = ReferenceFile();
    // The name field starts 11 bytes into a target, after 6 signature bytes, 1 alternate byte and
    // 4 bytes for the named flag. Filling all 255 bytes leaves no terminating zero, so the reader
    // must stop at the end of the field; otherwise the target size that follows would leak into
    // the name.
    std::memset(file.data() + test::kTarget0At + 11, 'A', 255);
    Reseal(file);
    const DfuFileResult result = ParseExact(file);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.file.images[0].name, std::string(255, 'A'));
}

// One way to damage the reference file and the refusal it must cause. Without reseal the old CRC
// stays in place, which is what the CRC rows need; with it, the CRC check passes and the row
// reaches the check it is about.
struct Corruption {
    const char* what;
    std::function<void(Bytes&)> change;
    bool reseal;         // give the changed file its right CRC
    const char* reason;  // a part of the expected error
};

void SetByte(Bytes& file, std::size_t offset, std::uint8_t value) { file[offset] = value; }

// Offsets in the messages follow from the layout: target 0 starts at 11 (0xB), its elements at 285
// (0x11D) and 297 (0x129), target 1 at 307 (0x133), and the images end at 589 (0x24D). A wrong
// element size shifts the next header. With size 5 for element 0, element 1 is read from 0x12A,
// one byte late, and its size bytes 00 00 00 12 give 0x12000000, or 301989888. With size 3 it is
// read from 0x128, and 08 02 00 00 gives 520.
const Corruption kCorruptions[] = {
    {"prefix signature", [](Bytes& f) { SetByte(f, 0, 'd'); }, true, "prefix signature is not \"DfuSe\""},
    {"prefix version", [](Bytes& f) { SetByte(f, 5, 2); }, true, "prefix version is 2"},
    {"image size too big", [](Bytes& f) { PutLe32(f, test::kImageSizeAt, 590); }, true, "image size 590 is neither"},
    {"image size too small", [](Bytes& f) { PutLe32(f, test::kImageSizeAt, 588); }, true, "image size 588"},
    {"image size zero", [](Bytes& f) { PutLe32(f, test::kImageSizeAt, 0); }, true, "image size 0"},
    {"target count too big", [](Bytes& f) { SetByte(f, test::kTargetCountAt, 3); }, true,
     "target 2 at offset 0x24D: its prefix runs past the images (274 bytes needed, 0 left)"},
    {"target count 255", [](Bytes& f) { SetByte(f, test::kTargetCountAt, 255); }, true, "target 2"},
    {"target count too small", [](Bytes& f) { SetByte(f, test::kTargetCountAt, 1); }, true,
     "282 bytes after the last of the 1 targets"},
    {"no targets", [](Bytes& f) { SetByte(f, test::kTargetCountAt, 0); }, true, "578 bytes after"},
    {"target signature", [](Bytes& f) { SetByte(f, test::kTarget1At + 5, 'X'); }, true,
     "target 1 at offset 0x133: the target signature"},
    {"target size too big", [](Bytes& f) { PutLe32(f, test::kTarget0At + test::kTargetSizeField, 23); }, true,
     "target 0 at offset 0xB: its elements take 22 bytes but its size says 23"},
    {"target size too small", [](Bytes& f) { PutLe32(f, test::kTarget0At + test::kTargetSizeField, 21); }, true,
     "element 1 at offset 0x129: its size 2 runs past the target (1 bytes left)"},
    {"last target size past the images", [](Bytes& f) { PutLe32(f, test::kTarget1At + test::kTargetSizeField, 9); },
     true, "target 1 at offset 0x133: its size 9 runs past the images (8 bytes left)"},
    {"target size huge", [](Bytes& f) { PutLe32(f, test::kTarget0At + test::kTargetSizeField, 0xFFFFFFFF); },
     true, "its size 4294967295 runs past the images"},
    {"element count too big", [](Bytes& f) { PutLe32(f, test::kTarget0At + test::kElementCountField, 3); }, true,
     "its 3 elements cannot fit in its size 22"},
    {"element count huge",
     [](Bytes& f) { PutLe32(f, test::kTarget0At + test::kElementCountField, 0xFFFFFFFF); }, true,
     "its 4294967295 elements cannot fit"},
    {"element count too small", [](Bytes& f) { PutLe32(f, test::kTarget0At + test::kElementCountField, 1); },
     true, "its elements take 12 bytes but its size says 22"},
    {"empty element missing", [](Bytes& f) { PutLe32(f, test::kTarget1At + test::kElementCountField, 0); }, true,
     "its elements take 0 bytes but its size says 8"},
    {"element size too big", [](Bytes& f) { PutLe32(f, test::kTarget0Element0At + 4, 5); }, true,
     "element 1 at offset 0x12A: its size 301989888 runs past"},
    {"element size too small", [](Bytes& f) { PutLe32(f, test::kTarget0Element0At + 4, 3); }, true,
     "element 1 at offset 0x128: its size 520 runs past"},
    {"element size huge", [](Bytes& f) { PutLe32(f, test::kTarget0Element0At + 4, 0xFFFFFFF0); }, true,
     "element 0 at offset 0x11D: its size 4294967280 runs past the target (14 bytes left)"},
    {"element past the address space", [](Bytes& f) { PutLe32(f, test::kTarget0Element1At, 0xFFFFFFFF); }, true,
     "2 bytes at 0xFFFFFFFF run past the 32-bit address space"},
    {"suffix signature", [](Bytes& f) { SetByte(f, test::kSuffixAt + 8, 'u'); }, true,
     "the suffix signature is not \"UFD\""},
    {"suffix length too small", [](Bytes& f) { SetByte(f, test::kSuffixAt + 11, 15); }, true,
     "suffix length is 15, not 16"},
    {"suffix length too big", [](Bytes& f) { SetByte(f, test::kSuffixAt + 11, 17); }, true, "suffix length is 17"},
    {"bcdDFU of plain DFU 1.0", [](Bytes& f) { SetByte(f, test::kSuffixAt + 7, 0x01); SetByte(f, test::kSuffixAt + 6, 0x00); },
     true, "bcdDFU is 0x0100, not 0x011A"},
    {"CRC flipped", [](Bytes& f) { f[test::kReferenceSize - 1] ^= 0x80; }, false,
     "CRC mismatch: the suffix says 0x9D9E62CA, the bytes give 0x1D9E62CA"},
    {"data flipped", [](Bytes& f) { f[test::kTarget0Element0At + 8] ^= 0x01; }, false, "CRC mismatch"},
    {"bytes between the targets and the suffix",
     [](Bytes& f) {
         // The three bytes push the suffix back, and the size field has to grow from 589 to 592
         // with them. Otherwise the file would be refused for its image size before the leftover
         // bytes are noticed.
         f.insert(f.begin() + test::kSuffixAt, {0xAA, 0xBB, 0xCC});
         PutLe32(f, test::kImageSizeAt, 592);
     },
     true, "3 bytes after the last of the 2 targets, before the suffix"},
    {"bytes after the suffix", [](Bytes& f) { f.insert(f.end(), {0, 0, 0, 0}); }, false, "suffix"},
};

TEST(DfuFileReader, RefusesEachCorruptionWithItsReason) {
    for (const Corruption& corruption : kCorruptions) {
        SCOPED_TRACE(corruption.what);
        // A fresh copy for each row, because the change works in place and may also alter the
        // length.
        Bytes file = ReferenceFile();
        corruption.change(file);
        // Must follow the change, as the CRC covers everything before the last four bytes.
        if (corruption.reseal) Reseal(file);
        const DfuFileResult result = ParseExact(file);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find(corruption.reason), std::string::npos) << result.error;
        EXPECT_TRUE(result.file.images.empty()) << "a refused file carries no images";
    }
}

TEST(DfuFileReader, RefusesTruncatedFiles) {
    const Bytes whole = ReferenceFile();
    // The sizes sit at and around the edges of the layout: 11 ends the prefix, 27 is just room for
    // prefix and suffix, 285 ends the first target's header, 589 is the images without a suffix,
    // and 604 lacks one byte.
    for (std::size_t size : {0, 1, 10, 11, 26, 27, 100, 285, 300, 588, 589, 604}) {
        SCOPED_TRACE(size);
        const DfuFileResult result = ParseExact(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error.empty());
    }
}

// A file cut short whose suffix and prefix were made to fit the rest, as a
// careless tool might write it: the structure itself must be found short.
TEST(DfuFileReader, RefusesTruncatedImagesBehindAValidSuffix) {
    const Bytes whole = ReferenceFile();
    const Bytes suffix(whole.begin() + test::kSuffixAt, whole.end());
    // 11 leaves no target at all, 100 and 400 cut into a name field, 285 ends right before the
    // first element, 296 and 306 each lack the last data byte of an element, and 588 lacks the
    // last byte of the last element header.
    for (std::size_t imagesEnd : {11, 100, 285, 296, 306, 400, 588}) {
        SCOPED_TRACE(imagesEnd);
        Bytes file(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(imagesEnd));
        // The size field is set to what is left, so that neither the size check nor the CRC can
        // refuse the file first and the error has to come from walking the targets.
        PutLe32(file, test::kImageSizeAt, static_cast<std::uint32_t>(imagesEnd));
        file.insert(file.end(), suffix.begin(), suffix.end());
        Reseal(file);
        const DfuFileResult result = ParseExact(file);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find("target"), std::string::npos) << result.error;
    }
}

// GoogleTest builds a new fixture object for each test, so each one gets its own folder.
class DfuFileLoader : public ::testing::Test {
protected:
    test::TempFolder folder_;
};

TEST_F(DfuFileLoader, LoadsAFile) {
    const DfuFileResult result = LoadDfuFile(folder_.Write("a.dfu", ReferenceFile()));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.file, ReferenceModel());
}

TEST_F(DfuFileLoader, NamesThePathAndTheReason) {
    const auto missing = folder_ / "missing.dfu";
    DfuFileResult result = LoadDfuFile(missing);
    EXPECT_EQ(result.error, missing.string() + ": cannot open: No such file or directory");

    Bytes broken = ReferenceFile();
    // The CRC is left stale on purpose. The expected error is the CRC mismatch and not the prefix
    // signature, which pins down that the CRC is checked first.
    broken[0] = 'X';
    const auto brokenPath = folder_.Write("broken.dfu", broken);
    result = LoadDfuFile(brokenPath);
    // A search from the right limited to position 0 can only match at the start, so this tests for
    // a prefix.
    EXPECT_EQ(result.error.rfind(brokenPath.string() + ": CRC mismatch", 0), 0u) << result.error;

    // On Linux a directory can be opened for reading but not read, so this reaches the read
    // failure rather than the open failure.
    result = LoadDfuFile(folder_.path());
    EXPECT_EQ(result.error, folder_.path().string() + ": cannot read: Is a directory");
}

TEST_F(DfuFileLoader, RefusesAFileAboveTheSizeLimitButReadsOneAtIt) {
    const auto atLimit = folder_.Write("at_limit.dfu", {});
    // Growing the file fills it with zeros. At exactly the limit it gets past the size check and
    // is refused by the parser for its suffix, which shows that it was read.
    std::filesystem::resize_file(atLimit, kMaxDfuFileSize);
    EXPECT_NE(LoadDfuFile(atLimit).error.find("the suffix signature"), std::string::npos);

    const auto aboveLimit = folder_.Write("above_limit.dfu", {});
    // One byte more, 16777217, must be refused for its size alone, with no word from the parser.
    std::filesystem::resize_file(aboveLimit, kMaxDfuFileSize + 1);
    EXPECT_EQ(LoadDfuFile(aboveLimit).error,
              aboveLimit.string() + ": larger than 16777216 bytes, too large for a firmware file");
}

}  // namespace
}  // namespace qv::dfu
