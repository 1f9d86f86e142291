// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_view.h"

#include <QPainter>

#include "scope_painter.h"

namespace qvscope {

FftView::FftView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(400, 220);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FftView::ShowFrame(std::shared_ptr<const ShownFrame> frame) {
    frame_ = std::move(frame);
    update();
}

void FftView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFft(painter, rect(), frame_ && frame_->fft ? &*frame_->fft : nullptr);
}

}  // namespace qvscope
