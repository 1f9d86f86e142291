// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "fft_pane.h"

#include <QVBoxLayout>

#include "fft_bar.h"
#include "fft_view.h"

namespace qvscope {

// Stacks a bar of controls over a view that takes the spare height. The view stays for the pane's
// lifetime, while SetBar swaps the bar.
FftPane::FftPane(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    view_ = new FftView(this);
    layout_->addWidget(view_, 1);
}

void FftPane::SetBar(FftBar* bar) {
    // Null before the first bar. Deleting a widget also takes it out of the layout.
    delete bar_;
    bar_ = bar;
    bar_->setParent(this);
    layout_->insertWidget(0, bar_);
}

}  // namespace qvscope
