// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// The window's keyboard shortcuts, a front panel's keys: run/stop, single,
// autoset, time/div faster and slower, each channel on and off, and the
// volts/div of the selected channel. They work wherever the focus is in the
// window, except that a focused spin box keeps its own arrow keys (Ctrl with
// an arrow steps it by ten).
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QKeySequence;
class QWidget;

namespace qvscope {

class InstrumentSession;
class ScopeView;
class StepController;

// An action owned by `owner` whose keys work anywhere in `window`.
QAction* AddWindowShortcut(QWidget* window, QObject* owner, const QString& name, const QString& text,
                           const QKeySequence& keys);

class ScopeShortcuts : public QObject {
    Q_OBJECT
public:
    // The actions go on `window` and go with this object; the volts/div keys
    // step the channel the view has selected.
    ScopeShortcuts(QWidget* window, InstrumentSession* session, StepController* steps, ScopeView* view,
                   QObject* parent);

    // In the order the Help menu lists them.
    const QList<QAction*>& actions() const { return actions_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* Add(const QString& name, const QString& text, const QKeySequence& keys);
    void Select(int channel);  // 1 or 2

    QWidget* window_;
    ScopeView* view_;
    QList<QAction*> actions_;
};

}  // namespace qvscope
