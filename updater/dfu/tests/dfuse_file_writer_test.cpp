// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/dfu/dfuse_file_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "dfuse_file_reference.h"
#include "dfuse_file_temp_folder.h"
#include "qv/dfu/dfuse_file_reader.h"

namespace qv::dfu {
namespace {

using test::Bytes;
using test::ReferenceFile;
using test::ReferenceModel;

TEST(DfuFileWriter, WritesTheReferenceFileByteForByte) {
    EXPECT_EQ(SerializeDfuFile(ReferenceModel()), ReferenceFile());
}

// An unnamed image's name is not written: the field stays zero.
TEST(DfuFileWriter, IgnoresTheNameOfAnUnnamedImage) {
    DfuFile model = ReferenceModel();
    model.images[1].name = "ignored";
    EXPECT_EQ(SerializeDfuFile(model), ReferenceFile());
}

// Builds a model that the format can hold and that reads back equal. An unnamed image keeps an
// empty name, because a name there would not be written and the comparison would fail.
DfuFile RandomModel(std::mt19937& random) {
    auto below = [&random](int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); };
    DfuFile file;
    file.deviceRelease = static_cast<std::uint16_t>(below(0x10000));
    file.productId = static_cast<std::uint16_t>(below(0x10000));
    file.vendorId = static_cast<std::uint16_t>(below(0x10000));
    for (int image = below(5); image > 0; --image) {
        DfuImage& target = file.images.emplace_back();
        target.alternate = static_cast<std::uint8_t>(below(256));
        target.named = below(2) == 1;
        // Characters run from '!' to 'z', so no zero byte can end the name early, and the length
        // stays within the 255-byte field.
        if (target.named) target.name = std::string(static_cast<std::size_t>(below(256)), static_cast<char>('!' + below(90)));
        for (int element = below(4); element > 0; --element) {
            DfuImageElement& piece = target.elements.emplace_back();
            const int size = below(3) == 0 ? 0 : below(700);
            // Keeps address plus size below 0xFFFFFFFF, so the element cannot run past the 32-bit
            // address space.
            piece.address = static_cast<std::uint32_t>(random()) % (0xFFFFFFFFu - static_cast<std::uint32_t>(size));
            for (int byte = 0; byte < size; ++byte) piece.data.push_back(static_cast<std::uint8_t>(below(256)));
        }
    }
    return file;
}

TEST(DfuFileWriter, RoundTripsRandomModels) {
    // The fixed seed repeats the same models with the same standard library, so a reported round
    // can be run again.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        const DfuFile model = RandomModel(random);
        const Bytes bytes = SerializeDfuFile(model);
        const DfuFileResult parsed = ParseDfuFile(bytes);
        ASSERT_TRUE(parsed.ok()) << "round " << round << ": " << parsed.error;
        ASSERT_EQ(parsed.file, model) << "round " << round;
        ASSERT_FALSE(parsed.imageSizeCountsSuffix);
    }
}

TEST(DfuFileWriter, RefusesWhatTheFormatCannotHold) {
    DfuFile tooManyImages;
    // The file prefix holds the target count in one byte, so 255 is the most it can say.
    tooManyImages.images.resize(256);
    EXPECT_THROW(SerializeDfuFile(tooManyImages), std::invalid_argument);

    DfuFile longName;
    longName.images.push_back({0, true, std::string(256, 'n'), {}});
    EXPECT_THROW(SerializeDfuFile(longName), std::invalid_argument);

    DfuFile nulInName;
    // The explicit length keeps the zero byte in the string. In the file it would look like the
    // padding that ends a shorter name.
    nulInName.images.push_back({0, true, std::string("a\0b", 3), {}});
    EXPECT_THROW(SerializeDfuFile(nulInName), std::invalid_argument);

    DfuFile pastAddressSpace;
    // Three bytes from 0xFFFFFFFE would need one address beyond 0xFFFFFFFF.
    pastAddressSpace.images.push_back({0, false, "", {{0xFFFFFFFE, {1, 2, 3}}}});
    EXPECT_THROW(SerializeDfuFile(pastAddressSpace), std::invalid_argument);

    DfuFile upToTheTop;
    // The largest values still allowed: a name that fills its field and two bytes that end exactly
    // at the last 32-bit address.
    upToTheTop.images.push_back({0, true, std::string(255, 'n'), {{0xFFFFFFFE, {1, 2}}}});
    EXPECT_NO_THROW(SerializeDfuFile(upToTheTop));
}

class DfuFileSaver : public ::testing::Test {
protected:
    test::TempFolder folder_;
};

TEST_F(DfuFileSaver, ReplacesTheFileAndLeavesNoTemporaryFile) {
    const auto path = folder_.Write("out.dfu", {'o', 'l', 'd'});
    ASSERT_EQ(SaveDfuFile(ReferenceModel(), path), "");
    EXPECT_EQ(test::TempFolder::Read(path), ReferenceFile());
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"out.dfu"});
}

TEST_F(DfuFileSaver, NamesThePathWhenItCannotWrite) {
    const auto path = folder_ / "no_such_folder" / "out.dfu";
    const std::string error = SaveDfuFile(ReferenceModel(), path);
    EXPECT_EQ(error.rfind(path.string() + ": cannot create a temporary file", 0), 0u) << error;

    DfuFile unwritable;
    unwritable.images.push_back({0, true, std::string(300, 'n'), {}});
    const auto other = folder_ / "other.dfu";
    // The model is refused with a message instead of an exception, and the folder must stay empty,
    // without a partial or temporary file.
    EXPECT_NE(SaveDfuFile(unwritable, other).find("at most 255 bytes"), std::string::npos);
    EXPECT_TRUE(folder_.Names().empty());
}

}  // namespace
}  // namespace qv::dfu
