// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Annotations of the uart, i2c and spi decoders as items: values from their
// texts, errors attached to the character they belong to.
#include <gtest/gtest.h>

#include "qv/decode/annotation_items.h"

namespace qv::decode {
namespace {

Annotation Ann(std::uint64_t start, int cls, std::vector<std::string> texts) {
    return Annotation{start, start + 10, cls, 0, std::move(texts)};
}

TEST(AnnotationItems, UartBytesCarryTheirFramingAndParityErrors) {
    const std::vector<Annotation> annotations = {
        Ann(0, 2, {"Start bit", "Start", "S"}),    Ann(10, 0, {"48"}),
        Ann(90, 8, {"Stop bit", "Stop", "T"}),     Ann(100, 2, {"Start bit"}),
        Ann(110, 0, {"65"}),                        Ann(190, 6, {"Parity error", "Parity err", "PE"}),
        Ann(200, 10, {"Frame error", "Frame err", "FE"}),
        Ann(200, 4, {"Stop bit", "Stop", "T"}),  // the class some decoder versions give it
        Ann(300, 10, {"Frame error", "Frame err", "FE"}),  // an invalid start bit: no character yet
        Ann(400, 12, {"1"}),                        // a data bit: not an item
    };
    const auto items = ItemsFromAnnotations(Protocol::kUart, annotations);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].value, 0x48u);
    EXPECT_FALSE(items[0].frameError || items[0].parityError);
    EXPECT_EQ(items[1].value, 0x65u);
    EXPECT_TRUE(items[1].parityError);
    EXPECT_TRUE(items[1].frameError);
    EXPECT_EQ(ItemLabel(items[1]), "byte framing error parity error");
    EXPECT_EQ(items[2].kind, ItemKind::kError);
    EXPECT_EQ(items[2].note, "Frame error");
    EXPECT_EQ(items[2].startSample, 300u);
}

TEST(AnnotationItems, UartDataShowsItsCharacterWherePrintable) {
    std::vector<Annotation> annotations = {Ann(0, 0, {"48"}), Ann(10, 0, {"0A"}), Ann(20, 2, {"Start bit"}),
                                           Ann(30, 0, {"zz"})};
    ShowUartCharacters(annotations);
    EXPECT_EQ(annotations[0].texts, (std::vector<std::string>{"0x48 'H'", "'H'", "H"}));
    EXPECT_EQ(annotations[1].texts, (std::vector<std::string>{"0x0A", "0A"}));
    EXPECT_EQ(annotations[2].texts, (std::vector<std::string>{"Start bit"}));
    EXPECT_EQ(annotations[3].texts, (std::vector<std::string>{"zz"}));
}

TEST(AnnotationItems, I2cTransactionInSampleOrder) {
    const std::vector<Annotation> annotations = {
        Ann(5, 5, {"1"}),  // bits come before their byte: not items
        Ann(0, 0, {"Start", "S"}),
        Ann(10, 7, {"Address write: 50", "AW: 50", "50"}),
        Ann(80, 7, {"Write", "Wr", "W"}),  // the R/W bit: not an item of its own
        Ann(90, 3, {"ACK", "A"}),
        Ann(100, 8, {"Data read: 6C", "DR: 6C", "6C"}),
        Ann(190, 4, {"NACK", "N"}),
        Ann(200, 1, {"Start repeat", "Sr"}),
        Ann(210, 6, {"Address read: 3C", "AR: 3C", "3C"}),
        Ann(300, 2, {"Stop", "P"}),
        Ann(310, 10, {"Warning text"}),
    };
    const auto items = ItemsFromAnnotations(Protocol::kI2c, annotations);
    std::vector<std::string> seen;
    for (const auto& item : items) seen.push_back(ItemLabel(item) + " " + ItemHex(item) + ItemPrintable(item));
    EXPECT_EQ(seen, (std::vector<std::string>{"start ", "address W 0x50", "ack ", "byte 0x6Cl", "nack ",
                                              "repeated start ", "address R 0x3C", "stop ", "error "}));
    EXPECT_TRUE(items[3].read);
}

TEST(AnnotationItems, SpiTakesTheDataLineAndUnreadableTextsAreErrors) {
    const auto items = ItemsFromAnnotations(
        Protocol::kSpi, {Ann(0, 1, {"A5"}), Ann(20, 0, {"FF"}), Ann(40, 1, {"zz"}), Ann(60, 1, {"1FF"})});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].value, 0xA5u);
    EXPECT_EQ(ItemPrintable(items[0]), "");  // not ASCII
    EXPECT_EQ(items[1].kind, ItemKind::kError);
    EXPECT_EQ(items[2].value, 0x1FFu);
    EXPECT_EQ(ItemHex(items[2]), "0x1FF");
}

}  // namespace
}  // namespace qv::decode
