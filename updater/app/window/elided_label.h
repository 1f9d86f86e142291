// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// A one-line static text that cuts what does not fit and ends it with an
// ellipsis, instead of clipping in the middle of a character; the whole text
// is then its tool tip.
#pragma once

#include <QString>
#include <QWidget>

namespace qv::updater {

class ElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateToolTip();

    QString text_;
};

}  // namespace qv::updater
