// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "history_bounds_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>

namespace qvscope {
namespace {

// Shows the history's bounds in two number boxes and gives the choice back as bounds, with memory
// in whole MiB on the form and in bytes outside it. The dialog changes nothing itself: the caller
// reads Bounds after an accepted exec.
constexpr std::size_t kMegabyte = std::size_t{1} << 20;

}  // namespace

HistoryBoundsDialog::HistoryBoundsDialog(const HistoryBounds& bounds, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Frame history"));
    auto* form = new QFormLayout(this);
    frames_ = new QSpinBox(this);
    frames_->setObjectName("historyFrames");
    frames_->setRange(0, kMostFrames);
    // Limited while still a std::size_t, since a larger count might not fit the int the box takes.
    frames_->setValue(static_cast<int>(std::min<std::size_t>(bounds.frames, kMostFrames)));
    // Shown in place of the lowest value, so 0 frames reads as "none".
    frames_->setSpecialValueText(tr("none"));
    megabytes_ = new QSpinBox(this);
    megabytes_->setObjectName("historyMegabytes");
    megabytes_->setRange(1, kMostMegabytes);
    megabytes_->setSuffix(" MiB");
    // The division drops a part of a MiB: 1.5 MiB shows as 1, and accepting the dialog then gives
    // 1 MiB. Less than one MiB shows as 1, the box's lowest.
    megabytes_->setValue(static_cast<int>(std::clamp<std::size_t>(bounds.bytes / kMegabyte, 1, kMostMegabytes)));
    form->addRow(tr("Frames kept at most"), frames_);
    form->addRow(tr("Memory at most"), megabytes_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

HistoryBounds HistoryBoundsDialog::Bounds() const {
    // Widened before the product: 2048 MiB is 2147483648 bytes, one more than a 32-bit int holds.
    return HistoryBounds{static_cast<std::size_t>(frames_->value()), static_cast<std::size_t>(megabytes_->value()) * kMegabyte};
}

}  // namespace qvscope
