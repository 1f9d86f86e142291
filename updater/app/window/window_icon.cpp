// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "window_icon.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qv::updater {
namespace {

// A rounded instrument-blue tile with a white arrow rising out of a chip: the
// firmware going up into the device.
QPixmap DrawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x5f, 0xa8));
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);

    // The chip: a square with two pins on each side.
    painter.setBrush(QColor(0xd8, 0xe6, 0xf5));
    painter.drawRect(QRectF(9, 19, 14, 8));
    for (const qreal x : {11.0, 15.0, 19.0}) {
        painter.drawRect(QRectF(x, 27, 2, 2));
    }

    // The arrow.
    QPainterPath arrow;
    arrow.moveTo(16, 3);
    arrow.lineTo(24, 11);
    arrow.lineTo(19, 11);
    arrow.lineTo(19, 17);
    arrow.lineTo(13, 17);
    arrow.lineTo(13, 11);
    arrow.lineTo(8, 11);
    arrow.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
    return pixmap;
}

}  // namespace

QIcon MakeWindowIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        icon.addPixmap(DrawIcon(size));
    }
    return icon;
}

}  // namespace qv::updater
