// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// What Normal sweep shows: a frame with no trigger does not replace the
// picture. It keeps its own settings, state and read-backs (the controls
// and the scales follow them) but shows the last triggered frame's traces,
// measurements and spectrum, or none before the first trigger or since the
// settings the traces are drawn under or the view changed (and, as the
// worker forgets it, since the link was lost). In Auto sweep every frame is shown as it came.
#pragma once

#include <memory>

#include "shown_frame.h"

namespace qvscope {

class TriggeredPicture {
public:
    // `frame` as shown: its picture replaced when Normal sweep holds it. A
    // frame shown with its own picture is kept (not copied) for the next:
    // it must not change afterwards.
    void Show(const std::shared_ptr<ShownFrame>& frame);
    void Forget() { last_.reset(); }

private:
    std::shared_ptr<const ShownFrame> last_;  // the last frame whose picture was its own
};

}  // namespace qvscope
