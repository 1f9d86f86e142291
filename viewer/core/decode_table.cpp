// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "decode_table.h"

#include <cstdio>

namespace qvscope {
namespace {

std::string CsvField(const std::string& text) {
    // A text without any of these characters goes out as it is. One with them is wrapped, and its
    // own quotes are doubled: say "hi" becomes "say ""hi""".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::vector<DecodeTableRow> DecodeTableRows(const FrameDecoding& decoding) {
    std::vector<DecodeTableRow> rows;
    rows.reserve(decoding.result.items.size());
    for (const qv::decode::DecodedItem& item : decoding.result.items) {
        rows.push_back({decoding.TimeOfSample(item.startSample), qv::decode::ItemLabel(item), qv::decode::ItemHex(item),
                        qv::decode::ItemText(item)});
    }
    return rows;
}

void WriteDecodeCsv(const std::vector<DecodeTableRow>& rows, std::ostream& out) {
    out << "time_s,item,hex,text\n";
    for (const DecodeTableRow& row : rows) {
        // Nine digits with a sign, a point and an exponent, as in -1.23456789e-308, take 16
        // characters, so 32 leave room to spare.
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.9g", row.seconds);
        out << seconds << ',' << CsvField(row.item) << ',' << row.hex << ',' << CsvField(row.text) << '\n';
    }
}

}  // namespace qvscope
