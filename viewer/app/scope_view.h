// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The live screen: paints the newest frame and turns drags of its markers
// and cursors into setting requests.
#pragma once

#include <QPixmap>
#include <QRegion>
#include <QSize>
#include <QWidget>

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

signals:
    void positionDragged(int channel, int position);  // channel 0 or 1
    void triggerLevelDragged(int level);
    void horizontalPositionDragged(int hundredths);
    void cursorsMoved();  // dragged: display() has them

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Grip { kNone, kZero1, kZero2, kTriggerLevel, kTriggerPosition, kTime1, kTime2, kVolts1, kVolts2 };
    Grip GripAt(QPointF point) const;
    void DragTo(QPointF point, bool finished);
    const QPixmap& EmptyScreen();

    std::shared_ptr<const ShownFrame> frame_;
    DisplayState display_;
    Grip grip_ = Grip::kNone;
    QPixmap emptyScreen_;
    QRegion shownTraces_;  // where frame_'s traces are painted
    QSize shownTracesSize_;
};

}  // namespace qvscope
