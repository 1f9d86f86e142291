// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The live screen: paints the newest frame, turns drags of its markers and
// cursors into setting requests (drawing each marker where the pointer holds
// it until the read-back has it there) and wheel turns into time/div steps,
// or, with Ctrl, volts/div steps of the channel under the pointer.
#pragma once

#include <QPixmap>
#include <QRegion>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "display_state.h"
#include "scope_painter.h"
#include "shown_frame.h"

namespace qvscope {

class ScopeView : public QWidget {
    Q_OBJECT
public:
    explicit ScopeView(QWidget* parent = nullptr);

    void ShowFrame(std::shared_ptr<const ShownFrame> frame);
    const std::shared_ptr<const ShownFrame>& frame() const { return frame_; }
    // The cursors and what else the screen shows besides the frame.
    const DisplayState& display() const { return display_; }
    void SetDisplay(const DisplayState& display);
    // The marker let go last went out as the worker's change `number`: it is
    // drawn where it was let go until a frame holds that change (0: it went
    // nowhere, and the marker is back where the frame has it).
    void HoldDraggedMarkerUntil(std::uint64_t number);
    // The screen as laid out for the frame shown.
    ScreenLayout Layout() const { return LayoutScreen(rect(), frame_.get()); }

signals:
    void positionDragged(int channel, int position);  // channel 0 or 1
    void triggerLevelDragged(int level);
    void horizontalPositionDragged(int hundredths);
    void cursorsMoved();  // dragged: display() has them
    // Wheel notches: positive away from the user, towards the faster time
    // base and the smaller volts/div, as a front panel's knob turned clockwise.
    void timeStepped(int notches);
    void voltsStepped(int channel, int notches);  // channel 0 or 1

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Marker MarkerAt(QPointF point) const;
    void DragTo(QPointF point, bool finished);
    void EndDrag();
    const QPixmap& EmptyScreen();

    std::shared_ptr<const ShownFrame> frame_;
    DisplayState display_;
    bool dragging_ = false;
    std::uint64_t heldUntil_ = 0;  // the change a let-go marker waits for
    int wheelEighths_ = 0;         // of a degree, not yet a whole notch
    QPixmap emptyScreen_;
    QRegion shownTraces_;  // where frame_'s traces are painted
    // The view's size when shownTraces_ was worked out; at another size ShowFrame repaints
    // everything.
    QSize shownTracesSize_;
};

}  // namespace qvscope
