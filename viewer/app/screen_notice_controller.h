// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Keeps the screen's notices true to the session: the acquisition state,
// the clipped channels of the frame shown, a picture left from a link that
// is gone marked as such, and a banner when the instrument opened does not
// answer at all ("No instrument at HOST:PORT: ...").
#pragma once

#include <QObject>

#include "screen_notices.h"

namespace qvscope {

class InstrumentSession;
class ScopeView;
struct LinkStatus;

class ScreenNoticeController : public QObject {
    Q_OBJECT
public:
    ScreenNoticeController(InstrumentSession* session, ScopeView* view, QObject* parent = nullptr);

private:
    void ShowLink(const LinkStatus& status);
    void Show(ScreenNotices notices);

    InstrumentSession* session_;
    ScopeView* view_;
    bool framesSinceOpening_ = false;
};

}  // namespace qvscope
