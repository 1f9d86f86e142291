// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "shortcuts.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "instrument_session.h"
#include "qv/client/scope_settings.h"
#include "scope_view.h"
#include "step_controller.h"

namespace qvscope {
namespace {

// Gives the window its keyboard actions and settles who gets an arrow key when a spin box has the
// focus. The constructor makes each action through Add, which registers it on the window and lists
// it, and connects it to the session, the step controller or the view's selected channel. An event
// filter on the application then claims arrow and page keys for this window's spin boxes before
// the shortcuts see them. The session, step controller and view are held as plain pointers and
// must outlive the use of the shortcuts.
bool IsArrowKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right ||
           key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// Whether `widget` is `window`'s, in it or in a dock floated off it: a
// floating dock is a window of its own but still the main window's child,
// where QWidget::window() and isAncestorOf, which stop at a window, miss it.
bool InWindow(const QWidget* widget, const QWidget* window) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget == window) return true;
    }
    return false;
}

}  // namespace

// The order of the Add calls is the order of actions(), so a shortcut inserted here moves the
// later ones in the list too.
ScopeShortcuts::ScopeShortcuts(QWidget* window, InstrumentSession* session, StepController* steps, ScopeView* view,
                               QObject* parent)
    : QObject(parent), window_(window), view_(view) {
    connect(Add("shortcutRunStop", tr("Run / Stop"), QKeySequence(Qt::CTRL | Qt::Key_R)), &QAction::triggered, steps,
            &StepController::ToggleRunning);
    connect(Add("shortcutSingle", tr("Single"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)), &QAction::triggered,
            session, &InstrumentSession::Single);
    connect(Add("shortcutAutoset", tr("Autoset"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)), &QAction::triggered,
            session, [session] { session->Post(qv::client::RunAutoset); });
    connect(Add("shortcutFaster", tr("Time/div faster"), QKeySequence(Qt::CTRL | Qt::Key_Right)), &QAction::triggered,
            steps, [steps] { steps->StepTimeBase(1); });
    connect(Add("shortcutSlower", tr("Time/div slower"), QKeySequence(Qt::CTRL | Qt::Key_Left)), &QAction::triggered,
            steps, [steps] { steps->StepTimeBase(-1); });
    // The lambda reads the selection at each key press, not once at the start. The display counts
    // channels from 1 and the step controller from 0, so selected channel 2 steps channel 1 there.
    connect(Add("shortcutVoltsSmaller", tr("Volts/div of the selected channel smaller"), QKeySequence(Qt::CTRL | Qt::Key_Up)),
            &QAction::triggered, steps, [steps, view] { steps->StepVoltsPerDiv(view->display().selectedChannel - 1, 1); });
    connect(Add("shortcutVoltsLarger", tr("Volts/div of the selected channel larger"), QKeySequence(Qt::CTRL | Qt::Key_Down)),
            &QAction::triggered, steps, [steps, view] { steps->StepVoltsPerDiv(view->display().selectedChannel - 1, -1); });
    // Channel 1 gets Ctrl+1 to toggle and Alt+1 to select, channel 2 the same with the digit 2.
    for (int channel = 1; channel <= 2; ++channel) {
        const Qt::Key digit = channel == 1 ? Qt::Key_1 : Qt::Key_2;
        connect(Add(QString("shortcutChannel%1").arg(channel), tr("CH%1 on / off").arg(channel),
                    QKeySequence(Qt::CTRL | digit)),
                &QAction::triggered, steps, [this, steps, channel] {
                    steps->ToggleChannel(channel - 1);
                    // The channel is selected whichever way it was toggled, so the volts/div keys
                    // act on it next.
                    Select(channel);
                });
        connect(Add(QString("shortcutSelect%1").arg(channel), tr("Select CH%1").arg(channel), QKeySequence(Qt::ALT | digit)),
                &QAction::triggered, this, [this, channel] { Select(channel); });
    }
    // Installed on the application, the filter also covers spin boxes created later. The price is
    // that it sees events of the whole program, so eventFilter must turn the others away early.
    QCoreApplication::instance()->installEventFilter(this);
}

QAction* AddWindowShortcut(QWidget* window, QObject* owner, const QString& name, const QString& text,
                           const QKeySequence& keys) {
    auto* action = new QAction(text, owner);
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Adding the action does not pass ownership to the window: it lives as long as `owner`, and Qt
    // takes it off the window when it is deleted.
    window->addAction(action);
    return action;
}

QAction* ScopeShortcuts::Add(const QString& name, const QString& text, const QKeySequence& keys) {
    QAction* action = AddWindowShortcut(window_, this, name, text, keys);
    actions_.push_back(action);
    return action;
}

void ScopeShortcuts::Select(int channel) {
    // SetDisplay takes a whole state, so a copy with one field changed keeps the rest of the
    // display as it was.
    DisplayState display = view_->display();
    display.selectedChannel = channel;
    view_->SetDisplay(display);
}

// Qt asks the focused widget whether it takes a key before a shortcut gets
// it: a spin box of this window takes its arrow keys, with Ctrl too.
bool ScopeShortcuts::eventFilter(QObject* watched, QEvent* event) {
    // This test must stay ahead of the cast to QKeyEvent below, which is valid for this event type
    // but not for events in general.
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* box = qobject_cast<QAbstractSpinBox*>(watched);
    if (box == nullptr || !InWindow(box, window_)) return false;
    if (!IsArrowKey(static_cast<QKeyEvent*>(event)->key())) return false;
    // Accepting tells Qt that the key is not a shortcut, and it then comes to the box as an
    // ordinary key press. Ctrl+Up in a spin box thus steps the box and not the volts/div, while
    // Ctrl+R still runs or stops.
    event->accept();
    return true;
}

}  // namespace qvscope
