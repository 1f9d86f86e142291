/*
 * Keeps the newest frame and draws its spectrum over the whole widget, passing null when there is
 * no frame or the frame has no spectrum.
 */
#include "spectrum_view.h"

#include <QPainter>

#include "scope_painter.h"

namespace qvscope {

SpectrumView::SpectrumView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(400, 220);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SpectrumView::ShowFrame(std::shared_ptr<const ShownFrame> frame) {
    frame_ = std::move(frame);
    update();
}

void SpectrumView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSpectrum(painter, rect(), frame_ && frame_->spectrum ? &*frame_->spectrum : nullptr);
}

}  // namespace qvscope
