// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Dialog controls are known by their resource number (the number under which
// the handlers and the tests find them); it is kept as the control's object
// name.
#pragma once

#include <QString>
#include <QWidget>

#include "dialog_units.h"

namespace qv::updater {

// Gives `control` its number (0: none) and puts it where the dialog-unit
// rectangle says.
void PlaceControl(QWidget* control, int id, DialogRect rect, DialogBaseUnits base);

// The control numbered `id` of `dialog`, or null if it has none of type T.
template <typename T = QWidget>
T* FindControl(const QWidget* dialog, int id)
{
    return dialog->findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

// The text of a button, check box, radio button or static text.
QString ControlText(const QWidget* control);
void SetControlText(QWidget* control, const QString& text);

}  // namespace qv::updater
