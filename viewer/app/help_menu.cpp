// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "help_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace qvscope {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("qvscope::HelpMenu", text); }

QString Row(const QString& keys, const QString& what) {
    return QString("<tr><td><b>%1</b></td><td>&nbsp;&nbsp;%2</td></tr>").arg(keys.toHtmlEscaped(), what.toHtmlEscaped());
}

}  // namespace

QString ShortcutListText(const QList<QAction*>& shortcuts) {
    QString rows;
    for (const QAction* action : shortcuts) rows += Row(action->shortcut().toString(QKeySequence::NativeText), action->text());
    rows += Row(Tr("Wheel over the screen"), Tr("Time/div: away from you faster, towards you slower"));
    rows += Row(Tr("Ctrl + wheel"), Tr("Volts/div of the channel under the pointer: away from you smaller"));
    rows += Row(Tr("Drag a marker"), Tr("Channel offset, trigger level or position, cursors; let go to set"));
    return QString("<table>%1</table><p>%2</p>")
        .arg(rows, Tr("A focused number box keeps its own arrow keys.").toHtmlEscaped());
}

void BuildHelpMenu(QMenuBar* bar, QWidget* window, const QList<QAction*>& shortcuts) {
    QMenu* help = bar->addMenu(Tr("&Help"));
    QAction* keys = help->addAction(Tr("&Keyboard shortcuts"), window, [window, shortcuts] {
        QMessageBox box(QMessageBox::NoIcon, Tr("Keyboard shortcuts"), ShortcutListText(shortcuts), QMessageBox::Close,
                        window);
        box.setTextFormat(Qt::RichText);
        box.exec();
    });
    keys->setObjectName("helpShortcuts");
    QAction* about = help->addAction(Tr("&About qvscope"), window, [window] {
        QMessageBox::about(window, Tr("About qvscope"),
                           Tr("qvscope %1\nThe instrument's oscilloscope, multimeter and generator, live.")
                               .arg(QCoreApplication::applicationVersion()));
    });
    about->setObjectName("helpAbout");
}

}  // namespace qvscope
