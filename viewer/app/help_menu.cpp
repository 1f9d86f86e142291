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

// Builds the Help menu and the rich text of its shortcut list. The list's first rows come from the
// actions, the others are fixed texts on wheel and mouse use, and Row turns both kinds into table
// rows. Text is escaped where it enters the markup, once and no later. The functions belong to no
// class, so each translation names its context itself.
QString Row(const QString& keys, const QString& what) {
    return QString("<tr><td><b>%1</b></td><td>&nbsp;&nbsp;%2</td></tr>").arg(keys.toHtmlEscaped(), what.toHtmlEscaped());
}

}  // namespace

QString ShortcutListText(const QList<QAction*>& shortcuts) {
    QString rows;
    for (const QAction* action : shortcuts) {
        // The keys are read from the action itself, in the platform's own notation, so the list
        // follows a shortcut that is changed where it is made.
        rows += Row(action->shortcut().toString(QKeySequence::NativeText), action->text());
    }
    rows += Row(QCoreApplication::translate("qvscope::HelpMenu", "Wheel over the screen"),
                QCoreApplication::translate("qvscope::HelpMenu", "Time/div: away from you faster, towards you slower"));
    rows += Row(QCoreApplication::translate("qvscope::HelpMenu", "Ctrl + wheel"),
                QCoreApplication::translate("qvscope::HelpMenu",
                                            "Volts/div of the channel under the pointer: away from you smaller"));
    rows += Row(QCoreApplication::translate("qvscope::HelpMenu", "Drag a marker"),
                QCoreApplication::translate("qvscope::HelpMenu",
                                            "Channel offset, trigger level or position, cursors; let go to set"));
    rows += Row(QCoreApplication::translate("qvscope::HelpMenu", "Shift + wheel, Ctrl + Shift + wheel"),
                QCoreApplication::translate("qvscope::HelpMenu", "Zoom in time, in volts, about the pointer"));
    rows += Row(QCoreApplication::translate("qvscope::HelpMenu", "Drag, right-button drag, double click"),
                QCoreApplication::translate("qvscope::HelpMenu", "Pan the zoomed screen, zoom to a box, the whole record"));
    const QString note = QCoreApplication::translate("qvscope::HelpMenu", "A focused number box keeps its own arrow keys.");
    // The rows are markup already and go in as they are; escaping them again would show their tags
    // as text. The note is plain and is escaped here.
    return QString("<table>%1</table><p>%2</p>").arg(rows, note.toHtmlEscaped());
}

// The actions are not owned here and must live as long as the menu can be opened, since their
// pointers are kept for later.
void BuildHelpMenu(QMenuBar* bar, QWidget* window, const QList<QAction*>& shortcuts) {
    QMenu* help = bar->addMenu(QCoreApplication::translate("qvscope::HelpMenu", "&Help"));
    QAction* keys = help->addAction(QCoreApplication::translate("qvscope::HelpMenu", "&Keyboard shortcuts"), window,
                                    [window, shortcuts] {
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::translate("qvscope::HelpMenu", "Keyboard shortcuts"),
                        ShortcutListText(shortcuts), QMessageBox::Close, window);
        // Set outright, so that showing the table as markup does not hang on Qt's guess from the
        // text.
        box.setTextFormat(Qt::RichText);
        box.exec();
    });
    keys->setObjectName("helpShortcuts");
    QAction* about = help->addAction(QCoreApplication::translate("qvscope::HelpMenu", "&About qvscope"), window, [window] {
        // Plain text here, so the line break is a newline and not a tag.
        QMessageBox::about(window, QCoreApplication::translate("qvscope::HelpMenu", "About qvscope"),
                           QCoreApplication::translate("qvscope::HelpMenu",
                                                       "qvscope %1\nThe instrument's oscilloscope, multimeter and "
                                                       "generator, live.")
                               .arg(QCoreApplication::applicationVersion()));
    });
    about->setObjectName("helpAbout");
}

}  // namespace qvscope
