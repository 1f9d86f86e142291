// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "chip_choice_button.h"

#include <QMenu>

#include <algorithm>

#include "client_texts.h"

namespace qvscope {
namespace {

// Builds a button with a submenu per measured source and a checkable action per measurement item,
// and sets the checks from the chosen options. The object name made here from a choice's key links
// the choice to its action: the constructor assigns it and Action() searches by it for
// SetChosen(). A click is reported through toggled().
QString ActionName(const ChosenMeasurement& chosen) {
    return QString("choose_%1").arg(QString::fromStdString(KeyOf(chosen)));
}

QString SourceMenuTitle(MeasuredSource source) {
    if (source == MeasuredSource::kMath) return ChipChoiceButton::tr("Math");
    return QString::fromUtf8(SourceName(source));
}

}  // namespace

ChipChoiceButton::ChipChoiceButton(QWidget* parent) : QToolButton(parent) {
    setObjectName("chipChoice");
    setText(tr("Show under the screen"));
    setToolTip(tr("The measurements shown as chips under the screen, with their statistics"));
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    for (int s = 0; s < kMeasuredSourceCount; ++s) {
        const auto source = static_cast<MeasuredSource>(s);
        QMenu* items = menu->addMenu(SourceMenuTitle(source));
        for (const auto& item : qv::client::MeasurementItems()) {
            const ChosenMeasurement chosen{source, item.id};
            QAction* action = items->addAction(MeasurementName(item.id));
            action->setObjectName(ActionName(chosen));
            action->setCheckable(true);
            // The choice is captured by value because the loop variable is gone when a click
            // comes. triggered() does not fire from setChecked(), so SetChosen() is not echoed as
            // a user's choice.
            connect(action, &QAction::triggered, this, [this, chosen] { emit toggled(chosen); });
        }
    }
    setMenu(menu);
}

QAction* ChipChoiceButton::Action(const ChosenMeasurement& chosen) const {
    // The search has to be recursive, findChild's default, as the actions belong to the submenus.
    return menu()->findChild<QAction*>(ActionName(chosen));
}

void ChipChoiceButton::SetChosen(const StatisticsOptions& options) {
    const bool full = options.chosen.size() >= kMostChosenMeasurements;
    for (int s = 0; s < kMeasuredSourceCount; ++s) {
        for (const auto& item : qv::client::MeasurementItems()) {
            const ChosenMeasurement chosen{static_cast<MeasuredSource>(s), item.id};
            QAction* action = Action(chosen);
            const bool checked = std::find(options.chosen.begin(), options.chosen.end(), chosen) != options.chosen.end();
            const QSignalBlocker block(action);
            action->setChecked(checked);
            // In a full row the checked actions stay enabled, so that one can still be unchosen.
            action->setEnabled(checked || !full);
        }
    }
}

}  // namespace qvscope
