// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "decode_rows_layout.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace qvscope {
namespace {

// Room left and right of a box's text.
constexpr double kTextPadding = 4.0;

bool IsBitRow(const std::string& name) {
    // The size test asks for something ahead of " bits", which is five characters itself. The
    // match is case-sensitive.
    return name == "Bits" || (name.size() > 5 && name.ends_with(" bits"));
}

bool IsWarning(const qv::decode::Annotation& a) {
    std::string first = a.texts.empty() ? std::string() : a.texts.front();
    // Only the first text is judged, in lower case, so "Framing Error" counts. The lambda takes
    // unsigned char because tolower is undefined for negative char values other than EOF.
    std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::tolower(c); });
    return first.find("error") != std::string::npos || first.find("warning") != std::string::npos;
}

std::string FittingText(const std::vector<std::string>& texts, double room, const TextWidth& width) {
    for (const std::string& text : texts) {  // longest first
        // The padding counts on both sides: a text 30 pixels wide needs a room of 38.
        if (width(text) + 2 * kTextPadding <= room) return text;
    }
    return {};
}

}  // namespace

DecodeRowsPicture LayOutDecodeRows(const FrameDecoding& decoding, const ScreenMapping& mapping, const TextWidth& width) {
    DecodeRowsPicture picture;
    const auto& result = decoding.result;
    // The decoder's rows in its order, those with annotations, bits left out.
    std::vector<bool> used(result.rowNames.size(), false);
    for (const auto& a : result.annotations) {
        if (a.row >= 0 && static_cast<std::size_t>(a.row) < used.size()) used[static_cast<std::size_t>(a.row)] = true;
    }
    // From the decoder's row number to the row in the picture. If rows 1 and 3 are shown, they map
    // to 0 and 1; an annotation whose row has no entry gets no box.
    std::map<int, int> shownRow;
    for (std::size_t r = 0; r < used.size(); ++r) {
        if (!used[r] || IsBitRow(result.rowNames[r])) continue;
        shownRow[static_cast<int>(r)] = static_cast<int>(picture.rows.size());
        picture.rows.push_back(result.rowNames[r]);
    }
    for (const auto& a : result.annotations) {
        const auto row = shownRow.find(a.row);
        if (row == shownRow.end()) continue;
        double left = mapping.XOfTime(decoding.TimeOfSample(a.startSample));
        double right = mapping.XOfTime(decoding.TimeOfSample(a.endSample));
        // Tested before the clamping below, which would otherwise turn a box wholly off the screen
        // into one with its edges reversed. The text is then fitted to the visible part of the
        // box, not to its full length.
        if (right < 0.0 || left > mapping.width) continue;
        left = std::max(left, 0.0);
        right = std::min(right, mapping.width);
        picture.boxes.push_back({row->second, left, right, FittingText(a.texts, right - left, width), IsWarning(a)});
    }
    return picture;
}

}  // namespace qvscope
