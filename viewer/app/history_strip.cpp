// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "history_strip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

namespace qvscope {
namespace {

// The steps of the end buttons: further than any history holds.
constexpr int kToEitherEnd = 1 << 30;

// The button belongs to `parent`, which deletes it; the caller still has to place it in a layout.
// Each caller gives either an arrow or a text as the button's face, and the other stays unset.
QToolButton* StepButton(QWidget* parent, const char* name, Qt::ArrowType arrow, const QString& text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    if (arrow != Qt::NoArrow) button->setArrowType(arrow);
    button->setText(text);
    return button;
}

}  // namespace

// A step button only emits how far to go and leaves the slider alone, while the slider emits the
// index it lands on. ShowPosition then brings the slider and label to the frame really shown.
HistoryStrip::HistoryStrip(QWidget* parent) : QWidget(parent) {
    setObjectName("historyStrip");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(2);
    oldest_ = StepButton(this, "historyOldest", Qt::NoArrow, "|<");
    previous_ = StepButton(this, "historyPrevious", Qt::LeftArrow, {});
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName("historySlider");
    slider_->setMinimumWidth(120);
    next_ = StepButton(this, "historyNext", Qt::RightArrow, {});
    newest_ = StepButton(this, "historyNewest", Qt::NoArrow, ">|");
    position_ = new QLabel(this);
    position_->setObjectName("historyPosition");
    live_ = new QPushButton(this);
    live_->setObjectName("historyLive");
    for (QWidget* part : std::initializer_list<QWidget*>{oldest_, previous_}) layout->addWidget(part);
    layout->addWidget(slider_, 1);
    for (QWidget* part : std::initializer_list<QWidget*>{next_, newest_, position_, live_}) layout->addWidget(part);
    // The receiver has to clamp this step to its history. At 1073741824 it can still be added to
    // any index below that size without overflowing a 32-bit int.
    connect(oldest_, &QToolButton::clicked, this, [this] { emit stepped(-kToEitherEnd); });
    connect(previous_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
    connect(next_, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(newest_, &QToolButton::clicked, this, [this] { emit stepped(kToEitherEnd); });
    // valueChanged also fires when code moves the slider, which is why ShowPosition blocks its
    // signals.
    connect(slider_, &QSlider::valueChanged, this, &HistoryStrip::chosen);
    connect(live_, &QPushButton::clicked, this, &HistoryStrip::liveAsked);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Comes last because it writes to widgets created above.
    Retranslate();
}

void HistoryStrip::ShowPosition(int index, int count, const QString& where) {
    const QSignalBlocker quiet(slider_);
    // The range goes first because setValue clamps to it: growing from 5 frames to 6, index 5 set
    // first would end at 4. An empty history gives 0 to 0.
    slider_->setRange(0, std::max(0, count - 1));
    slider_->setValue(index);
    position_->setText(where);
}

void HistoryStrip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Retranslate();
}

void HistoryStrip::Retranslate() {
    oldest_->setToolTip(tr("The oldest frame kept"));
    previous_->setToolTip(tr("The frame before (Alt+Left)"));
    next_->setToolTip(tr("The frame after (Alt+Right)"));
    newest_->setToolTip(tr("The newest frame kept"));
    slider_->setToolTip(tr("The frames shown since the history began, oldest on the left"));
    live_->setText(tr("Live"));
    live_->setToolTip(tr("Back to the instrument's frames"));
}

}  // namespace qvscope
