// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "dialog_controls.h"

#include <QAbstractButton>
#include <QLabel>

#include "elided_label.h"

namespace qv::updater {

// Gives controls their number and place, and reads or writes their text through a plain QWidget
// pointer. The number becomes the object name in decimal, the same form FindControl searches for,
// so the two must change together. The text functions try the same three types in turn.
void PlaceControl(QWidget* control, int id, DialogRect rect, DialogBaseUnits base)
{
    if (id != 0)
        control->setObjectName(QString::number(id));
    control->setGeometry(ToPixels(rect, base));
}

QString ControlText(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* elided = qobject_cast<const ElidedLabel*>(control))
        return elided->text();
    // A null control ends here as well, because qobject_cast passes null through.
    return {};
}

void SetControlText(QWidget* control, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* elided = qobject_cast<ElidedLabel*>(control))
        elided->setText(text);
}

}  // namespace qv::updater
