// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The thin strip under the screen that steps through the frames shown
// before: the oldest, previous, next and newest, a slider over them, which
// frame of how many and when it was shown, and the way back to live. It is
// shown only while the acquisition is stopped, so that it takes none of the
// running screen's height.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

namespace qvscope {

class HistoryStrip : public QWidget {
    Q_OBJECT
public:
    explicit HistoryStrip(QWidget* parent = nullptr);

    // Frame `index` (0 the oldest) of `count` is shown, described by `where`.
    void ShowPosition(int index, int count, const QString& where);

signals:
    void stepped(int frames);  // negative: older
    void chosen(int index);
    void liveAsked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QToolButton* oldest_;
    QToolButton* previous_;
    QSlider* slider_;
    QToolButton* next_;
    QToolButton* newest_;
    QLabel* position_;
    QPushButton* live_;
};

}  // namespace qvscope
