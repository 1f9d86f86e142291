// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include <iomanip>

#include "qv/client/capture_writers.h"
#include "qv/client/engineering_value.h"

namespace qv::client {

// Prints the measurements of a capture as text, one block per frame and channel, with frames
// counted from 0. Frame channels and capture.channels are walked with one index, so both must list
// the same channels in the same order.
void WriteMeasurementTable(const Capture& capture, std::ostream& out) {
    for (std::size_t f = 0; f < capture.frames.size(); ++f) {
        const Frame& frame = capture.frames[f];
        for (std::size_t c = 0; c < frame.channels.size(); ++c) {
            // Channels captured without measuring get no block.
            if (!frame.channels[c].measurements) continue;
            out << "frame " << f << ", CH" << capture.channels[c].number << ":\n";
            const MeasurementRow& row = *frame.channels[c].measurements;
            for (int item = 0; item < kMeasurementCount; ++item) {
                const MeasurementItem& about = MeasurementItems()[item];
                out << "  " << std::left << std::setw(20) << about.key << FormatEngineering(row[item], about.unit)
                    << '\n';
            }
        }
    }
}

}  // namespace qv::client
