// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "references_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "panel_helpers.h"
#include "trace_colours.h"

namespace qvscope {

// Builds one block of widgets per reference slot and, below the grid, the two session buttons. The
// widgets only report: a click, choice or toggle leaves as a signal carrying its slot index, and
// nothing here changes a reference. State comes back through ShowReferences, which rewrites each
// row from the model it is given, so rows_ holds widgets and no reference data.
// ReferenceDescription makes the text of each row's second line.
ReferencesPanel::ReferencesPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        Row& row = rows_[slot];
        auto* name = new QLabel(QString::fromStdString(ReferenceName(slot)), this);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        QPalette colours = name->palette();
        // darker(130) divides the colour's brightness by 1.3; the slot with index 2 gets 200,
        // which halves it.
        colours.setColor(QPalette::WindowText, ReferenceColour(slot).darker(slot == 2 ? 200 : 130));
        name->setPalette(colours);
        row.source = new QComboBox(this);
        row.source->setObjectName(QString("referenceSource%1").arg(slot + 1));
        // The item's data, not its translated text or its position, is the channel that
        // sourceChosen reports.
        row.source->addItem(tr("CH1"), 1);
        row.source->addItem(tr("CH2"), 2);
        row.source->addItem(tr("Math"), kMathTrace);
        row.source->setToolTip(tr("What Take copies from the frame shown"));
        row.take = new QPushButton(tr("Take"), this);
        row.take->setObjectName(QString("referenceTake%1").arg(slot + 1));
        row.take->setToolTip(tr("Keep the chosen trace of the frame shown as %1").arg(name->text()));
        row.shown = new QCheckBox(tr("On"), this);
        row.shown->setObjectName(QString("referenceShown%1").arg(slot + 1));
        row.clear = new QPushButton(tr("Clear"), this);
        row.clear->setObjectName(QString("referenceClear%1").arg(slot + 1));
        row.description = new QLabel(this);
        row.description->setObjectName(QString("referenceDescription%1").arg(slot + 1));
        // Each slot takes two grid rows: slot 2 has its controls in row 4 and its description in
        // row 5, under columns 1 to 4.
        const int line = slot * 2;
        grid->addWidget(name, line, 0);
        grid->addWidget(row.source, line, 1);
        grid->addWidget(row.take, line, 2);
        grid->addWidget(row.shown, line, 3);
        grid->addWidget(row.clear, line, 4);
        grid->addWidget(row.description, line + 1, 1, 1, 4);
        connect(row.take, &QPushButton::clicked, this, [this, slot] { emit takeClicked(slot); });
        // activated fires for a user's choice only, so ShowReferences can select an item without a
        // blocker.
        connect(row.source, &QComboBox::activated, this,
                [this, slot] { emit sourceChosen(slot, rows_[slot].source->currentData().toInt()); });
        // toggled also fires when code changes the box, hence the blocker in ShowReferences.
        connect(row.shown, &QCheckBox::toggled, this, [this, slot](bool on) { emit shownToggled(slot, on); });
        connect(row.clear, &QPushButton::clicked, this, [this, slot] { emit clearClicked(slot); });
    }
    layout->addLayout(grid);
    auto* save = new QPushButton(tr("Save frame as sigrok session..."), this);
    save->setObjectName("referencesSaveSession");
    auto* load = new QPushButton(tr("Load references from sigrok session..."), this);
    load->setObjectName("referencesLoadSession");
    layout->addWidget(save);
    layout->addWidget(load);
    layout->addStretch();
    connect(save, &QPushButton::clicked, this, &ReferencesPanel::saveClicked);
    connect(load, &QPushButton::clicked, this, &ReferencesPanel::loadClicked);
}

void ReferencesPanel::ShowReferences(const ReferenceTraces& references) {
    for (int slot = 0; slot < kReferenceCount; ++slot) {
        Row& row = rows_[slot];
        // A null pointer stands for an empty slot from here on, in the enabling below and in
        // ReferenceDescription.
        const ReferenceTrace* reference = references.traces[slot] ? &*references.traces[slot] : nullptr;
        SelectData(row.source, references.options.source[slot]);
        {
            const QSignalBlocker block(row.shown);
            row.shown->setChecked(references.options.shown[slot]);
        }
        // An empty slot can be neither switched nor cleared, but its box still shows the stored
        // switch. Source and Take stay enabled, as they are how a slot gets filled.
        row.shown->setEnabled(reference != nullptr);
        row.clear->setEnabled(reference != nullptr);
        row.description->setText(ReferenceDescription(reference));
    }
}

QString ReferenceDescription(const ReferenceTrace* reference) {
    if (reference == nullptr) return ReferencesPanel::tr("empty");
    // The two-string arg fills %1 and %2 in one pass, then the second arg takes the lowest marker
    // left, %3.
    return ReferencesPanel::tr("%1 %2/div, %3 points")
        .arg(QString::fromStdString(reference->source), EngText(reference->perDivision, reference->unit.c_str()))
        .arg(reference->values.size());
}

}  // namespace qvscope
