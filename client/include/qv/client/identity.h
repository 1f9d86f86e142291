// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Who an instrument is: the identity reads of `qvctl list` and `qvctl info`.
#pragma once

#include <optional>
#include <string>

#include "qv/client/instrument.h"

namespace qv::client {

struct Identity {
    std::string name;
    std::string serial;
    std::string uniqueId;
    std::string armVersion;
    int fpgaVersion = 0;
    bool automotive = false;
};

struct Calibration {
    float gain[2] = {};    // kind 1
    float offset[2] = {};  // kind 2
    int zeroBlockLength = 0;
    bool Present() const;
};

Identity ReadIdentity(const Instrument& instrument);
int ReadWorkType(const Instrument& instrument);
bool HasGenerator(const Instrument& instrument);
Calibration ReadCalibration(const Instrument& instrument);

}  // namespace qv::client
