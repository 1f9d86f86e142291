// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The thin strip under a zoomed screen: the whole record small, its columns
// under the screen's, with a box where the zoomed window lies. Pressing or
// dragging in it moves the box there. Shown only while the screen is zoomed.
// The references switched on are drawn under the record, as on the screen.
#pragma once

#include <QWidget>

#include <memory>

#include "reference_traces.h"
#include "shown_frame.h"
#include "view_window.h"

namespace qvscope {

class OverviewStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    explicit OverviewStrip(QWidget* parent = nullptr);

    void Show(std::shared_ptr<const ShownFrame> frame, const ViewWindow& window);
    // Null for none.
    void ShowReferences(std::shared_ptr<const ReferenceTraces> references);
    // Where the strip draws the whole screen's ten divisions, and its box.
    QRect ScreenArea() const;
    QRectF WindowBox() const;

signals:
    // The box's middle moved to `centre`, a share of the whole screen.
    void centreDragged(double centre);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void DragTo(double x);

    std::shared_ptr<const ShownFrame> frame_;
    std::shared_ptr<const ReferenceTraces> references_;
    ViewWindow window_;
};

}  // namespace qvscope
