// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What a decoder found in a frame: its annotations as it drew them (a row
// per kind, a span of samples, texts from long to short) and the items they
// stand for (bytes, I2C conditions and addresses, errors).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::decode {

struct Annotation {
    std::uint64_t startSample = 0;
    std::uint64_t endSample = 0;  // past the last sample
    int annotationClass = 0;      // the decoder's class number
    int row = 0;                  // index into DecodeResult::rowNames
    std::vector<std::string> texts;  // longest first
};

enum class ItemKind {
    kByte,           // UART character, I2C or SPI data word
    kAddress,        // I2C address (7 bits; `read` the R/W bit)
    kStart,          // I2C start
    kRepeatedStart,  // I2C repeated start
    kStop,           // I2C stop
    kAck,            // I2C acknowledge
    kNack,           // I2C no acknowledge
    kError,          // a framing error without a character, a decoder warning
};

struct DecodedItem {
    ItemKind kind = ItemKind::kByte;
    std::uint64_t startSample = 0;
    std::uint64_t endSample = 0;
    std::uint32_t value = 0;  // byte, word or address
    bool read = false;        // I2C: the transfer's direction
    bool frameError = false;  // UART: the stop bit was low
    bool parityError = false; // UART
    std::string note;         // kError: what the decoder said
};

struct DecodeResult {
    std::string error;  // empty when the decoder ran
    std::vector<std::string> rowNames;
    std::vector<Annotation> annotations;  // in the order the decoder gave them
    std::vector<DecodedItem> items;       // in sample order
};

// "0x48", or the word in as many hex digits as it needs.
std::string ItemHex(const DecodedItem& item);
// The byte as text when it is printable ASCII, else empty.
std::string ItemPrintable(const DecodedItem& item);
// What a table shows as the item's text: the printable character, or what
// the decoder said of an error.
std::string ItemText(const DecodedItem& item);
// A short label of the item: "byte", "address R", "start", "ack", ...; with
// " framing error" / " parity error" added to a bad character.
std::string ItemLabel(const DecodedItem& item);

}  // namespace qv::decode
