// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT view: magnitude in dBV against frequency of the chosen channel.
#pragma once

#include <QWidget>

#include <memory>

#include "shown_frame.h"

namespace qvscope {

class FftView : public QWidget {
    Q_OBJECT
public:
    explicit FftView(QWidget* parent = nullptr);
    void ShowFrame(std::shared_ptr<const ShownFrame> frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const ShownFrame> frame_;
};

}  // namespace qvscope
