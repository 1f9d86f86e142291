// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What the screen shows besides the frame: the cursors and the channel whose
// scale the volt cursors follow, and the notices about its picture. The
// painters draw from it; the controllers change it.
#pragma once

#include "cursor_readout.h"
#include "qv/client/scope_settings.h"
#include "screen_notices.h"

namespace qvscope {

struct DisplayState {
    Cursors cursors;
    int cursorChannel = 1;  // 1 or 2
    ScreenNotices notices;
};

// 1 or 2: anything but 2 is channel 1.
int CursorChannelOf(int channel);

// The cursors switched as asked, following `channel`. A pair switched on is
// placed one division either side of the trigger (time) or of 0 V (volts)
// on the scales of the frame shown; without a frame it stays where it was.
DisplayState WithCursorsShown(DisplayState state, const qv::client::ScopeSettings* scope, bool time, bool volts, int channel);

}  // namespace qvscope
