// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/decode/decoded_item.h"

#include <cstdio>

namespace qv::decode {

// Turns a decoded item into text for display: its value in hex, its printable character, its note
// or a label for its kind. The functions keep no state, and those that do not apply to an item's
// kind return an empty string.
std::string ItemHex(const DecodedItem& item) {
    if (item.kind != ItemKind::kByte && item.kind != ItemKind::kAddress) return {};
    char text[16];
    // Two digits are the minimum, not a limit: 5 gives 0x05 and 0x1FF gives 0x1FF. Even eight
    // digits fit the buffer with the prefix and terminator.
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(item.value));
    return text;
}

std::string ItemPrintable(const DecodedItem& item) {
    // Only printable ASCII passes: 0x41 gives "A", while 0x0A and 0xA5 give nothing.
    if (item.kind != ItemKind::kByte || item.value < 0x20 || item.value > 0x7e) return {};
    return std::string(1, static_cast<char>(item.value));
}

std::string ItemText(const DecodedItem& item) {
    return item.kind == ItemKind::kError ? item.note : ItemPrintable(item);
}

std::string ItemLabel(const DecodedItem& item) {
    switch (item.kind) {
        case ItemKind::kByte: {
            std::string label = "byte";
            // Both flags can be set on one byte, which then reads "byte framing error parity
            // error".
            if (item.frameError) label += " framing error";
            if (item.parityError) label += " parity error";
            return label;
        }
        case ItemKind::kAddress: return item.read ? "address R" : "address W";
        case ItemKind::kStart: return "start";
        case ItemKind::kRepeatedStart: return "repeated start";
        case ItemKind::kStop: return "stop";
        case ItemKind::kAck: return "ack";
        case ItemKind::kNack: return "nack";
        case ItemKind::kError: return "error";
    }
    return "error";
}

}  // namespace qv::decode
