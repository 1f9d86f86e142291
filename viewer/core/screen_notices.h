// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the screen says about its picture, over the traces: the acquisition
// state in its corner, a picture of a link that is gone, a banner over the
// empty graticule when no instrument answers, and the channels clipped.
#pragma once

#include <array>
#include <string>

#include "acquisition_state.h"

namespace qvscope {

struct ScreenNotices {
    AcquisitionState state = AcquisitionState::kOffline;
    bool stale = false;   // the picture is the last one of a link now lost
    std::string banner;   // UTF-8, already in the window's language; empty for none
    std::array<bool, 2> clipped{};

    friend bool operator==(const ScreenNotices&, const ScreenNotices&) = default;
};

}  // namespace qvscope
