// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Any bytes as a channel's samples (thresholded, packed, synchronised as a
// UART line) and as annotations of each protocol's decoder (class, span,
// texts), turned into items: no crash, no sanitizer report, items in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "qv/decode/annotation_items.h"
#include "qv/decode/logic_threshold.h"
#include "qv/decode/uart_sync.h"

namespace {

using namespace qv::decode;

// Cuts the input into records: class, start, span, a text length and then up to 15 text bytes. The
// bytes 0, 10, 5, 2, '4', '8' give class 0 over samples 10 to 15 with the texts "48" and "4".
std::vector<Annotation> AnnotationsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<Annotation> annotations;
    std::size_t at = 0;
    while (at + 3 <= size) {
        Annotation a;
        a.annotationClass = data[at] % 20;
        a.startSample = data[at + 1];
        a.endSample = a.startSample + data[at + 2];
        const std::size_t length = at + 3 < size ? data[at + 3] % 16 : 0;
        // A last record of just three bytes has no length byte, so this steps one past the input;
        // the clamps to size below then give an empty text.
        at += 4;
        const std::size_t end = std::min(size, at + length);
        a.texts.emplace_back(reinterpret_cast<const char*>(data + std::min(at, size)), end - std::min(at, size));
        a.texts.emplace_back(a.texts.front().substr(0, a.texts.front().size() / 2));
        annotations.push_back(a);
        at = end;
    }
    return annotations;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<double> volts(data, data + size);
    // One input byte is one volt, so the threshold can fall anywhere in the signal's range, with a
    // band of 0 to 63 V.
    const LogicLevelRule rule{size ? data[0] : 128.0, size > 1 ? data[1] % 64 : 0.0};
    std::vector<std::uint8_t> line = ThresholdLine(volts, rule);
    const std::vector<std::vector<std::uint8_t>> lines = {line, line};
    if (PackLines(lines).size() != line.size()) std::abort();
    HoldIdleUntilSync(line, size > 2 ? data[2] % 32 : 1.0);
    for (Protocol protocol : {Protocol::kUart, Protocol::kI2c, Protocol::kSpi}) {
        // Built anew for each protocol, because ShowUartCharacters rewrites the texts in place at
        // the end of the pass.
        std::vector<Annotation> annotations = AnnotationsOf(data, size);
        const std::vector<DecodedItem> items = ItemsFromAnnotations(protocol, annotations);
        // Equal starts are allowed; only a step backwards aborts.
        for (std::size_t i = 1; i < items.size(); ++i) {
            if (items[i].startSample < items[i - 1].startSample) std::abort();
        }
        for (const DecodedItem& item : items) {
            (void)ItemLabel(item);
            (void)ItemHex(item);
            (void)ItemText(item);
        }
        ShowUartCharacters(annotations);
    }
    return 0;
}
