// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The FFT's place under the screen: its bar of controls above its view. The
// bar is rebuilt with the window's other controls on a change of language;
// the view stays.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace qvscope {

class FftBar;
class FftView;

class FftPane : public QWidget {
    Q_OBJECT
public:
    explicit FftPane(QWidget* parent = nullptr);
    FftView* view() const { return view_; }
    FftBar* bar() const { return bar_; }
    // Puts `bar` above the view in place of the one before, which goes.
    void SetBar(FftBar* bar);

private:
    QVBoxLayout* layout_;
    FftView* view_;
    FftBar* bar_ = nullptr;
};

}  // namespace qvscope
