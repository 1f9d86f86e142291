// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
#include "os_choice_dialog.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

#include "dialog_controls.h"

namespace qv::updater {

// Builds the dialog in dialog units scaled by its own font and records the system the user clicks.
// OK and Cancel only end the dialog and leave choice_ alone, so the caller must look at the dialog
// result too.
COSChoiceDlg::COSChoiceDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Dialog"));
    QFont dialogFont = QApplication::font();
    dialogFont.setPointSize(8);
    // Must precede BaseUnitsOf, or the layout would be scaled for a different font than the one
    // drawn.
    setFont(dialogFont);
    const DialogBaseUnits base = BaseUnitsOf(font());

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    PlaceControl(ok, 1, {20, 38, 50, 14}, base);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    PlaceControl(cancel, 2, {86, 38, 50, 14}, base);

    struct SystemButton {
        int id;
        const char* text;
        DialogRect rect;
        int choice;
    };
    // Unqualified kWin7 is the control number 1010, while windows::kWin7 is the choice 0. Both are
    // ints here, so swapping them would still compile.
    static constexpr SystemButton kSystems[] = {
        {kWin7, "Win7", {7, 21, 32, 10}, windows::kWin7},
        {kWin8, "Win8", {56, 21, 32, 10}, windows::kWin8},
        {kWin10, "win10", {104, 21, 35, 10}, windows::kWin10},
    };
    for (const SystemButton& system : kSystems) {
        auto* button = new QRadioButton(QString::fromLatin1(system.text), this);
        PlaceControl(button, system.id, system.rect, base);
        // No button starts checked, so choice_ stays kNoSystemChosen until the first click.
        connect(button, &QRadioButton::clicked, this, [this, choice = system.choice] { choice_ = choice; });
    }

    setFixedSize(HorizontalPixels(173, base), VerticalPixels(59, base));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace qv::updater
