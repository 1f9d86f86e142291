// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The Help menu: the keyboard shortcuts and what the wheel does over the
// screen, and the program's version.
#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenuBar;
class QWidget;

namespace qvscope {

// Each shortcut with its keys, then the wheel's and the markers' use, as
// rich text.
QString ShortcutListText(const QList<QAction*>& shortcuts);

// Adds the menu to `bar`; its dialogs belong to `window`.
void BuildHelpMenu(QMenuBar* bar, QWidget* window, const QList<QAction*>& shortcuts);

}  // namespace qvscope
