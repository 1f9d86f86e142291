// SPDX-FileCopyrightText: 2026-2027 The QV instrument software authors
// SPDX-License-Identifier: MIT
// Dialog geometry is laid out in dialog units, so that a dialog keeps its
// proportions whatever font it is drawn with: one horizontal unit is a quarter
// of the font's average character width, one vertical unit an eighth of its
// height.
#pragma once

#include <QRect>

class QFont;

namespace qv::updater {

// The font's average character width and height in pixels.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// A control's position and size in dialog units.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Base units from the pixel width of the 52 letters a-z and A-Z written in a
// row, and the font's height. The average width rounds to nearest.
DialogBaseUnits BaseUnitsFromMeasures(int alphabetWidth, int fontHeight);

// Base units of `font` as it resolves on this system.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Horizontal units scale by x/4, vertical ones by y/8, each rounded to the
// nearest pixel (halves away from zero).
int HorizontalPixels(int dialogUnits, DialogBaseUnits base);
int VerticalPixels(int dialogUnits, DialogBaseUnits base);
QRect ToPixels(DialogRect rect, DialogBaseUnits base);

}  // namespace qv::updater
