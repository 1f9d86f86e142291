// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "qv/decode/annotation_items.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace qv::decode {
namespace {

// The uart decoder's classes on its RX line.
enum UartClass { kUartData = 0, kUartStart = 2, kUartParityError = 6, kUartStop = 8, kUartWarning = 10 };

// The decoder's stop bit ends a character: errors after it (an invalid start
// bit) stand alone. Some versions of the decoder give the stop bit the parity
// OK class, so the text tells it.
bool IsUartStopBit(const Annotation& a) {
    return a.annotationClass == kUartStop || (!a.texts.empty() && a.texts.front() == "Stop bit");
}
// The i2c decoder's classes.
enum I2cClass {
    kI2cStart = 0, kI2cRepeatedStart = 1, kI2cStop = 2, kI2cAck = 3, kI2cNack = 4,
    kI2cAddressRead = 6, kI2cAddressWrite = 7, kI2cDataRead = 8, kI2cDataWrite = 9, kI2cWarning = 10,
};
// The spi decoder's classes (the data line is its MOSI).
enum SpiClass { kSpiMosiData = 1, kSpiWarning = 4 };

// The hex number at the end of `text` ("48", "Address write: 50").
std::optional<std::uint32_t> TrailingHex(const std::string& text) {
    // The last ": " splits label from number: "Address write: 50" leaves "50", read as 0x50. A
    // text without a label is taken whole.
    const std::size_t colon = text.rfind(": ");
    const std::string digits = colon == std::string::npos ? text : text.substr(colon + 2);
    // strtoul would turn an empty string into 0 with the end pointer on the terminator, which the
    // check below would accept as a value.
    if (digits.empty()) return std::nullopt;
    char* end = nullptr;
    const unsigned long v = std::strtoul(digits.c_str(), &end, 16);
    // The whole rest must be hex, so a text such as "0x48 'H'" gives no value. Items therefore
    // have to be made before ShowUartCharacters rewrites the annotations, or printable characters
    // would come out as errors.
    if (*end != '\0') return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

const std::string& FirstText(const Annotation& a) {
    // Static, so that the returned reference stays valid after the call when the annotation has no
    // texts.
    static const std::string kNone;
    return a.texts.empty() ? kNone : a.texts.front();
}

DecodedItem ItemOver(const Annotation& a, ItemKind kind) {
    DecodedItem item;
    item.kind = kind;
    item.startSample = a.startSample;
    item.endSample = a.endSample;
    return item;
}

DecodedItem ErrorItem(const Annotation& a) {
    DecodedItem item = ItemOver(a, ItemKind::kError);
    item.note = FirstText(a);
    return item;
}

// Adds exactly one item on either path: the value, or an error carrying the decoder's text when no
// number can be read. UartItems relies on this when it looks at items.back().
void AddValueItem(const Annotation& a, ItemKind kind, bool read, std::vector<DecodedItem>& items) {
    const auto value = TrailingHex(FirstText(a));
    if (!value) {
        items.push_back(ErrorItem(a));
        return;
    }
    DecodedItem item = ItemOver(a, kind);
    item.value = *value;
    item.read = read;
    items.push_back(item);
}

std::vector<DecodedItem> UartItems(const std::vector<Annotation>& annotations) {
    std::vector<DecodedItem> items;
    // The character since the last start bit, which a later error belongs to.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // An index, not a pointer or reference, since push_back may move the items.
    std::size_t current = kNone;
    for (const Annotation& a : annotations) {
        // Tested before the switch because a stop bit may carry another class, which the switch
        // would ignore and so leave the character open to later errors.
        if (IsUartStopBit(a)) {
            current = kNone;
            continue;
        }
        switch (a.annotationClass) {
            // An error between this start bit and its data must not be put on the previous
            // character.
            case kUartStart: current = kNone; break;
            case kUartData:
                AddValueItem(a, ItemKind::kByte, false, items);
                // Data that could not be read became an error item, which must not collect parity
                // or framing flags.
                if (items.back().kind == ItemKind::kByte) current = items.size() - 1;
                break;
            case kUartParityError:
                // The error becomes a flag on the open character and its text is dropped; without
                // an open character it stands as an item with its text.
                if (current != kNone) items[current].parityError = true;
                else items.push_back(ErrorItem(a));
                break;
            case kUartWarning:
                // Both conditions are needed: a warning that does not begin with "Frame" stays an
                // item of its own even while a character is open.
                if (current != kNone && FirstText(a).starts_with("Frame")) items[current].frameError = true;
                else items.push_back(ErrorItem(a));
                break;
            default: break;
        }
    }
    return items;
}

std::vector<DecodedItem> I2cItems(const std::vector<Annotation>& annotations) {
    std::vector<DecodedItem> items;
    for (const Annotation& a : annotations) {
        switch (a.annotationClass) {
            case kI2cStart: items.push_back(ItemOver(a, ItemKind::kStart)); break;
            case kI2cRepeatedStart: items.push_back(ItemOver(a, ItemKind::kRepeatedStart)); break;
            case kI2cStop: items.push_back(ItemOver(a, ItemKind::kStop)); break;
            case kI2cAck: items.push_back(ItemOver(a, ItemKind::kAck)); break;
            case kI2cNack: items.push_back(ItemOver(a, ItemKind::kNack)); break;
            case kI2cAddressRead:
            case kI2cAddressWrite:
                // The R/W bit alone has the address's class too ("Write", "Read").
                if (FirstText(a).find(':') == std::string::npos) break;
                // The direction comes from the class, the address from the text: "Address write:
                // 50" gives value 0x50 with read false.
                AddValueItem(a, ItemKind::kAddress, a.annotationClass == kI2cAddressRead, items);
                break;
            case kI2cDataRead: AddValueItem(a, ItemKind::kByte, true, items); break;
            case kI2cDataWrite: AddValueItem(a, ItemKind::kByte, false, items); break;
            case kI2cWarning: items.push_back(ErrorItem(a)); break;
            default: break;
        }
    }
    return items;
}

std::vector<DecodedItem> SpiItems(const std::vector<Annotation>& annotations) {
    std::vector<DecodedItem> items;
    for (const Annotation& a : annotations) {
        // SPI words carry no direction, so read stays false; annotations of other classes add
        // nothing.
        if (a.annotationClass == kSpiMosiData) AddValueItem(a, ItemKind::kByte, false, items);
        else if (a.annotationClass == kSpiWarning) items.push_back(ErrorItem(a));
    }
    return items;
}

}  // namespace

// Works on the annotations in place and replaces all texts of a data annotation, keeping them
// longest first. A second call changes nothing: "0x48 'H'" no longer parses, and "0x0A" parses to
// the same value again.
void ShowUartCharacters(std::vector<Annotation>& annotations) {
    for (Annotation& a : annotations) {
        if (a.annotationClass != kUartData) continue;
        const auto value = TrailingHex(FirstText(a));
        if (!value) continue;
        DecodedItem item;
        item.value = *value;
        const std::string hex = ItemHex(item);
        const std::string printable = ItemPrintable(item);
        // substr(2) drops the "0x" prefix, so 10 gives "0x0A" and "0A".
        if (printable.empty()) a.texts = {hex, hex.substr(2)};
        else a.texts = {hex + " '" + printable + "'", "'" + printable + "'", printable};
    }
}

// Annotations arrive in the decoder's order, which need not be the order of their start samples,
// so each protocol's items are collected first and sorted afterwards.
std::vector<DecodedItem> ItemsFromAnnotations(Protocol protocol, const std::vector<Annotation>& annotations) {
    std::vector<DecodedItem> items;
    switch (protocol) {
        case Protocol::kUart: items = UartItems(annotations); break;
        case Protocol::kI2c: items = I2cItems(annotations); break;
        case Protocol::kSpi: items = SpiItems(annotations); break;
    }
    // Sorting has to wait until UartItems is done, as it finds the open character by index. The
    // stable sort keeps items with the same start sample in the decoder's order.
    std::stable_sort(items.begin(), items.end(),
                     [](const DecodedItem& a, const DecodedItem& b) { return a.startSample < b.startSample; });
    return items;
}

}  // namespace qv::decode
