// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Which frames bring a new multimeter reading. The worker reads the meter a
// few times a second and every frame carries the last reading (or none when
// the meter did not answer), so the trend and the log take a reading once,
// when its time differs from the one taken before, and a gap once, when
// readings stop after one came.
#pragma once

#include <optional>

#include "qv/client/multimeter.h"

namespace qvscope {

class DmmReadingFeed {
public:
    enum class Kind { kNothingNew, kReading, kGap };

    Kind Take(const std::optional<qv::client::DmmReading>& carried);

private:
    std::optional<double> lastSeconds_;
    bool inGap_ = true;  // nothing came yet: no gap to tell of
};

}  // namespace qvscope
